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

// Unless the render target is locked (a lock of the render target still in force),
// nothing is open and no point lies inside.
template <int Bits>
class LockedTarget {
 public:
  using Pixel = typename LockedPixels<Bits>::Pixel;

  explicit LockedTarget(const DrawState& d) : channels_(d.channels) {
    if (!d.lockSurface || d.lockSurface != d.backBuffer || !d.backBuffer->locked()) return;
    pixels_ = LockedPixels<Bits>::of(d);
    pitch_ = d.lockPitchPixels;
    width_ = d.lockWidth;
    height_ = d.lockHeight;
    clip_ = ClipWithin(d, d.lockWidth, d.lockHeight).narrow();  // within the surface
    clipWidth_ = static_cast<uint32_t>(std::max(clip_.right - clip_.left, 0));
    clipHeight_ = static_cast<uint32_t>(std::max(clip_.bottom - clip_.top, 0));
  }

  bool open() const { return pixels_ != nullptr; }
  WideRect clip() const { return {clip_.left, clip_.top, clip_.right, clip_.bottom}; }
  // One unsigned comparison an axis: a point left of or above the clip wraps far past it.
  bool inside(int64_t x, int64_t y) const {
    return static_cast<uint64_t>(x) - static_cast<uint64_t>(clip_.left) < clipWidth_ &&
           static_cast<uint64_t>(y) - static_cast<uint64_t>(clip_.top) < clipHeight_;
  }
  Pixel& at(int64_t x, int64_t y) const { return pixels_[y * int64_t{pitch_} + x]; }

  ScreenColour colour(int32_t colour) const { return channels_.colour(colour); }
  // The pixel value plus the colour, channel by channel, clamped.
  uint32_t sum(uint32_t p, const ScreenColour& c) const {
    const ChannelLayout& l = channels_;
    return channelSum(p, c.red, l.redMax, l.redShift) |
           channelSum(p, c.green, l.greenMax, l.greenShift) |
           channelSum(p, c.blue, l.blueMax, l.blueShift);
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
  static uint32_t channelSum(uint32_t p, uint32_t value, uint32_t max, uint16_t shift) {
    return std::min(((p >> shift) & max) + value, max) << shift;
  }

  Pixel* pixels_ = nullptr;
  // Kept small (int32 values, as in the draw state) since the styles copy it per particle.
  int32_t pitch_ = 0, width_ = 0, height_ = 0;
  plat::Rect clip_{};  // empty unless open
  uint32_t clipWidth_ = 0, clipHeight_ = 0;
  ChannelLayout channels_;
};

}  // namespace orvel::elDraw
