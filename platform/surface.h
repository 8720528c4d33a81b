// Surfaces and the display device that owns them: the pixel memory every blit, lock
// and fill works on. Surfaces exist in the screen formats and the texture formats only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/keyed_copy.h"
#include "platform/waiting_copies.h"

namespace plat {

class Host;

enum class PixelFormat : uint8_t { Rgb565, Xrgb8888, Argb1555, Argb4444, Argb8888 };

struct FormatMasks {
  int bits;
  uint32_t red, green, blue, alpha;
};

constexpr FormatMasks MasksOf(PixelFormat f) {
  switch (f) {
    case PixelFormat::Rgb565:
      return {16, 0xF800, 0x07E0, 0x001F, 0};
    case PixelFormat::Xrgb8888:
      return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    case PixelFormat::Argb1555:
      return {16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    case PixelFormat::Argb4444:
      return {16, 0x0F00, 0x00F0, 0x000F, 0xF000};
    case PixelFormat::Argb8888:
      return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
  }
  return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0};
}
constexpr int BytesPerPixel(PixelFormat f) {
  return MasksOf(f).bits / 8;
}

// Pixel memory seen as pixels: these types may alias the bytes of a surface.
typedef uint16_t Pixel16 __attribute__((may_alias));
typedef uint32_t Pixel32 __attribute__((may_alias));
// The one of them that holds a pixel of type T.
template <class T>
struct AliasingPixel;
template <>
struct AliasingPixel<uint16_t> {
  using type = Pixel16;
};
template <>
struct AliasingPixel<uint32_t> {
  using type = Pixel32;
};

// The one conversion of a colour 0x00BBGGRR into a format: each 8-bit channel keeps its
// upper bits; alpha bits are 0.
uint32_t PixelFromColor(PixelFormat f, uint32_t colour);
// A pixel read back as 0x00BBGGRR: each channel's bits are repeated downwards to fill 8
// bits, so PixelFromColor(f, ColorFromPixel(f, p)) gives p again (alpha aside).
uint32_t ColorFromPixel(PixelFormat f, uint32_t pixel);
// One masked channel of a pixel widened (or narrowed) to 8 bits that way.
uint32_t WidenChannel(uint32_t pixel, uint32_t mask);

// Source coordinate of destination coordinate d when srcLength units are stretched over
// dstLength units: the source unit under the centre of the destination unit,
// floor((d + 1/2) * srcLength / dstLength).
inline int64_t StretchSource(int64_t d, int64_t srcLength, int64_t dstLength) {
  return ((2 * d + 1) * srcLength) / (2 * dstLength);
}

enum class SurfaceResult : uint8_t {
  Ok,
  Lost,     // the surface lost its memory; restore it
  Refused,  // bad arguments (rectangles), or the call is not allowed in this state
  Busy,     // locked, or its device context is out
};

// The code a failed surface call reports (shown in the loaders' messages).
uint32_t ResultCode(SurfaceResult r);

// Memory on cache-line boundaries, for the rows of surfaces.
template <class T>
struct CacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{64};
  CacheLineAllocator() = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, size_t) { ::operator delete(p, kAlignment); }
  bool operator==(const CacheLineAllocator&) const { return true; }
};

class Surface {
 public:
  // memoryInUse: the count of bytes of the display that made it, which holds this
  // surface's pixels and run table while it lives. waiting: the copies of that display
  // kept back (see WaitingCopies); without it every copy is made at once.
  Surface(int width, int height, PixelFormat format, int pitchPadding,
          std::shared_ptr<const uint64_t> lossEpoch, std::shared_ptr<uint64_t> memoryInUse,
          std::shared_ptr<WaitingCopies> waiting = nullptr);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Bytes per row of a surface: the pixels and the padding, rounded up to 4.
  static int PitchFor(int width, PixelFormat format, int pitchPadding);

  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return pitch_; }
  PixelFormat format() const { return format_; }
  Rect bounds() const { return Rect{0, 0, width_, height_}; }

  bool lost() const { return *lossEpoch_ != epoch_; }
  // Makes a lost surface usable again, its pixels all 0.
  SurfaceResult restore();

  // Lock and device-context access exclude each other; neither blocks.
  SurfaceResult lock(uint8_t** bits, int* pitch);
  SurfaceResult unlock();
  bool locked() const { return locked_; }
  SurfaceResult getDC();
  SurfaceResult releaseDC();
  bool dcOut() const { return dcOut_; }

  // Colour fill of a rectangle (the whole surface when null); refused whole when the
  // rectangle is empty, inverted or reaches outside the surface.
  SurfaceResult fill(const Rect* rect, uint32_t pixel);

  // Copies a rectangle of source to (x, y), skipping source pixels equal to the source's
  // colour key when keyed. Refused whole when either rectangle is empty, inverted or
  // outside its surface, or the formats differ; a copy within one surface behaves as if
  // through a temporary. The copy itself may wait (see WaitingCopies); every other member
  // that reads or writes pixels or their runs makes the copies waiting first.
  //
  // A surface drawn keyed again with the same pixels keeps the opaque runs of its rows for
  // its key, and later keyed copies from it copy those runs (copies narrow enough that
  // comparing costs less compare); any write to its pixels (a lock, a device context, a
  // fill, a blit into it, a restore, a direct write) forgets them.
  SurfaceResult bltFast(int x, int y, Surface& source, const Rect& sourceRect, bool keyed);
  // Stretches a rectangle of source over a rectangle of this surface (nearest pixel, see
  // StretchSource), no colour key; refused as bltFast.
  SurfaceResult blt(const Rect& destRect, Surface& source, const Rect& sourceRect);

  // Pixels as colours 0x00BBGGRR, through the device context (getDC first): false, or
  // 0xFFFFFFFF, when the context is not out or the point lies outside. Writing a colour
  // leaves the pixel's alpha bits as they are.
  bool setPixelColor(int x, int y, uint32_t colour);
  uint32_t pixelColor(int x, int y) const;

  void setColorKey(uint32_t pixel) {
    settle();
    colorKey_ = pixel;
  }
  void clearColorKey() {
    settle();
    colorKey_.reset();
  }
  std::optional<uint32_t> colorKey() const { return colorKey_; }

  // Direct pixel access for the platform itself (presentation, captures) and for code
  // that holds the lock. The writable forms count as writes.
  uint8_t* row(int y) {
    settle();
    pixelsChanged();
    return rowAt(y);
  }
  const uint8_t* row(int y) const {
    settle();
    return rowAt(y);
  }
  uint32_t pixelAt(int x, int y) const;
  void setPixelAt(int x, int y, uint32_t pixel);

  // The opaque runs kept for keyed copies from this surface (see bltFast).
  const KeyedRuns& keyedRuns() const {
    settle();
    return keyedRuns_;
  }

  // Makes the copies waiting on this surface's display, if any.
  void settle() const {
    if (waiting_) waiting_->settle();
  }

 private:
  friend struct WaitingCopies;  // makes the copies
  uint8_t* rowAt(int y) { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
  const uint8_t* rowAt(int y) const { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
  // The copy of bltFast, its arguments checked.
  void copy(int x, int y, Surface& source, const Rect& sourceRect, bool keyed);
  // Waiting copies in a row from one other surface into this one, alike keyed or not.
  void copyFrom(Surface& source, bool keyed, const WaitingCopy* first, const WaitingCopy* end);
  void pixelsChanged() {
    keyedRuns_.clear();
    keyedCopies_ = 0;
  }
  // The runs of the rows a keyed copy of the rectangle from this surface reads, once
  // the surface has been drawn keyed before with the same pixels; null before that.
  const KeyedRuns* runsForCopy(const Rect& sourceRect, uint32_t key);

  int width_, height_, pitch_;
  PixelFormat format_;
  std::vector<uint8_t, CacheLineAllocator<uint8_t>> pixels_;  // rows on cache lines
  std::shared_ptr<const uint64_t> lossEpoch_;
  std::shared_ptr<uint64_t> memoryInUse_;
  std::shared_ptr<WaitingCopies> waiting_;
  uint64_t epoch_;
  bool locked_ = false;
  bool dcOut_ = false;
  std::optional<uint32_t> colorKey_;
  KeyedRuns keyedRuns_;
  uint32_t keyedCopies_ = 0;  // keyed copies from this surface since its pixels changed
  size_t runsCounted_ = 0;    // bytes of keyedRuns_ counted in memoryInUse_
};

// The screen device: cooperative level, display mode, the primary surface that stands
// for the visible screen, and the factory of every other surface, which it keeps within
// a budget of pixel memory.
class Display {
 public:
  explicit Display(Host& host, uint64_t memoryBudget = UINT64_MAX);

  SurfaceResult setCooperativeLevel(bool exclusive);
  bool exclusive() const { return exclusive_; }
  // refresh 0 asks for the default rate.
  SurfaceResult setDisplayMode(int width, int height, int depth, int refresh);
  void restoreDisplayMode();

  // Null for a size outside 1..16384 a side, past the memory budget, or when the memory
  // cannot be had.
  std::unique_ptr<Surface> createSurface(int width, int height, PixelFormat format);
  // Bytes of the surfaces alive: their pixels and the run tables of their keyed copies.
  uint64_t memoryInUse() const {
    settle();
    return *memoryInUse_;
  }
  bool createPrimary();
  bool primaryLost() const;
  SurfaceResult restorePrimary();

  // Shows the source rectangle of a surface at a rectangle of the screen (screen
  // coordinates: the window's client origin plus client pixels).
  SurfaceResult presentToPrimary(const Surface& source, const Rect& sourceRect,
                                 const Rect& screenRect);
  // Succeeds after the start of the next vertical blank.
  bool waitVerticalBlank();

  // Every surface created so far reports itself lost until restored (a test hook and
  // what a display switch does).
  void loseAllSurfaces() { ++*lossEpoch_; }

  // Stretching blits (Surface::blt) are supported.
  bool stretchCapable() const { return true; }

 private:
  // Makes the copies waiting between this display's surfaces.
  void settle() const { waiting_->settle(); }

  Host& host_;
  std::shared_ptr<uint64_t> lossEpoch_ = std::make_shared<uint64_t>(0);
  std::shared_ptr<uint64_t> memoryInUse_ = std::make_shared<uint64_t>(0);
  std::shared_ptr<WaitingCopies> waiting_ = std::make_shared<WaitingCopies>();
  uint64_t memoryBudget_;
  uint64_t primaryEpoch_ = 0;
  bool primary_ = false;
  bool exclusive_ = false;
};

}  // namespace plat
