/*
 * Keeps pixels in plain memory and fills, copies and stretches rectangles of them, with a display
 * that creates the surfaces, counts their bytes and hands finished pictures to the host. Plain and
 * keyed copies between surfaces of one display are checked at once but queued; a full queue goes
 * to a worker, and whatever needs the pixels settles the queue first, so the copies seem made in
 * call order. Loss is a shared counter: a surface or the primary is lost while its remembered
 * value differs. Every write to a surface's pixels must also forget its opaque runs, or later
 * keyed copies would follow stale ones.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/copy_worker.h"
#include "platform/host.h"

namespace plat {

// For Rgb565, colour 0x000080FF gives red 0xFF >> 3 = 0x1F, moved to 0xF800, and green 0x80 >> 2 =
// 0x20, moved to 0x0400: pixel 0xFC00.
uint32_t PixelFromColor(PixelFormat f, uint32_t colour) {
  const FormatMasks m = MasksOf(f);
  auto channel = [](uint32_t value8, uint32_t mask) -> uint32_t {
    // A format without the channel has mask 0, for which __builtin_ctz is undefined.
    if (!mask) return 0;
    const int shift = __builtin_ctz(mask);
    const int width = __builtin_popcount(mask);
    return ((value8 >> (8 - width)) << shift) & mask;
  };
  return channel(colour & 0xFF, m.red) | channel((colour >> 8) & 0xFF, m.green) |
         channel((colour >> 16) & 0xFF, m.blue);
}

// Five bits 10000 become 10000100: the value is put at the top of the byte (0x80), then or-ed in
// again shifted down by 5 (0x04), giving 0x84. Repeating the bits makes a full channel come out as
// 0xFF, where a bare shift would stop at 0xF8.
uint32_t WidenChannel(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  const int shift = __builtin_ctz(mask);
  int width = __builtin_popcount(mask);
  uint32_t v = (pixel & mask) >> shift;
  // A channel wider than a byte keeps its upper 8 bits; the loop below then runs just once.
  if (width > 8) {
    v >>= width - 8;
    width = 8;
  }
  uint32_t out = 0;
  for (int filled = 0; filled < 8; filled += width) out |= (v << (8 - width)) >> filled;
  return out & 0xFF;
}

uint32_t ColorFromPixel(PixelFormat f, uint32_t pixel) {
  const FormatMasks m = MasksOf(f);
  return WidenChannel(pixel, m.red) | WidenChannel(pixel, m.green) << 8 |
         WidenChannel(pixel, m.blue) << 16;
}

uint32_t ResultCode(SurfaceResult r) {
  switch (r) {
    case SurfaceResult::Ok:
      return 0;
    case SurfaceResult::Lost:
      return 0x887601C2;
    case SurfaceResult::Refused:
      return 0x80070057;
    case SurfaceResult::Busy:
      return 0x887601AE;
  }
  // Reached only by a value that is none of the enumerators, since each of them returns above.
  return 0x80004005;
}

namespace {

// Right and bottom are exclusive, so a rectangle may end exactly at width and height. An empty one
// is never inside, which lets the copy loops count on at least one row and one pixel.
bool Inside(const Rect& r, int width, int height) {
  return !r.empty() && r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

// Edges that merely touch do not overlap: columns 0..10 and 10..20 share no pixel, so such a copy
// needs no temporary.
bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The rows of a rectangle of pixels: where they start and how far apart they are.
struct Rows {
  const uint8_t* first;
  size_t pitch;
};

// The block of a copy of source rows to (x, y) of the pixels given, sr's size.
PixelBlock BlockAt(uint8_t* pixels, int pitch, int x, int y, int bytesPerPixel, Rows src,
                   const Rect& sr) {
  return {pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch) +
              static_cast<size_t>(x) * static_cast<size_t>(bytesPerPixel),
          static_cast<size_t>(pitch),
          src.first,
          src.pitch,
          static_cast<int>(sr.width()),
          static_cast<int>(sr.height())};
}

// The widest copy, in pixels, that the kernels compare rather than copying by runs.
int ComparedWidth(const KeyedKernels& k, int bytesPerPixel) {
  return bytesPerPixel == 2 ? k.comparedWidth16 : k.comparedWidth32;
}

// A copy of a block: by the source's opaque runs when it has them, else comparing each
// pixel with the key, or plain rows without a key.
void CopyBlock(const PixelBlock& b, int bytesPerPixel, std::optional<uint32_t> key,
               const KeyedKernels& k, const KeyedRuns* runs, const Rect& sourceRect) {
  if (!key) {
    // Only the pixels of the rectangle are copied, not the whole pitch, so what lies beside it in
    // the destination rows stays as it was.
    const size_t bytes = static_cast<size_t>(b.width) * static_cast<size_t>(bytesPerPixel);
    for (int y = 0; y < b.height; ++y)
      std::memcpy(b.dst + y * b.dstPitch, b.src + y * b.srcPitch, bytes);
    return;
  }
  // The run table describes the whole source surface, so the kernel is told where the block begins
  // in it. That holds even when the rows themselves were copied aside and start at 0.
  if (runs)
    (bytesPerPixel == 2 ? k.runs16 : k.runs32)(b, *runs, sourceRect.left, sourceRect.top, *key);
  else
    (bytesPerPixel == 2 ? k.compare16 : k.compare32)(b, *key);
}

// Rows of one pixel value; a value of one repeated byte (the clear) as one byte fill.
template <class T>
void FillRows(uint8_t* first, size_t pitch, int width, int height, T pixel, bool wholeRows) {
  const size_t bytes = static_cast<size_t>(width) * sizeof(T);
  const uint8_t byte = static_cast<uint8_t>(pixel);
  constexpr T kEveryByte = sizeof(T) == 2 ? 0x0101 : 0x01010101;
  // For 16 bits, 0x4A4A equals 0x4A * 0x0101 and takes the byte fill; 0x1234 has low byte 0x34,
  // which gives 0x3434, and goes to the pixel loop.
  if (pixel == static_cast<T>(byte * kEveryByte)) {
    // Whole rows are filled in one sweep that also writes the gap after each row's pixels, which
    // holds none. A narrower rectangle must go row by row, or the sweep would paint over its
    // neighbours.
    if (wholeRows) {
      // The last row ends with its pixels, not its pitch, so nothing past the rectangle's last row
      // is written. The height must be at least 1, which fill's check for empty rectangles
      // ensures.
      std::memset(first, byte, pitch * static_cast<size_t>(height - 1) + bytes);
      return;
    }
    for (int y = 0; y < height; ++y) std::memset(first + y * pitch, byte, bytes);
    return;
  }
  for (int y = 0; y < height; ++y)
    std::fill_n(reinterpret_cast<typename AliasingPixel<T>::type*>(first + y * pitch), width,
                pixel);
}

template <class T>
void StretchRect(uint8_t* dst, size_t dstPitch, Rows src, int srcWidth, int srcHeight, int width,
                 int height) {
  using P = typename AliasingPixel<T>::type;
  // Stretching 2 rows over 4 reads rows 0, 0, 1, 1; shrinking 4 to 2 reads rows 1 and 3. Source
  // and destination must not share pixels, as rows already written would be read again; blt copies
  // the source aside in that case.
  for (int y = 0; y < height; ++y) {
    P* d = reinterpret_cast<P*>(dst + y * dstPitch);
    const P* s =
        reinterpret_cast<const P*>(src.first + StretchSource(y, srcHeight, height) * src.pitch);
    for (int x = 0; x < width; ++x) d[x] = s[StretchSource(x, srcWidth, width)];
  }
}

}  // namespace

Surface::Surface(int width, int height, PixelFormat format, int pitchPadding,
                 std::shared_ptr<const uint64_t> lossEpoch, std::shared_ptr<uint64_t> memoryInUse,
                 std::shared_ptr<WaitingCopies> waiting)
    : width_(width),
      height_(height),
      pitch_(PitchFor(width, format, pitchPadding)),
      format_(format),
      lossEpoch_(std::move(lossEpoch)),
      memoryInUse_(std::move(memoryInUse)),
      waiting_(std::move(waiting)),
      epoch_(*lossEpoch_) {
  // The bytes are counted only once the allocation has succeeded. If it throws, the destructor
  // does not run, and a count raised earlier would never come down.
  pixels_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 0);
  if (memoryInUse_) *memoryInUse_ += pixels_.size();
}

// Queued copies hold bare pointers to their surfaces, so they must be made while this one still
// exists. Settling also comes before the subtraction because a copy may still change runsCounted_.
Surface::~Surface() {
  settle();  // copies from or into this surface
  if (memoryInUse_) *memoryInUse_ -= pixels_.size() + runsCounted_;
}

// Every row starts on a cache line, which the vector loops read and write whole.
int Surface::PitchFor(int width, PixelFormat format, int pitchPadding) {
  // Rounds up to a multiple of 64: 641 pixels of 2 bytes without padding are 1282 bytes and get a
  // pitch of 1344. createSurface works out its budget with this same function, so the two agree.
  return (width * BytesPerPixel(format) + pitchPadding + 63) & ~63;
}

SurfaceResult Surface::restore() {
  // Copies queued before the loss must land before the memory is blanked, not on top of the blank
  // pixels.
  settle();
  if (locked_ || dcOut_) return SurfaceResult::Busy;
  // A lost surface's memory is gone: it comes back blank.
  if (lost()) {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    pixelsChanged();
  }
  // A surface that was not lost keeps its pixels, and this assignment changes nothing.
  epoch_ = *lossEpoch_;
  return SurfaceResult::Ok;
}

// The outputs are set only on Ok. The pointer stays good for the life of the surface, as pixels_
// is not resized after construction.
SurfaceResult Surface::lock(uint8_t** bits, int* pitch) {
  settle();
  if (lost()) return SurfaceResult::Lost;
  if (locked_ || dcOut_) return SurfaceResult::Busy;
  locked_ = true;
  // Forgetting the runs once is enough for the whole lock: blits from a locked surface are refused
  // as Busy, so no new runs can be found until it is unlocked.
  pixelsChanged();
  *bits = pixels_.data();
  *pitch = pitch_;
  return SurfaceResult::Ok;
}

// Loss is not checked, so a surface lost while locked can still be unlocked, which restore
// requires before it will act.
SurfaceResult Surface::unlock() {
  if (!locked_) return SurfaceResult::Refused;
  locked_ = false;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::getDC() {
  settle();
  if (lost()) return SurfaceResult::Lost;
  if (locked_ || dcOut_) return SurfaceResult::Busy;
  dcOut_ = true;
  // As with lock, no blit can read this surface until the context is released, so its runs need
  // forgetting only here, though setPixelColor forgets them again with each write.
  pixelsChanged();
  return SurfaceResult::Ok;
}

SurfaceResult Surface::releaseDC() {
  if (!dcOut_) return SurfaceResult::Refused;
  dcOut_ = false;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::fill(const Rect* rect, uint32_t pixel) {
  // Copies queued into this surface would otherwise land over the fill, and copies queued from it
  // would read the filled pixels.
  settle();
  if (lost()) return SurfaceResult::Lost;
  if (locked_ || dcOut_) return SurfaceResult::Busy;
  Rect r = rect ? *rect : bounds();
  if (r.empty() || r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_)
    return SurfaceResult::Refused;
  // Comes after the checks, so a refused fill leaves the runs in place.
  pixelsChanged();
  const int bpp = BytesPerPixel(format_);
  uint8_t* first = pixels_.data() + static_cast<size_t>(r.top) * pitch_ +
                   static_cast<size_t>(r.left) * static_cast<size_t>(bpp);
  const int w = static_cast<int>(r.width()), h = static_cast<int>(r.height());
  const bool wholeRows = r.left == 0 && r.right == width_;
  if (bpp == 2)
    FillRows<uint16_t>(first, pitch_, w, h, static_cast<uint16_t>(pixel), wholeRows);
  else
    FillRows<uint32_t>(first, pitch_, w, h, pixel, wholeRows);
  return SurfaceResult::Ok;
}

// Checks shared by the blits: lost before busy before bad arguments.
static SurfaceResult BlitState(const Surface& d, const Surface& s) {
  if (d.lost() || s.lost()) return SurfaceResult::Lost;
  if (d.locked() || d.dcOut() || s.locked() || s.dcOut()) return SurfaceResult::Busy;
  // The formats must be the same, not just the same size: Xrgb8888 to Argb8888 is refused too.
  if (d.format() != s.format()) return SurfaceResult::Refused;
  return SurfaceResult::Ok;
}

// The rows of a rectangle copied aside, packed.
[[gnu::noinline]] static Rows CopiedAside(const Rows& rows, size_t bytes, int64_t height,
                                          std::vector<uint8_t>& aside) {
  // The rows returned point into the caller's vector, which must live until the copy is done.
  // Packed rows have no gap, so their pitch is simply the bytes of one row.
  aside.resize(bytes * static_cast<size_t>(height));
  for (int64_t y = 0; y < height; ++y)
    std::memcpy(aside.data() + y * bytes, rows.first + y * rows.pitch, bytes);
  return {aside.data(), bytes};
}

// The source rectangle's rows (its top row given), copied aside first when they overlap
// the destination.
static Rows SourceRows(const Surface& source, const uint8_t* top, const Rect& sr, bool overlaps,
                       std::vector<uint8_t>& aside) {
  const size_t bpp = static_cast<size_t>(BytesPerPixel(source.format()));
  const Rows rows{top + static_cast<size_t>(sr.left) * bpp, static_cast<size_t>(source.pitch())};
  if (!overlaps) return rows;
  return CopiedAside(rows, static_cast<size_t>(sr.width()) * bpp, sr.height(), aside);
}

SurfaceResult Surface::bltFast(int x, int y, Surface& source, const Rect& sr, bool keyed) {
  if (SurfaceResult r = BlitState(*this, source); r != SurfaceResult::Ok) return r;
  if (!Inside(sr, source.width(), source.height())) return SurfaceResult::Refused;
  // The sums are made in 64 bits, so an x or y near the int limit cannot wrap round and pass.
  if (x < 0 || y < 0 || int64_t{x} + sr.width() > width_ || int64_t{y} + sr.height() > height_)
    return SurfaceResult::Refused;
  // Nothing the checks read changes before the copy is made: whatever would change it
  // makes the copies waiting first.
  if (waiting_ && waiting_ == source.waiting_ && !waiting_->making) {
    // The colour key is not recorded but read when the copy is made. That gives the key of this
    // moment, because setColorKey and clearColorKey settle the queue before changing it.
    waiting_->copies.push_back({this, &source, sr, x, y, keyed});
    if (waiting_->copies.size() >= WaitingCopies::kMost) waiting_->handOver();
    return SurfaceResult::Ok;
  }
  // Taken without a shared queue, for instance between surfaces of two displays: older copies on
  // both sides are made first to keep the order, then this one directly.
  settle();
  source.settle();
  copy(x, y, source, sr, keyed);
  return SurfaceResult::Ok;
}

WaitingCopies::WaitingCopies() {
  copies.reserve(kMost);
}

WaitingCopies::~WaitingCopies() = default;

void WaitingCopies::settleNow() {
  // Stops a settle that arises while the list is being made from walking the same list again.
  if (making) return;
  // The batch given to the worker is older than what is in copies, so it must be finished first;
  // later copies may draw over it or read its results.
  if (handedOver) {
    worker->finish();
    handedOver = false;
  }
  if (copies.empty()) return;
  making = true;
  Make(copies);
  copies.clear();
  making = false;
}

void WaitingCopies::handOver() {
  // The worker is started at the first full list and tried just once. If that fails, each full
  // list is made on the calling thread instead.
  if (!workerTried) {
    workerTried = true;
    worker = CopyWorker::Start(Make);
  }
  if (!worker) return settleNow();
  worker->give(copies);
  copies.reserve(kMost);
  handedOver = true;
}

// Splits the batch into stretches of neighbours with the same destination, source and keying,
// without reordering: A, A, B, A onto one surface become groups of 2, 1 and 1. Joining the last A
// to the first two would put it under B.
void WaitingCopies::Make(std::vector<WaitingCopy>& batch) {
  const WaitingCopy* const end = batch.data() + batch.size();
  for (const WaitingCopy* c = batch.data(); c < end;) {
    const WaitingCopy* next = c + 1;
    while (next < end && next->dest == c->dest && next->source == c->source &&
           next->keyed == c->keyed)
      ++next;
    // Within one surface each copy can change what the next one reads, so they go singly and the
    // runs are forgotten after each. copyFrom relies on the surfaces being different.
    if (c->dest == c->source) {
      for (; c < next; ++c) c->dest->copy(c->x, c->y, *c->source, c->sourceRect, c->keyed);
    } else {
      c->dest->copyFrom(*c->source, c->keyed, c, next);
      c = next;
    }
  }
}

// Uses rowAt rather than row, which would settle again and forget the very runs this copy may use.
// A keyed copy from a source without a colour key is a plain copy.
void Surface::copy(int x, int y, Surface& source, const Rect& sr, bool keyed) {
  const Rect dr{x, y, static_cast<int32_t>(x + sr.width()), static_cast<int32_t>(y + sr.height())};
  std::vector<uint8_t> aside;
  const Rows src =
      SourceRows(source, source.rowAt(sr.top), sr, &source == this && Overlap(sr, dr), aside);
  const std::optional<uint32_t> key = keyed ? source.colorKey() : std::nullopt;
  const int bpp = BytesPerPixel(format_);
  const KeyedKernels& kernels = CpuKeyedKernels();
  const bool wide = sr.width() > ComparedWidth(kernels, bpp);
  // Only keyed copies too wide for comparing ask for runs, so narrow ones do not count towards
  // keyedCopies_.
  const KeyedRuns* runs = key && wide ? source.runsForCopy(sr, *key) : nullptr;
  CopyBlock(BlockAt(pixels_.data(), pitch_, x, y, bpp, src, sr), bpp, key, kernels, runs, sr);
  // Last: within one surface the runs read were those of the pixels before the copy.
  pixelsChanged();
}

void Surface::copyFrom(Surface& source, bool keyed, const WaitingCopy* first,
                       const WaitingCopy* end) {
  // What the copies share is found once. Narrow keyed copies, the many sprites of a
  // frame, are compared straight away; the others go the whole way.
  const std::optional<uint32_t> key = keyed ? source.colorKey() : std::nullopt;
  const int bpp = BytesPerPixel(format_);
  const KeyedKernels& kernels = CpuKeyedKernels();
  const int compared = ComparedWidth(kernels, bpp);
  const auto compare = bpp == 2 ? kernels.compare16 : kernels.compare32;
  const size_t srcPitch = static_cast<size_t>(source.pitch_);
  for (const WaitingCopy* c = first; c < end; ++c) {
    const Rect& sr = c->sourceRect;
    if (!key || sr.width() > compared) {
      copy(c->x, c->y, source, sr, keyed);
      continue;
    }
    // No overlap test is needed, since source and destination are different surfaces here.
    const Rows src{source.rowAt(sr.top) + static_cast<size_t>(sr.left) * static_cast<size_t>(bpp),
                   srcPitch};
    compare(BlockAt(pixels_.data(), pitch_, c->x, c->y, bpp, src, sr), *key);
  }
  // Once for them all: the copies read the source's runs, never this surface's.
  pixelsChanged();
}

// Of three wide keyed copies with unchanged pixels, the first returns null and compares, while the
// second and third copy by runs. Only the rows from sr.top to sr.bottom are asked for, not the
// whole surface.
const KeyedRuns* Surface::runsForCopy(const Rect& sr, uint32_t key) {
  // The first keyed copy since the pixels changed compares: a surface drawn once after
  // each change (the scratch surface) never pays for finding runs.
  if (keyedCopies_ == 0) {
    keyedCopies_ = 1;
    return nullptr;
  }
  keyedRuns_.cover(
      {pixels_.data(), static_cast<size_t>(pitch_), width_, height_, BytesPerPixel(format_)}, key,
      sr.top, sr.bottom);
  // The run table is memory this surface holds too: it counts beside the pixels.
  const size_t bytes = keyedRuns_.bytes();
  // Swaps this surface's old share for the new one: with 400 bytes counted before and 1000 now,
  // the total grows by 600. pixelsChanged leaves the share alone, so runsCounted_ must stay what
  // was last added for the destructor to take off the right amount.
  if (memoryInUse_) *memoryInUse_ = *memoryInUse_ - runsCounted_ + bytes;
  runsCounted_ = bytes;
  return &keyedRuns_;
}

SurfaceResult Surface::blt(const Rect& dr, Surface& source, const Rect& sr) {
  if (SurfaceResult r = BlitState(*this, source); r != SurfaceResult::Ok) return r;
  if (!Inside(sr, source.width(), source.height()) || !Inside(dr, width_, height_))
    return SurfaceResult::Refused;
  // A stretch is never queued, so copies waiting on either surface have to be made before it reads
  // or writes.
  settle();
  source.settle();
  std::vector<uint8_t> aside;
  const Rows src =
      SourceRows(source, source.rowAt(sr.top), sr, &source == this && Overlap(sr, dr), aside);
  pixelsChanged();
  const int bpp = BytesPerPixel(format_);
  uint8_t* dst = pixels_.data() + static_cast<size_t>(dr.top) * pitch_ +
                 static_cast<size_t>(dr.left) * static_cast<size_t>(bpp);
  const int sw = static_cast<int>(sr.width()), sh = static_cast<int>(sr.height());
  const int dw = static_cast<int>(dr.width()), dh = static_cast<int>(dr.height());
  if (bpp == 2)
    StretchRect<uint16_t>(dst, pitch_, src, sw, sh, dw, dh);
  else
    StretchRect<uint32_t>(dst, pitch_, src, sw, sh, dw, dh);
  return SurfaceResult::Ok;
}

bool Surface::setPixelColor(int x, int y, uint32_t colour) {
  if (!dcOut_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  // On Argb1555, writing 0x0000FF over pixel 0x8000 keeps the alpha bit and gives 0xFC00.
  const uint32_t alpha = pixelAt(x, y) & MasksOf(format_).alpha;
  setPixelAt(x, y, alpha | PixelFromColor(format_, colour));
  return true;
}

// 0xFFFFFFFF cannot be mistaken for a colour, as the top byte of a real one is 0.
uint32_t Surface::pixelColor(int x, int y) const {
  if (!dcOut_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
  return ColorFromPixel(format_, pixelAt(x, y));
}

// Does not check the point; the caller must keep it inside. The const row is used here, so reading
// leaves the runs in place.
uint32_t Surface::pixelAt(int x, int y) const {
  const uint8_t* p = row(y) + static_cast<size_t>(x) * BytesPerPixel(format_);
  if (BytesPerPixel(format_) == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The point is not checked here either. Each call settles the queue and forgets the runs through
// the writable row.
void Surface::setPixelAt(int x, int y, uint32_t pixel) {
  uint8_t* p = row(y) + static_cast<size_t>(x) * BytesPerPixel(format_);  // a write
  if (BytesPerPixel(format_) == 2) {
    uint16_t v = static_cast<uint16_t>(pixel);
    std::memcpy(p, &v, 2);
  } else {
    std::memcpy(p, &pixel, 4);
  }
}

Display::Display(Host& host, uint64_t memoryBudget) : host_(host), memoryBudget_(memoryBudget) {}

SurfaceResult Display::setCooperativeLevel(bool exclusive) {
  if (!host_.windowExists()) return SurfaceResult::Refused;
  exclusive_ = exclusive;
  return SurfaceResult::Ok;
}

// Needs exclusive mode first. The host is told of the change only after accepting the mode, so a
// refusal leaves the screen as it was.
SurfaceResult Display::setDisplayMode(int width, int height, int depth, int refresh) {
  if (!exclusive_ || width <= 0 || height <= 0) return SurfaceResult::Refused;
  if (!host_.acceptsDisplayMode(width, height, depth, refresh)) return SurfaceResult::Refused;
  host_.displayModeChanged(width, height, depth);
  return SurfaceResult::Ok;
}

void Display::restoreDisplayMode() {
  host_.displayModeRestored();
}

std::unique_ptr<Surface> Display::createSurface(int width, int height, PixelFormat format) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  const uint64_t bytes =
      uint64_t{static_cast<uint32_t>(Surface::PitchFor(width, format, host_.pitchPadding()))} *
      static_cast<uint64_t>(height);
  settle();  // the run tables found by the copies count
  // Written as a subtraction so that nothing overflows with the default budget of UINT64_MAX; the
  // first test keeps the difference from wrapping. With a budget of 1000, 800 in use and 300 asked
  // for, 800 > 700 gives null.
  if (bytes > memoryBudget_ || *memoryInUse_ > memoryBudget_ - bytes) return nullptr;
  try {
    return std::make_unique<Surface>(width, height, format, host_.pitchPadding(), lossEpoch_,
                                     memoryInUse_, waiting_);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The primary has no pixels of its own here, just a flag and the loss count it was made at.
// Calling this again also clears a loss.
bool Display::createPrimary() {
  primary_ = true;
  primaryEpoch_ = *lossEpoch_;
  return true;
}

bool Display::primaryLost() const {
  return primary_ && primaryEpoch_ != *lossEpoch_;
}

SurfaceResult Display::restorePrimary() {
  if (!primary_) return SurfaceResult::Refused;
  primaryEpoch_ = *lossEpoch_;
  return SurfaceResult::Ok;
}

// Lost is reported before Busy, and Busy before bad rectangles, as in the blits. The screen
// rectangle need only be non-empty; it is not checked against the screen's size.
SurfaceResult Display::presentToPrimary(const Surface& source, const Rect& sourceRect,
                                        const Rect& screenRect) {
  if (!primary_) return SurfaceResult::Refused;
  // Copies still waiting into the source would otherwise be absent from the picture shown.
  settle();
  if (primaryLost() || source.lost()) return SurfaceResult::Lost;
  if (source.locked() || source.dcOut()) return SurfaceResult::Busy;
  Rect s = sourceRect;
  if (s.empty() || s.left < 0 || s.top < 0 || s.right > source.width() ||
      s.bottom > source.height() || screenRect.empty())
    return SurfaceResult::Refused;
  host_.present(source, s, screenRect);
  return SurfaceResult::Ok;
}

bool Display::waitVerticalBlank() {
  return host_.waitVerticalBlank();
}

}  // namespace plat
