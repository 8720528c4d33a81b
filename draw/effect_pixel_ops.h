// The pixel operations of the effect blitters and the loop that applies them to an area.
// Each operation maps a non-zero source pixel s and the destination pixel d to the new
// destination pixel, channel by channel in the screen's layout; bits outside the three
// channels come out 0. A source pixel of 0 leaves its destination alone.
//
// Every operation is written once per channel (the reference); where an operation has a
// vector form for the screen's layout (the add, the 50 % mix, and the weighted mixes on
// 8-8-8; the weighted add on 5-6-5), the area loop hands it the whole area first, and it
// does a leading run of every row, used only where it gives the same pixels as the
// reference. The add and the 50 % mix have SSE2, AVX2 and AVX-512 kernels, chosen by the
// CPU (see CpuKernels).
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/draw_state.h"
#include "platform/cpu_features.h"
#include "platform/crt.h"

namespace orvel::effect {

// The red, green and blue channels of the screen format, as read at start-up.
struct Channels {
  std::array<uint32_t, 3> max;
  std::array<uint32_t, 3> shift;

  explicit Channels(const DrawState& d)
      : max{d.channels.redMax, d.channels.greenMax, d.channels.blueMax},
        shift{d.channels.redShift, d.channels.greenShift, d.channels.blueShift} {}
  uint32_t get(uint32_t pixel, int i) const { return (pixel >> shift[i]) & max[i]; }
  uint32_t largest() const { return std::max({max[0], max[1], max[2]}); }
};

// The platform's two screen formats with their layout known at compile time, so that
// the pixel loops work with constant shifts and masks.
template <uint32_t kRedMax, uint32_t kGreenMax, uint32_t kBlueMax, uint32_t kRedShift,
          uint32_t kGreenShift, uint32_t kBlueShift>
struct FixedChannels {
  static constexpr std::array<uint32_t, 3> max{kRedMax, kGreenMax, kBlueMax};
  static constexpr std::array<uint32_t, 3> shift{kRedShift, kGreenShift, kBlueShift};
  static uint32_t get(uint32_t pixel, int i) { return (pixel >> shift[i]) & max[i]; }
  static constexpr uint32_t largest() { return std::max({kRedMax, kGreenMax, kBlueMax}); }
  static bool Matches(const Channels& ch) { return ch.max == max && ch.shift == shift; }
};
using Rgb565 = FixedChannels<31, 63, 31, 11, 5, 0>;
using Rgb888 = FixedChannels<255, 255, 255, 16, 8, 0>;

// Runs body(channels) with the fixed layout when the screen has it, else the one read.
template <class Pixel, class Body>
void WithChannels(const DrawState& d, const Body& body) {
  const Channels ch(d);
  if (sizeof(Pixel) == 2 && Rgb565::Matches(ch)) {
    body(Rgb565{});
  } else if (sizeof(Pixel) == 4 && Rgb888::Matches(ch)) {
    body(Rgb888{});
  } else {
    body(ch);
  }
}

// Channel values index small tables; wider channels take the direct formula.
inline constexpr uint32_t kTableSize = 256;

// width x height pixels of a source and of a destination, pitches in pixels.
template <class Pixel>
struct Area {
  const Pixel* source;
  ptrdiff_t sourcePitch;
  Pixel* target;
  ptrdiff_t targetPitch;
  int64_t width, height;
};

// row(source row, target row, width) for every row; its answer, the same for each row.
template <class Pixel, class Row>
int64_t EveryRow(const Area<Pixel>& a, const Row& row) {
  int64_t done = 0;
  for (int64_t r = 0; r < a.height; ++r)
    done = row(a.source + r * a.sourcePitch, a.target + r * a.targetPitch, a.width);
  return done;
}

#if defined(__SSE2__)
// Four 32-bit pixels at a time: `group(s, d)` gives the new destination pixels of one
// group. Returns the number of pixels done (a multiple of 4).
template <class Group>
int64_t Quads(const uint32_t* __restrict source, uint32_t* __restrict target, int64_t width,
              const Group& group) {
  const auto step = [&](int64_t c) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + c));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + c));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + c), group(s, d));
  };
  int64_t c = 0;
  for (; c + 16 <= width; c += 16) {
    step(c);
    step(c + 4);
    step(c + 8);
    step(c + 12);
  }
  for (; c + 4 <= width; c += 4) step(c);
  return c;
}

// The mixed pixels where the source pixel is not 0, the destination where it is.
inline __m128i UnlessClear(__m128i s, __m128i d, __m128i mixed) {
  const __m128i clear = _mm_cmpeq_epi32(s, _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
}

// Quads of a mix: its pixels where the source pixel is not 0.
template <class Mix>
int64_t MixQuads(const uint32_t* __restrict source, uint32_t* __restrict target, int64_t width,
                 const Mix& mix) {
  return Quads(source, target, width,
               [&mix](__m128i s, __m128i d) { return UnlessClear(s, d, mix(s, d)); });
}

// The kernels of the add and the 50 % mix on 32-bit pixels: each does a leading run of
// every row of an area, a multiple of 4 pixels (the whole row for AVX-512), returns its
// length and leaves the rest to the reference. add: the 8-8-8 channels are bytes, so a
// saturating byte add with the fourth byte cleared; under a source pixel of 0 the add
// gives d itself, so only the clearing is skipped. half: ((s >> 1) & m) + ((d >> 1) & m)
// for a mask m with no byte's top bit set is the rounded byte average of s & (m << 1) and
// d & (m << 1), both even, so exact.
struct RowKernels {
  int64_t (*add)(const Area<uint32_t>& area);
  int64_t (*half)(const Area<uint32_t>& area, uint32_t mask);
};

inline int64_t AddQuads(const uint32_t* source, uint32_t* target, int64_t width) {
  const __m128i channels = _mm_set1_epi32(0x00FFFFFF);
  return Quads(source, target, width, [channels](__m128i s, __m128i d) {
    const __m128i clear = _mm_cmpeq_epi32(s, _mm_setzero_si128());
    return _mm_and_si128(_mm_adds_epu8(d, s), _mm_or_si128(clear, channels));
  });
}

inline int64_t HalfQuads(const uint32_t* source, uint32_t* target, int64_t width, uint32_t mask) {
  const __m128i kept = _mm_set1_epi32(static_cast<int32_t>(mask << 1));
  return MixQuads(source, target, width, [kept](__m128i s, __m128i d) {
    return _mm_avg_epu8(_mm_and_si128(s, kept), _mm_and_si128(d, kept));
  });
}

// The same eight pixels at a time, for CPUs with AVX2; the last four go to the SSE2
// form. The 50 % mix keeps d under a source pixel of 0 with one byte blend.
[[gnu::target("avx2")]] inline int64_t AddOctets(const uint32_t* __restrict source,
                                                 uint32_t* __restrict target, int64_t width) {
  const __m256i zero = _mm256_setzero_si256(), channels = _mm256_set1_epi32(0x00FFFFFF);
  int64_t c = 0;
#pragma GCC unroll 4
  for (; c + 8 <= width; c += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + c));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + c));
    const __m256i kept = _mm256_or_si256(_mm256_cmpeq_epi32(s, zero), channels);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + c),
                        _mm256_and_si256(_mm256_adds_epu8(d, s), kept));
  }
  return width - c < 4 ? c : c + AddQuads(source + c, target + c, width - c);
}

[[gnu::target("avx2")]] inline int64_t HalfOctets(const uint32_t* __restrict source,
                                                  uint32_t* __restrict target, int64_t width,
                                                  uint32_t mask) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i kept = _mm256_set1_epi32(static_cast<int32_t>(mask << 1));
  int64_t c = 0;
#pragma GCC unroll 4
  for (; c + 8 <= width; c += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + c));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + c));
    const __m256i mixed = _mm256_avg_epu8(_mm256_and_si256(s, kept), _mm256_and_si256(d, kept));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + c),
                        _mm256_blendv_epi8(mixed, d, _mm256_cmpeq_epi32(s, zero)));
  }
  return width - c < 4 ? c : c + HalfQuads(source + c, target + c, width - c, mask);
}

// Sixteen pixels at a time with AVX-512, the row's last ones through a mask, so the whole
// row; a pixel under a source pixel of 0 is not stored.
template <class Mix>
[[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline int64_t Sixteens(
    const uint32_t* __restrict source, uint32_t* __restrict target, int64_t width, const Mix& mix) {
  int64_t c = 0;
  for (; c + 16 <= width; c += 16) {
    const __m512i s = _mm512_loadu_si512(source + c);
    const __m512i d = _mm512_loadu_si512(target + c);
    _mm512_mask_storeu_epi32(target + c, _mm512_test_epi32_mask(s, s), mix(s, d));
  }
  if (c < width) {
    const __mmask16 rest = static_cast<__mmask16>((1u << (width - c)) - 1);
    const __m512i s = _mm512_maskz_loadu_epi32(rest, source + c);
    const __m512i d = _mm512_maskz_loadu_epi32(rest, target + c);
    _mm512_mask_storeu_epi32(target + c, _mm512_mask_test_epi32_mask(rest, s, s), mix(s, d));
  }
  return width;
}

struct AddMix512 {
  [[gnu::target("avx512f,avx512bw")]] __m512i operator()(__m512i s, __m512i d) const {
    return _mm512_and_si512(_mm512_adds_epu8(d, s), _mm512_set1_epi32(0x00FFFFFF));
  }
};
struct HalfMix512 {
  __m512i kept;
  [[gnu::target("avx512f,avx512bw")]] __m512i operator()(__m512i s, __m512i d) const {
    return _mm512_avg_epu8(_mm512_and_si512(s, kept), _mm512_and_si512(d, kept));
  }
};

// The area forms of each level.
inline int64_t AddAreaSse2(const Area<uint32_t>& a) {
  return EveryRow(a, [](const uint32_t* s, uint32_t* d, int64_t w) { return AddQuads(s, d, w); });
}
inline int64_t HalfAreaSse2(const Area<uint32_t>& a, uint32_t mask) {
  return EveryRow(
      a, [mask](const uint32_t* s, uint32_t* d, int64_t w) { return HalfQuads(s, d, w, mask); });
}
[[gnu::target("avx2"), gnu::flatten]] inline int64_t AddAreaAvx2(const Area<uint32_t>& a) {
  int64_t done = 0;
  for (int64_t r = 0; r < a.height; ++r)
    done = AddOctets(a.source + r * a.sourcePitch, a.target + r * a.targetPitch, a.width);
  return done;
}
[[gnu::target("avx2"), gnu::flatten]] inline int64_t HalfAreaAvx2(const Area<uint32_t>& a,
                                                                  uint32_t mask) {
  int64_t done = 0;
  for (int64_t r = 0; r < a.height; ++r)
    done = HalfOctets(a.source + r * a.sourcePitch, a.target + r * a.targetPitch, a.width, mask);
  return done;
}
[[gnu::target("avx512f,avx512bw"), gnu::flatten]] inline int64_t AddAreaAvx512(
    const Area<uint32_t>& a) {
  for (int64_t r = 0; r < a.height; ++r)
    Sixteens(a.source + r * a.sourcePitch, a.target + r * a.targetPitch, a.width, AddMix512{});
  return a.width;
}
[[gnu::target("avx512f,avx512bw"), gnu::flatten]] inline int64_t HalfAreaAvx512(
    const Area<uint32_t>& a, uint32_t mask) {
  const HalfMix512 mix{_mm512_set1_epi32(static_cast<int32_t>(mask << 1))};
  for (int64_t r = 0; r < a.height; ++r)
    Sixteens(a.source + r * a.sourcePitch, a.target + r * a.targetPitch, a.width, mix);
  return a.width;
}

inline constexpr RowKernels kSse2Kernels{AddAreaSse2, HalfAreaSse2};
inline constexpr RowKernels kAvx2Kernels{AddAreaAvx2, HalfAreaAvx2};
inline constexpr RowKernels kAvx512Kernels{AddAreaAvx512, HalfAreaAvx512};

// The kernels of a vector level, and the one choice by the CPU, made on first use.
inline const RowKernels& KernelsOf(plat::VectorLevel level) {
  switch (level) {
    case plat::VectorLevel::Avx512:
      return kAvx512Kernels;
    case plat::VectorLevel::Avx2:
      return kAvx2Kernels;
    case plat::VectorLevel::Sse2:
      break;
  }
  return kSse2Kernels;
}
inline const RowKernels& CpuKernels() {
  static const RowKernels& kernels = KernelsOf(plat::CpuVectorLevel());
  return kernels;
}

// ch := min(floor((dch x P + sch x Q) / 2^S), 255) for the 8-bit channels, 0 for the fourth byte,
// with integers 0 <= P, Q < 2^30 and 15 <= S <= 29.
//
// For real weights p, q >= 0 such that p x 2^S and q x 2^S are such integers, this is
// floor(dch x p + sch x q) exactly. A double computes the same value without rounding:
// both products and their sum are integers below 2^39 over 2^S. So wherever For() gives
// weights, they reproduce the double-precision formula truncated and clamped.
class PairWeights {
 public:
  static std::optional<PairWeights> For(double p, double q) {
    if (!(p >= 0 && q >= 0)) return std::nullopt;
    constexpr double kLimit = 1 << 30;
    for (int shift = 29; shift >= 15; --shift) {
      const double P = std::ldexp(p, shift), Q = std::ldexp(q, shift);
      if (P >= kLimit || Q >= kLimit) continue;
      // A lower scale cannot make a fraction whole.
      if (P != std::floor(P) || Q != std::floor(Q)) return std::nullopt;
      return PairWeights(static_cast<int32_t>(P), static_cast<int32_t>(Q), shift);
    }
    return std::nullopt;
  }

  // Each 32-bit lane of the products holds d x P + s x Q for one channel, from 16-bit
  // (d, s) pairs times the 15-bit halves of P and Q: floor((high x 2^15 + low) / 2^S) is
  // floor((high + floor(low / 2^15)) / 2^(S - 15)). The saturating packs clamp to 255.
  __m128i operator()(__m128i s, __m128i d) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(d, s), high = _mm_unpackhi_epi8(d, s);
    const __m128i p0 = Weigh(_mm_unpacklo_epi8(low, zero));
    const __m128i p1 = Weigh(_mm_unpackhi_epi8(low, zero));
    const __m128i p2 = Weigh(_mm_unpacklo_epi8(high, zero));
    const __m128i p3 = Weigh(_mm_unpackhi_epi8(high, zero));
    return _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
  }

 private:
  // The lanes of the fourth byte weigh by 0, so that byte comes out 0.
  PairWeights(int32_t p, int32_t q, int shift)
      : high_(Lanes(((q >> 15) << 16) | (p >> 15))),
        low_(Lanes(((q & 0x7FFF) << 16) | (p & 0x7FFF))),
        shift_(_mm_cvtsi32_si128(shift - 15)) {}
  static __m128i Lanes(int32_t weights) { return _mm_setr_epi32(weights, weights, weights, 0); }

  __m128i Weigh(__m128i pairs) const {
    const __m128i high = _mm_madd_epi16(pairs, high_);
    const __m128i low = _mm_srli_epi32(_mm_madd_epi16(pairs, low_), 15);
    return _mm_srl_epi32(_mm_add_epi32(high, low), shift_);
  }

  __m128i high_, low_, shift_;
};

// The four-pixel form of a mix of weights p (destination) and q (source) on the 8-8-8
// layout, where PairWeights reproduce it; other layouts and weights have none.
template <class Ch>
class PairQuads {
 public:
  PairQuads(double p, double q) {
    if constexpr (std::is_same_v<Ch, Rgb888>) weights_ = PairWeights::For(p, q);
  }
  int64_t Leading(const Area<uint32_t>& a) const {
    if (!weights_) return 0;
    const PairWeights& w = *weights_;
    return EveryRow(a, [&w](const uint32_t* s, uint32_t* d, int64_t width) {
      return MixQuads(s, d, width, w);
    });
  }

 private:
  std::optional<PairWeights> weights_;
};

// The weighted add on 5-6-5 pixels, eight at a time, where one 16-bit multiplier gives
// the table of weighted channel values exactly: weighted(v) = ((v << k) x M) >> 16 for
// every channel value v of 0 .. 63, and none above 2^15 - 64 (so that the sums stay
// within signed 16-bit lanes).
class Weighted565 {
 public:
  static std::optional<Weighted565> For(const std::array<uint32_t, kTableSize>& weighted) {
    constexpr uint32_t kLargest = 63, kMost = (1u << 15) - 64;
    if (weighted[0] != 0) return std::nullopt;
    for (uint32_t v = 1; v <= kLargest; ++v)
      if (weighted[v] > kMost) return std::nullopt;
    // w(v) = floor(v M / 2^s), s = 16 - k, holds for M in [ceil(w 2^s / v),
    // ceil((w + 1) 2^s / v) - 1]: the multipliers that fit every v.
    for (int k = 0; k <= 10; ++k) {
      const int s = 16 - k;
      uint64_t lo = 0, hi = 0xFFFF;
      for (uint64_t v = 1; v <= kLargest; ++v) {
        const uint64_t w = weighted[v];
        lo = std::max(lo, ((w << s) + v - 1) / v);
        hi = std::min(hi, (((w + 1) << s) + v - 1) / v - 1);
      }
      if (lo <= hi) return Weighted565(static_cast<uint16_t>(lo), k);
    }
    return std::nullopt;
  }

  int64_t Leading(const Area<uint16_t>& a) const {
    return EveryRow(a, [this](const uint16_t* s, uint16_t* d, int64_t width) {
      int64_t c = 0;
      for (; c + 8 <= width; c += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), Mix(sv, dv));
      }
      return c;
    });
  }

 private:
  Weighted565(uint16_t multiplier, int shift)
      : multiplier_(_mm_set1_epi16(static_cast<int16_t>(multiplier))),
        shift_(_mm_cvtsi32_si128(shift)) {}

  // min(d + weighted(s), max) for the channel values of one field.
  __m128i Channel(__m128i s, __m128i d, __m128i max) const {
    const __m128i weighted = _mm_mulhi_epu16(_mm_sll_epi16(s, shift_), multiplier_);
    return _mm_min_epi16(_mm_add_epi16(d, weighted), max);
  }
  __m128i Mix(__m128i s, __m128i d) const {
    const __m128i five = _mm_set1_epi16(31), six = _mm_set1_epi16(63);
    const __m128i red = Channel(_mm_srli_epi16(s, 11), _mm_srli_epi16(d, 11), five);
    const __m128i green = Channel(_mm_and_si128(_mm_srli_epi16(s, 5), six),
                                  _mm_and_si128(_mm_srli_epi16(d, 5), six), six);
    const __m128i blue = Channel(_mm_and_si128(s, five), _mm_and_si128(d, five), five);
    const __m128i mixed =
        _mm_or_si128(_mm_or_si128(_mm_slli_epi16(red, 11), _mm_slli_epi16(green, 5)), blue);
    const __m128i clear = _mm_cmpeq_epi16(s, _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
  }

  __m128i multiplier_, shift_;
};
#else
template <class Ch>
struct PairQuads {
  PairQuads(double, double) {}
};
#endif

struct Copy {
  uint32_t operator()(uint32_t s, uint32_t) const { return s; }
};

// Both pixels halved channel by channel in one step.
struct HalfMix {
  uint32_t mask;
  template <class P>
  P operator()(P s, P d) const {
    return static_cast<P>(((s >> 1) & mask) + ((d >> 1) & mask));
  }
#if defined(__SSE2__)
  const RowKernels* kernels = &CpuKernels();
  // 32-bit pixels byte by byte, where no byte's half reaches into its neighbour's top bit.
  int64_t Leading(const Area<uint32_t>& a) const {
    return (mask & 0x80808080u) == 0 ? kernels->half(a, mask) : 0;
  }
#endif
};

// min(d + s, max) per channel. The fixed layouts add all channels at once: each
// channel's top bit is set aside so that no carry crosses into the next channel, then
// the channels that carried out are filled with ones.
template <class Ch>
struct AddMix {
  Ch ch;
  uint32_t operator()(uint32_t s, uint32_t d) const {
    if constexpr (std::is_same_v<Ch, Rgb565>) {
      return Saturated(s, d, 0x8410, [](uint32_t c) {
        return (c << 1) - ((c & 0x8010) >> 4) - ((c & 0x0400) >> 5);
      });
    } else if constexpr (std::is_same_v<Ch, Rgb888>) {
      return Saturated(s & 0xFFFFFF, d & 0xFFFFFF, 0x808080,
                       [](uint32_t c) { return (c << 1) - (c >> 7); });
    } else {
      uint32_t out = 0;
      for (int i = 0; i < 3; ++i)
        out |= std::min(ch.get(d, i) + ch.get(s, i), ch.max[i]) << ch.shift[i];
      return out;
    }
  }
#if defined(__SSE2__)
  const RowKernels* kernels = &CpuKernels();
  int64_t Leading(const Area<uint32_t>& a) const {
    if constexpr (!std::is_same_v<Ch, Rgb888>) return 0;
    return kernels->add(a);
  }
#endif
  // top: the top bit of every channel; fill: the channel bits of the carry bits given.
  template <class Fill>
  static uint32_t Saturated(uint32_t a, uint32_t b, uint32_t top, const Fill& fill) {
    const uint32_t low = (a & ~top) + (b & ~top);
    const uint32_t sum = low ^ ((a ^ b) & top);
    const uint32_t carry = ((a & b) | ((a | b) & ~sum)) & top;
    return sum | fill(carry);
  }
};

// trunc(d x (1 - alpha) + s x alpha) per channel, with 1 - alpha held as a float and the
// sum formed in double precision; the result is taken unsigned and clamped to the maximum.
//
// For alpha in 0..1 the two products and their sum are exact in double precision
// whenever the two floats' binary exponents lie close together: both are multiples of
// 2^base, and d, s <= 255 keep the sum below 2^53 x 2^base. The truncation is then the
// integer sum shifted right by -base, which the tables give without any real arithmetic.
// Other alphas take the defining formula.
//
// Four pixels at a time where 1 - alpha and alpha are whole multiples of 2^-29 (alpha
// in 0..1 not too close to either end); see PairWeights.
template <class Ch>
class AlphaMix : public PairQuads<Ch> {
 public:
  AlphaMix(const Ch& ch, float alpha) : AlphaMix(ch, alpha, Inverse(alpha)) {}

  uint32_t operator()(uint32_t s, uint32_t d) const {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
      const uint32_t dc = ch_.get(d, i), sc = ch_.get(s, i);
      uint32_t v;
      if (exact_) {
        v = static_cast<uint32_t>((destinationTerm_[dc] + sourceTerm_[sc]) >> shift_);
      } else {
        v = static_cast<uint32_t>(plat::TruncToInt32(dc * static_cast<double>(inverse_) +
                                                     sc * static_cast<double>(alpha_)));
      }
      out |= std::min(v, ch_.max[i]) << ch_.shift[i];
    }
    return out;
  }

 private:
  static float Inverse(float alpha) { return static_cast<float>(1.0 - static_cast<double>(alpha)); }
  AlphaMix(const Ch& ch, float alpha, float inverse)
      : PairQuads<Ch>(inverse, alpha), ch_(ch), alpha_(alpha), inverse_(inverse) {
    exact_ = BuildExactTables();
  }

  // f = mantissa x 2^exponent exactly, mantissa below 2^24 (f a finite float).
  struct Binary {
    int64_t mantissa = 0;
    int exponent = 0;
  };
  static Binary Decompose(float f) {
    if (f == 0) return {};
    int e = 0;
    const double m = std::frexp(static_cast<double>(f), &e);
    return {plat::TruncToInt32(std::ldexp(m, 24)), e - 24};
  }

  bool BuildExactTables() {
    constexpr int kMaxGap = 20;  // 8-bit channel x 24-bit mantissa x 2^20, twice: < 2^53
    if (!(alpha_ >= 0.0f && alpha_ <= 1.0f) || ch_.largest() >= kTableSize) return false;
    const Binary inv = Decompose(inverse_), a = Decompose(alpha_);
    int base = 0;
    if (inv.mantissa && a.mantissa) {
      base = std::min(inv.exponent, a.exponent);
      if (std::max(inv.exponent, a.exponent) - base > kMaxGap) return false;
    } else {
      base = inv.mantissa ? inv.exponent : a.exponent;
    }
    if (base > 0 || base < -62) return false;
    const int64_t invScaled = inv.mantissa << (inv.mantissa ? inv.exponent - base : 0);
    const int64_t aScaled = a.mantissa << (a.mantissa ? a.exponent - base : 0);
    for (uint32_t v = 0; v <= ch_.largest(); ++v) {
      destinationTerm_[v] = v * invScaled;
      sourceTerm_[v] = v * aScaled;
    }
    shift_ = -base;
    return true;
  }

  Ch ch_;
  float alpha_, inverse_;
  bool exact_ = false;
  int shift_ = 0;
  std::array<int64_t, kTableSize> destinationTerm_{}, sourceTerm_{};
};

// d + trunc(s x factor) per channel, taken unsigned and clamped to the maximum. The
// weighted source value depends on the channel value alone, so it is tabled once a call.
//
// For a factor >= 0, d + trunc(s x factor) is floor(d x 1 + s x factor): four pixels at a
// time where the factor is a whole multiple of 2^-29 below 2 (coarser up to 2^15).
template <class Ch>
class WeightedAdd : public PairQuads<Ch> {
 public:
  WeightedAdd(const Ch& ch, float factor) : PairQuads<Ch>(1.0, factor), ch_(ch), factor_(factor) {
    tabled_ = ch_.largest() < kTableSize;
    if (tabled_)
      for (uint32_t v = 0; v <= ch_.largest(); ++v) weighted_[v] = Weigh(v);
#if defined(__SSE2__)
    if constexpr (std::is_same_v<Ch, Rgb565>) fast565_ = Weighted565::For(weighted_);
#endif
  }

#if defined(__SSE2__)
  using PairQuads<Ch>::Leading;
  int64_t Leading(const Area<uint16_t>& a) const {
    return fast565_ ? fast565_->Leading(a) : 0;
  }
#endif

  uint32_t operator()(uint32_t s, uint32_t d) const {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
      const uint32_t sc = ch_.get(s, i);
      const uint32_t v = ch_.get(d, i) + (tabled_ ? weighted_[sc] : Weigh(sc));
      out |= std::min(v, ch_.max[i]) << ch_.shift[i];
    }
    return out;
  }

 private:
  uint32_t Weigh(uint32_t v) const {
    return static_cast<uint32_t>(plat::TruncToInt32(v * static_cast<double>(factor_)));
  }

  Ch ch_;
  float factor_;
  bool tabled_ = false;
  std::array<uint32_t, kTableSize> weighted_{};
#if defined(__SSE2__)
  std::optional<Weighted565> fast565_;
#endif
};

// A straight blit of an area: the operation's vector form where it has one and accepts
// the call, the reference for the rest of every row.
template <class Pixel, class Op>
void BlendArea(const Area<Pixel>& a, const Op& op) {
  int64_t c0 = 0;
  if constexpr (requires { op.Leading(a); }) c0 = op.Leading(a);
  if (c0 >= a.width) return;
  for (int64_t r = 0; r < a.height; ++r) {
    const Pixel* __restrict source = a.source + r * a.sourcePitch;
    Pixel* __restrict target = a.target + r * a.targetPitch;
    for (int64_t c = c0; c < a.width; ++c) {
      const Pixel s = source[c], d = target[c];
      target[c] = s != 0 ? static_cast<Pixel>(op(s, d)) : d;
    }
  }
}

// One row of it.
template <class Pixel, class Op>
void BlendRow(const Pixel* source, Pixel* target, int64_t width, const Op& op) {
  BlendArea(Area<Pixel>{source, 0, target, 0, width, 1}, op);
}

}  // namespace orvel::effect
