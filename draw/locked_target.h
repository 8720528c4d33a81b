// The locked render target seen through the clip rectangle, for code that writes many
// pixels: the pixel pointer, pitch, clip rectangle (kept within the surface) and the
// screen's channel ranges are read once, and each pixel is written inline.
#pragma once
#include <algorithm>
#include <cstdint>

#include "draw/blit_geometry.h"
#include "engine/draw_state.h"

namespace orvel::elDraw {

template <int Bits>
struct LockedPixels;
template <>
struct LockedPixels<16> {
  using Pixel = plat::Pixel16;
  static Pixel* of(const DrawState& d) { return d.lockPixels16; }
  static Pixel*& of(DrawState& d) { return d.lockPixels16; }
};
template <>
struct LockedPixels<32> {
  using Pixel = plat::Pixel32;
  static Pixel* of(const DrawState& d) { return d.lockPixels32; }
  static Pixel*& of(DrawState& d) { return d.lockPixels32; }
};

// A colour 0x00BBGGRR with each channel byte scaled to the screen channel's range, and
// the pixel those channels make.
struct ScreenColour {
  uint32_t red, green, blue;
  uint32_t pixel;
};

// Unless the render target is locked (a lock of the render target still in force),
// nothing is open and no point lies inside.
template <int Bits>
class LockedTarget {
 public:
  using Pixel = typename LockedPixels<Bits>::Pixel;

  explicit LockedTarget(const DrawState& d)
      : redMax_(d.redMax),
        greenMax_(d.greenMax),
        blueMax_(d.blueMax),
        redShift_(d.redShift),
        greenShift_(d.greenShift),
        blueShift_(d.blueShift) {
    if (!d.lockSurface || d.lockSurface != d.backBuffer || !d.backBuffer->locked()) return;
    pixels_ = LockedPixels<Bits>::of(d);
    pitch_ = d.lockPitchPixels;
    width_ = d.lockWidth;
    height_ = d.lockHeight;
    clip_ = ClipWithin(d, d.lockWidth, d.lockHeight).narrow();  // within the surface
  }

  bool open() const { return pixels_ != nullptr; }
  WideRect clip() const { return {clip_.left, clip_.top, clip_.right, clip_.bottom}; }
  bool inside(int64_t x, int64_t y) const {
    return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom;
  }
  Pixel& at(int64_t x, int64_t y) const { return pixels_[y * int64_t{pitch_} + x]; }

  ScreenColour colour(int32_t colour) const {
    const uint32_t c = static_cast<uint32_t>(colour);
    ScreenColour s{scale(c & 0xFF, redMax_), scale((c >> 8) & 0xFF, greenMax_),
                   scale((c >> 16) & 0xFF, blueMax_), 0};
    s.pixel = (s.red << redShift_) | (s.green << greenShift_) | (s.blue << blueShift_);
    return s;
  }
  // The pixel value plus the colour, channel by channel, clamped.
  uint32_t sum(uint32_t p, const ScreenColour& c) const {
    return channelSum(p, c.red, redMax_, redShift_) |
           channelSum(p, c.green, greenMax_, greenShift_) |
           channelSum(p, c.blue, blueMax_, blueShift_);
  }
  // The pixel at (x, y) plus the colour; outside the surface the pixel counts as 0.
  uint32_t add(int64_t x, int64_t y, int32_t colour) const {
    const bool onSurface = x >= 0 && y >= 0 && x < width_ && y < height_;
    return sum(onSurface ? static_cast<uint32_t>(at(x, y)) : 0, this->colour(colour));
  }

  // The writes of one pixel, true when written; a point outside the clip rectangle is
  // left alone. The clip rectangle lies within the surface, so the pixels read need no
  // test of their own.
  bool put(int64_t x, int64_t y, const ScreenColour& c) const {
    if (!inside(x, y)) return false;
    at(x, y) = static_cast<Pixel>(c.pixel);
    return true;
  }
  bool putAdd(int64_t x, int64_t y, const ScreenColour& c) const {
    if (!inside(x, y)) return false;
    Pixel& p = at(x, y);
    p = static_cast<Pixel>(sum(p, c));
    return true;
  }
  // The left neighbour plus the colour, written at (x, y); both must be inside.
  bool putAddFromLeft(int64_t x, int64_t y, const ScreenColour& c) const {
    if (!inside(x, y) || !inside(x - 1, y)) return false;
    at(x, y) = static_cast<Pixel>(sum(at(x - 1, y), c));
    return true;
  }

 private:
  static uint32_t scale(uint32_t value8, uint32_t max) { return (value8 * (max + 1)) >> 8; }
  static uint32_t channelSum(uint32_t p, uint32_t value, uint32_t max, uint16_t shift) {
    return std::min(((p >> shift) & max) + value, max) << shift;
  }

  Pixel* pixels_ = nullptr;
  // Kept small (int32 values, as in the draw state) since the styles copy it per particle.
  int32_t pitch_ = 0, width_ = 0, height_ = 0;
  plat::Rect clip_{};  // empty unless open
  uint32_t redMax_, greenMax_, blueMax_;
  uint16_t redShift_, greenShift_, blueShift_;
};

}  // namespace orvel::elDraw
