#include "platform/surface.h"

#include <cstring>

#include "platform/host.h"

namespace plat {

FormatMasks MasksOf(PixelFormat f) {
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

Surface::Surface(int width, int height, PixelFormat format, int pitchPadding,
                 std::shared_ptr<const uint64_t> lossEpoch)
    : width_(width),
      height_(height),
      format_(format),
      lossEpoch_(std::move(lossEpoch)),
      epoch_(*lossEpoch_) {
  int raw = width * BytesPerPixel(format) + pitchPadding;
  pitch_ = (raw + 3) & ~3;
  pixels_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 0);
}

SurfaceResult Surface::restore() {
  if (locked_ || dcOut_) return SurfaceResult::Busy;
  epoch_ = *lossEpoch_;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::lock(uint8_t** bits, int* pitch) {
  if (lost()) return SurfaceResult::Lost;
  if (locked_ || dcOut_) return SurfaceResult::Busy;
  locked_ = true;
  *bits = pixels_.data();
  *pitch = pitch_;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::unlock() {
  if (!locked_) return SurfaceResult::Refused;
  locked_ = false;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::getDC() {
  if (lost()) return SurfaceResult::Lost;
  if (locked_ || dcOut_) return SurfaceResult::Busy;
  dcOut_ = true;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::releaseDC() {
  if (!dcOut_) return SurfaceResult::Refused;
  dcOut_ = false;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::fill(const Rect* rect, uint32_t pixel) {
  if (lost()) return SurfaceResult::Lost;
  if (locked_ || dcOut_) return SurfaceResult::Busy;
  Rect r = rect ? *rect : bounds();
  if (r.empty() || r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_)
    return SurfaceResult::Refused;
  const int bpp = BytesPerPixel(format_);
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* p = row(y) + static_cast<size_t>(r.left) * bpp;
    if (bpp == 2) {
      uint16_t v = static_cast<uint16_t>(pixel);
      for (int x = r.left; x < r.right; ++x, p += 2) std::memcpy(p, &v, 2);
    } else {
      for (int x = r.left; x < r.right; ++x, p += 4) std::memcpy(p, &pixel, 4);
    }
  }
  return SurfaceResult::Ok;
}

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

void Surface::setPixelAt(int x, int y, uint32_t pixel) {
  uint8_t* p = row(y) + static_cast<size_t>(x) * BytesPerPixel(format_);
  if (BytesPerPixel(format_) == 2) {
    uint16_t v = static_cast<uint16_t>(pixel);
    std::memcpy(p, &v, 2);
  } else {
    std::memcpy(p, &pixel, 4);
  }
}

Display::Display(Host& host) : host_(host) {}

SurfaceResult Display::setCooperativeLevel(bool exclusive) {
  if (!host_.windowExists()) return SurfaceResult::Refused;
  exclusive_ = exclusive;
  return SurfaceResult::Ok;
}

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
  return std::make_unique<Surface>(width, height, format, host_.pitchPadding(), lossEpoch_);
}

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

SurfaceResult Display::presentToPrimary(const Surface& source, const Rect& sourceRect,
                                        const Rect& screenRect) {
  if (!primary_) return SurfaceResult::Refused;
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
