/*
 * Copies pixel blocks while leaving the destination alone wherever the source equals the colour
 * key. KeyedRuns scans picture rows and records their opaque column spans, appending them to one
 * shared array that each row points into. The block loops in Blocks then either compare whole rows
 * or clip the recorded runs to the block's columns and move them as plain bytes. These loops are
 * written once and instantiated with a Level, which supplies the vector code for SSE2, AVX2 or
 * AVX-512. Before a runs kernel is called, cover() must have found the block's rows for the same
 * key.
 */
#include "platform/keyed_copy.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "platform/surface.h"

namespace plat {
namespace {

// Pixels of 2 or 4 bytes that may alias the bytes they lie in.
template <class P>
using Px = typename AliasingPixel<P>::type;

}  // namespace

// ---------------------------------------------------------------------------------------
// The run table.

template <class P>
void KeyedRuns::find(const PictureRows& picture, int y) {
  const Px<P>* p =
      reinterpret_cast<const Px<P>*>(picture.pixels + static_cast<size_t>(y) * picture.pitch);
  // The key is cut to the pixel size, as the kernels also cut it, so for 16-bit pixels its upper
  // half plays no part in finding or comparing.
  const P key = static_cast<P>(key_);
  const int width = picture.width;
  // More runs than this and the row is compared: the runs would average under 16 pixels.
  const uint32_t limit = static_cast<uint32_t>(std::max(1, width / 16));
  Row& row = rows_[static_cast<size_t>(y)];
  // Runs are appended in the order rows are first needed, not in row order, so a row remembers
  // where its own stretch of the array starts.
  row.first = static_cast<uint32_t>(runs_.size());
  row.count = 0;
  for (int x = 0; x < width;) {
    while (x < width && p[x] == key) ++x;
    // Key pixels at the end of a row make no run. A row of nothing but key pixels therefore ends
    // with count 0, and copying it does nothing.
    if (x == width) break;
    const int begin = x;
    while (x < width && p[x] != key) ++x;
    // A row 640 pixels wide may have 40 runs; on the 41st the scan stops, the 40 already stored
    // are cut off again and the row is marked. Rows narrower than 32 pixels are allowed one run.
    if (++row.count > limit) {
      runs_.resize(row.first);
      row.count = kCompared;
      return;
    }
    // Columns are held in 16 bits, so a picture must be at most 65535 pixels wide.
    runs_.push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(x)});
  }
}

// Starts the table afresh when it was cleared, the key changed or the height differs. A change of
// width or of pixels is not noticed here, so the picture's owner has to call clear() for it.
// Otherwise only rows of the range still marked kNotFound are scanned.
void KeyedRuns::findRows(const PictureRows& picture, uint32_t key, int top, int bottom) {
  if (!covered_ || key_ != key || rows_.size() != static_cast<size_t>(picture.height)) {
    rows_.assign(static_cast<size_t>(picture.height), Row{0, kNotFound});
    runs_.clear();
    // Set before any row is scanned, because find() takes the key from here.
    key_ = key;
    notFound_ = rows_.size();
    covered_ = true;
  }
  for (int y = top; y < bottom; ++y) {
    if (rows_[static_cast<size_t>(y)].count != kNotFound) continue;
    // Counted once per row, since find() replaces kNotFound with a run count or kCompared. At
    // zero, cover() returns without coming here.
    --notFound_;
    if (picture.bytesPerPixel == 2)
      find<uint16_t>(picture, y);
    else
      find<uint32_t>(picture, y);
  }
}

namespace {

// ---------------------------------------------------------------------------------------
// The kernels. Each level provides its Move (of spans of bytes), Compare (a row of
// n >= 1 pixels) and the widest row, in vectors, that it compares rather than copying
// runs; the block loops below are written once and built into every level's entry
// points, which inline everything they call.
//
// A compared row may end with a vector that overlaps the one before it: the keyed copy
// gives the same pixels when done twice over, as the source does not change.

template <class P>
Px<P>* DstRow(const PixelBlock& b, int y) {
  return reinterpret_cast<Px<P>*>(b.dst + static_cast<size_t>(y) * b.dstPitch);
}
template <class P>
const Px<P>* SrcRow(const PixelBlock& b, int y) {
  return reinterpret_cast<const Px<P>*>(b.src + static_cast<size_t>(y) * b.srcPitch);
}

// Handles rows too narrow for one SSE2 vector: under 8 pixels of 2 bytes or under 4 of 4 bytes.
template <class P>
void CompareScalar(Px<P>* d, const Px<P>* s, int n, P key) {
  for (int x = 0; x < n; ++x)
    if (s[x] != key) d[x] = s[x];
}

// The moves of one vector width: a whole vector, and a span shorter than one (an even
// number of bytes).
struct Move16 {
  static constexpr size_t kBytes = 16;
  static void Whole(uint8_t* d, const uint8_t* s) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
  }
  // Two moves that may overlap.
  template <class T>
  static void Pair(uint8_t* d, const uint8_t* s, size_t n) {
    // Needs n between one and two times the size of T. One move starts at the front and the other
    // ends at the last byte: 6 bytes with a 4-byte T are moved as bytes 0 to 3 and 2 to 5.
    T a, b;
    std::memcpy(&a, s, sizeof a);
    std::memcpy(&b, s + n - sizeof b, sizeof b);
    std::memcpy(d, &a, sizeof a);
    std::memcpy(d + n - sizeof b, &b, sizeof b);
  }
  // Takes 2 to 15 bytes and picks the largest T that fits. For n = 2 both moves of the pair cover
  // the same two bytes.
  static void Short(uint8_t* d, const uint8_t* s, size_t n) {
    if (n >= 8) return Pair<uint64_t>(d, s, n);
    if (n >= 4) return Pair<uint32_t>(d, s, n);
    Pair<uint16_t>(d, s, n);
  }
};

struct Move32 {
  static constexpr size_t kBytes = 32;
  [[gnu::target("avx2")]] static void Whole(uint8_t* d, const uint8_t* s) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
  }
  // From 16 to 31 bytes, two 16-byte moves meet or overlap: 20 bytes go as 0 to 15 and 4 to 19.
  [[gnu::target("avx2")]] static void Short(uint8_t* d, const uint8_t* s, size_t n) {
    if (n < 16) return Move16::Short(d, s, n);
    Move16::Whole(d, s);
    Move16::Whole(d + n - 16, s + n - 16);
  }
};

// Masked: the bytes past the span are neither read nor written.
struct Move64 {
  static constexpr size_t kBytes = 64;
  [[gnu::target("avx512f,avx512bw")]] static void Whole(uint8_t* d, const uint8_t* s) {
    _mm512_storeu_si512(d, _mm512_loadu_si512(s));
  }
  [[gnu::target("avx512f,avx512bw")]] static void Short(uint8_t* d, const uint8_t* s, size_t n) {
    // One mask bit per byte: n = 6 gives 0x3F. n must stay below 64, as a shift by the full width
    // is undefined; CopyBytes comes here only with less than a whole vector.
    const __mmask64 m = (__mmask64{1} << n) - 1;
    _mm512_mask_storeu_epi8(d, m, _mm512_maskz_loadu_epi8(m, s));
  }
};

// n >= 2 bytes by whole vectors that may overlap within the span; up to four vectors
// without a loop.
template <class M>
void CopyBytes(uint8_t* d, const uint8_t* s, size_t n) {
  constexpr size_t V = M::kBytes;
  if (n < V) return M::Short(d, s, n);
  // One vector from the front and one ending at the last byte cover any length from V to 2V
  // without writing outside the span.
  if (n <= 2 * V) {
    M::Whole(d, s);
    M::Whole(d + n - V, s + n - V);
    return;
  }
  // Two vectors from each end. With V = 16 and n = 40 they start at 0, 16, 8 and 24, which covers
  // bytes 0 to 39.
  if (n <= 4 * V) {
    M::Whole(d, s);
    M::Whole(d + V, s + V);
    M::Whole(d + n - 2 * V, s + n - 2 * V);
    M::Whole(d + n - V, s + n - V);
    return;
  }
  // The loop stops short of the last vector, even when n is a multiple of V, and the move after it
  // ends exactly at n. With V = 16 and n = 70 it moves from 0, 16, 32 and 48, then from 54.
  for (size_t i = 0; i + V < n; i += V) M::Whole(d + i, s + i);
  M::Whole(d + n - V, s + n - V);
}

struct Sse2 {
  using Move = Move16;
  static constexpr int kCompared = 4;  // vectors a row at most, compared

  template <class P>
  static void Compare(Px<P>* d, const Px<P>* s, int n, P key) {
    constexpr int kLanes = 16 / sizeof(P);
    // The overlapping last step reaches back a whole vector from the row's end, so a narrower row
    // would touch pixels before its start.
    if (n < kLanes) return CompareScalar<P>(d, s, n, key);
    const __m128i k = sizeof(P) == 2 ? _mm_set1_epi16(static_cast<int16_t>(key))
                                     : _mm_set1_epi32(static_cast<int32_t>(key));
    const auto step = [&](int x) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
      // All ones in lanes that equal the key. Those lanes take the destination's old value and the
      // others the source, so key pixels are written back unchanged.
      const __m128i clear = sizeof(P) == 2 ? _mm_cmpeq_epi16(sv, k) : _mm_cmpeq_epi32(sv, k);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                       _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, sv)));
    };
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) step(x);
    // With 11 pixels of 2 bytes the loop does columns 0 to 7 and this step does 3 to 10.
    if (x < n) step(n - kLanes);
  }
};

struct Avx2 {
  using Move = Move32;
  static constexpr int kCompared = 8;  // vectors a row at most, compared

  template <class P>
  [[gnu::target("avx2")]] static void Compare(Px<P>* d, const Px<P>* s, int n, P key) {
    constexpr int kLanes = 32 / sizeof(P);
    // Rows under 16 pixels of 2 bytes or 8 of 4 bytes go to the SSE2 code, which in turn passes
    // the narrowest to the scalar loop.
    if (n < kLanes) return Sse2::Compare<P>(d, s, n, key);
    const __m256i k = sizeof(P) == 2 ? _mm256_set1_epi16(static_cast<int16_t>(key))
                                     : _mm256_set1_epi32(static_cast<int32_t>(key));
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) Step<P>(d + x, s + x, k);
    if (x < n) Step<P>(d + n - kLanes, s + n - kLanes, k);
  }
  template <class P>
  [[gnu::target("avx2")]] static void Step(Px<P>* d, const Px<P>* s, __m256i k) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i clear = sizeof(P) == 2 ? _mm256_cmpeq_epi16(sv, k) : _mm256_cmpeq_epi32(sv, k);
    // The blend chooses byte by byte, but the comparison fills whole lanes with ones or zeros, so
    // a pixel is never split.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(sv, dv, clear));
  }
};

// Masked stores write only the opaque pixels: the destination is never read.
struct Avx512 {
  using Move = Move64;
  static constexpr int kCompared = 8;  // vectors a row at most, compared

  template <class P>
  [[gnu::target("avx512f,avx512bw")]] static void Compare(Px<P>* d, const Px<P>* s, int n, P key) {
    constexpr int kLanes = 64 / sizeof(P);
    // At most 32 lanes, so the shift stays within 64 bits.
    constexpr uint64_t kAll = (uint64_t{1} << kLanes) - 1;
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) Step<P>(d + x, s + x, kAll, key);
    // The rest of the row is done under a mask instead of an overlapping vector: 35 pixels of 2
    // bytes leave 3 lanes, mask 0b111. Narrow rows thus need no separate path.
    if (x < n) Step<P>(d + x, s + x, (uint64_t{1} << (n - x)) - 1, key);
  }
  // The lanes given of one vector.
  template <class P>
  [[gnu::target("avx512f,avx512bw")]] static void Step(Px<P>* d, const Px<P>* s, uint64_t lanes,
                                                       P key) {
    if constexpr (sizeof(P) == 2) {
      const __mmask32 m = static_cast<__mmask32>(lanes);
      const __m512i sv = _mm512_maskz_loadu_epi16(m, s);
      // Comparing under m matters: lanes past the row were loaded as zero, and with a nonzero key
      // they would otherwise count as opaque and be stored beyond the row.
      const __mmask32 opaque =
          _mm512_mask_cmpneq_epi16_mask(m, sv, _mm512_set1_epi16(static_cast<int16_t>(key)));
      _mm512_mask_storeu_epi16(d, opaque, sv);
    } else {
      const __mmask16 m = static_cast<__mmask16>(lanes);
      const __m512i sv = _mm512_maskz_loadu_epi32(m, s);
      const __mmask16 opaque =
          _mm512_mask_cmpneq_epi32_mask(m, sv, _mm512_set1_epi32(static_cast<int32_t>(key)));
      _mm512_mask_storeu_epi32(d, opaque, sv);
    }
  }
};

// The block loops of every level.
template <class Level>
struct Blocks {
  // The block is copied aside: the pixel stores may alias anything in memory.
  template <class P>
  static void Compare(const PixelBlock& block, uint32_t key) {
    const PixelBlock b = block;
    for (int y = 0; y < b.height; ++y)
      Level::template Compare<P>(DstRow<P>(b, y), SrcRow<P>(b, y), b.width, static_cast<P>(key));
  }

  // left and top place the block within the picture, because runs hold picture columns while dst
  // and src already point at the block's first pixel. The key serves only rows marked for
  // comparing and must be the one the runs were found for.
  template <class P>
  static void Runs(const PixelBlock& block, const KeyedRuns& runs, int left, int top,
                   uint32_t key) {
    const PixelBlock b = block;
    // Rows of the table lie one after another, so rows[y] is picture row top + y. A row still
    // marked kNotFound is not caught below; its mark would be read as a number of runs.
    const KeyedRuns::Row* const rows = &runs.row(top);
    const KeyedRuns::Run* const all = runs.runs();
    const int right = left + b.width;
    for (int y = 0; y < b.height; ++y) {
      Px<P>* const d = DstRow<P>(b, y);  // both at column left
      const Px<P>* const s = SrcRow<P>(b, y);
      const KeyedRuns::Row row = rows[y];
      if (row.count == KeyedRuns::kCompared) {
        Level::template Compare<P>(d, s, b.width, static_cast<P>(key));
        continue;
      }
      const KeyedRuns::Run* run = all + row.first;
      for (const KeyedRuns::Run* end = run + row.count; run < end; ++run) {
        // Clips the run to the block. For columns 100 to 149, a run of [90, 120) becomes [100,
        // 120) and 20 pixels are copied to the start of d.
        const int begin = std::max<int>(run->begin, left), stop = std::min<int>(run->end, right);
        if (begin >= stop) {
          // Runs go left to right, so one that starts at or past the right edge ends the row,
          // while one that lies wholly left of the block is only skipped.
          if (run->begin >= right) break;
          continue;
        }
        CopyBytes<typename Level::Move>(reinterpret_cast<uint8_t*>(d + (begin - left)),
                                        reinterpret_cast<const uint8_t*>(s + (begin - left)),
                                        static_cast<size_t>(stop - begin) * sizeof(P));
      }
    }
  }
};

// The entry points of each level carry its instruction set and inline everything they
// call.
template <class Entries, class Level>
constexpr KeyedKernels KernelsOf() {
  // Turns the limit from vectors into pixels: SSE2 gives 64 bytes, so 32 pixels of 2 bytes or 16
  // of 4; AVX2 gives 128 or 64, AVX-512 256 or 128.
  constexpr int kComparedBytes = Level::kCompared * Level::Move::kBytes;
  return {Entries::Compare16, Entries::Compare32, Entries::Runs16,
          Entries::Runs32,    kComparedBytes / 2, kComparedBytes / 4};
}

struct Sse2Entries {
  [[gnu::flatten]] static void Compare16(const PixelBlock& b, uint32_t k) {
    Blocks<Sse2>::Compare<uint16_t>(b, k);
  }
  [[gnu::flatten]] static void Compare32(const PixelBlock& b, uint32_t k) {
    Blocks<Sse2>::Compare<uint32_t>(b, k);
  }
  [[gnu::flatten]] static void Runs16(const PixelBlock& b, const KeyedRuns& r, int l, int t,
                                      uint32_t k) {
    Blocks<Sse2>::Runs<uint16_t>(b, r, l, t, k);
  }
  [[gnu::flatten]] static void Runs32(const PixelBlock& b, const KeyedRuns& r, int l, int t,
                                      uint32_t k) {
    Blocks<Sse2>::Runs<uint32_t>(b, r, l, t, k);
  }
};

// The block loops name no instruction set, and code built for AVX2 cannot be inlined into a
// function without it. Hence the target stands on these entries, along with flatten.
struct Avx2Entries {
  [[gnu::flatten, gnu::target("avx2")]] static void Compare16(const PixelBlock& b, uint32_t k) {
    Blocks<Avx2>::Compare<uint16_t>(b, k);
  }
  [[gnu::flatten, gnu::target("avx2")]] static void Compare32(const PixelBlock& b, uint32_t k) {
    Blocks<Avx2>::Compare<uint32_t>(b, k);
  }
  [[gnu::flatten, gnu::target("avx2")]] static void Runs16(const PixelBlock& b, const KeyedRuns& r,
                                                           int l, int t, uint32_t k) {
    Blocks<Avx2>::Runs<uint16_t>(b, r, l, t, k);
  }
  [[gnu::flatten, gnu::target("avx2")]] static void Runs32(const PixelBlock& b, const KeyedRuns& r,
                                                           int l, int t, uint32_t k) {
    Blocks<Avx2>::Runs<uint32_t>(b, r, l, t, k);
  }
};

struct Avx512Entries {
  [[gnu::flatten, gnu::target("avx512f,avx512bw")]] static void Compare16(const PixelBlock& b,
                                                                          uint32_t k) {
    Blocks<Avx512>::Compare<uint16_t>(b, k);
  }
  [[gnu::flatten, gnu::target("avx512f,avx512bw")]] static void Compare32(const PixelBlock& b,
                                                                          uint32_t k) {
    Blocks<Avx512>::Compare<uint32_t>(b, k);
  }
  [[gnu::flatten, gnu::target("avx512f,avx512bw")]] static void Runs16(const PixelBlock& b,
                                                                       const KeyedRuns& r, int l,
                                                                       int t, uint32_t k) {
    Blocks<Avx512>::Runs<uint16_t>(b, r, l, t, k);
  }
  [[gnu::flatten, gnu::target("avx512f,avx512bw")]] static void Runs32(const PixelBlock& b,
                                                                       const KeyedRuns& r, int l,
                                                                       int t, uint32_t k) {
    Blocks<Avx512>::Runs<uint32_t>(b, r, l, t, k);
  }
};

}  // namespace

// The tables are static, so the returned reference stays valid for the whole run of the program.
// The level is not checked against the CPU here.
const KeyedKernels& KeyedKernelsOf(VectorLevel level) {
  static constexpr KeyedKernels kSse2 = KernelsOf<Sse2Entries, Sse2>();
  static constexpr KeyedKernels kAvx2 = KernelsOf<Avx2Entries, Avx2>();
  static constexpr KeyedKernels kAvx512 = KernelsOf<Avx512Entries, Avx512>();
  switch (level) {
    case VectorLevel::Avx512:
      return kAvx512;
    case VectorLevel::Avx2:
      return kAvx2;
    case VectorLevel::Sse2:
      break;
  }
  return kSse2;
}

const KeyedKernels& CpuKeyedKernels() {
  // The CPU's level is asked for on the first call only; later calls reuse the reference.
  static const KeyedKernels& kernels = KeyedKernelsOf(CpuVectorLevel());
  return kernels;
}

}  // namespace plat
