// Surfaces and the display device that owns them: the pixel memory every blit, lock
// and fill works on. Surfaces exist in the screen formats and the texture formats only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace plat {

class Host;

enum class PixelFormat : uint8_t { Rgb565, Xrgb8888, Argb1555, Argb4444, Argb8888 };

struct FormatMasks {
  int bits;
  uint32_t red, green, blue, alpha;
};

FormatMasks MasksOf(PixelFormat f);
inline int BytesPerPixel(PixelFormat f) {
  return MasksOf(f).bits / 8;
}

enum class SurfaceResult : uint8_t {
  Ok,
  Lost,     // the surface lost its memory; restore it
  Refused,  // bad arguments (rectangles), or the call is not allowed in this state
  Busy,     // locked, or its device context is out
};

class Surface {
 public:
  Surface(int width, int height, PixelFormat format, int pitchPadding,
          std::shared_ptr<const uint64_t> lossEpoch);

  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return pitch_; }
  PixelFormat format() const { return format_; }
  Rect bounds() const { return Rect{0, 0, width_, height_}; }

  bool lost() const { return *lossEpoch_ != epoch_; }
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

  void setColorKey(uint32_t pixel) { colorKey_ = pixel; }
  void clearColorKey() { colorKey_.reset(); }
  std::optional<uint32_t> colorKey() const { return colorKey_; }

  // Direct pixel access for the platform itself (presentation, captures) and for code
  // that holds the lock.
  uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
  const uint8_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
  uint32_t pixelAt(int x, int y) const;
  void setPixelAt(int x, int y, uint32_t pixel);

 private:
  int width_, height_, pitch_;
  PixelFormat format_;
  std::vector<uint8_t> pixels_;
  std::shared_ptr<const uint64_t> lossEpoch_;
  uint64_t epoch_;
  bool locked_ = false;
  bool dcOut_ = false;
  std::optional<uint32_t> colorKey_;
};

// The screen device: cooperative level, display mode, the primary surface that stands
// for the visible screen, and the factory of every other surface.
class Display {
 public:
  explicit Display(Host& host);

  SurfaceResult setCooperativeLevel(bool exclusive);
  bool exclusive() const { return exclusive_; }
  // refresh 0 asks for the default rate.
  SurfaceResult setDisplayMode(int width, int height, int depth, int refresh);
  void restoreDisplayMode();

  std::unique_ptr<Surface> createSurface(int width, int height, PixelFormat format);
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

  bool stretchCapable() const { return true; }

 private:
  Host& host_;
  std::shared_ptr<uint64_t> lossEpoch_ = std::make_shared<uint64_t>(0);
  uint64_t primaryEpoch_ = 0;
  bool primary_ = false;
  bool exclusive_ = false;
};

}  // namespace plat
