// State of the 2-D drawing layer: the display device, the primary and back surfaces,
// the surface table, the screen's pixel format and the shared clip rectangle.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace orvel {

constexpr int kSurfaceCount = 1024;
constexpr int kFirstObjectSurface = 4;  // records 0..3 are the internal surfaces
constexpr size_t kObjectNameLimit = 30;

// SurfaceKind: the kind argument of the image loaders.
enum SurfaceKind : int32_t { SystemMemorySurface = 1, PlainSurface = 2, TextureSurface = 3 };

struct SurfaceRecord {
  std::unique_ptr<plat::Surface> surface;
  std::string objectName;  // code page 932; empty = free; "*" = blank object
  int32_t fromPack = 0;
  int32_t reloadKind = PlainSurface;
  int32_t colorKey = 0;  // 0x00BBGGRR, or -1 = the top-left pixel
  uint16_t surfaceWidth = 0, surfaceHeight = 0;
};

namespace elDraw {

// A colour 0x00BBGGRR with each channel byte scaled to the screen channel's range, and
// the pixel those channels make.
struct ScreenColour {
  uint32_t red, green, blue;
  uint32_t pixel;
};

// The screen's channels: the range and place of each.
struct ChannelLayout {
  uint32_t redMax = 0, greenMax = 0, blueMax = 0;
  uint16_t redShift = 0, greenShift = 0, blueShift = 0;

  ScreenColour colour(int32_t colour) const {
    const uint32_t c = static_cast<uint32_t>(colour);
    ScreenColour s{scale(c & 0xFF, redMax), scale((c >> 8) & 0xFF, greenMax),
                   scale((c >> 16) & 0xFF, blueMax), 0};
    s.pixel = (s.red << redShift) | (s.green << greenShift) | (s.blue << blueShift);
    return s;
  }
  bool operator==(const ChannelLayout&) const = default;

 private:
  static uint32_t scale(uint32_t value8, uint32_t max) { return (value8 * (max + 1)) >> 8; }
};

}  // namespace elDraw

struct DrawState {
  std::unique_ptr<plat::Display> directDraw;
  bool primarySurface = false;
  std::unique_ptr<plat::Surface> backBufferStore;  // the screen-sized back buffer
  plat::Surface* backBuffer = nullptr;             // the current render target
  bool clipper = false;

  std::array<SurfaceRecord, kSurfaceCount> surfaces;
  std::array<int32_t, kSurfaceCount> surfaceImageWidths{};
  std::array<int32_t, kSurfaceCount> surfaceImageHeights{};
  int32_t loadColorKey = 0;

  int32_t screenWidth = 0, screenHeight = 0;
  plat::Rect presentSrcRect, presentDestRect;
  int32_t displayBitDepth = 16;
  int32_t alternateDepth1 = 0, alternateDepth2 = 0;
  int32_t hardware3DDriver = 0;
  int32_t hardwareStretch = 0;

  // The screen's pixel format.
  elDraw::ChannelLayout channels;
  uint16_t packRedShift = 0, packGreenShift = 0, packBlueShift = 0;
  uint32_t halfColorMask16 = 0, halfColorMask32 = 0;
  uint32_t fillColor = 0;

  std::array<int32_t, 450> sineTable360{};

  // Shared by all software drawing; right and bottom exclusive.
  int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;

  // The lock of the render target: valid between a lock and the caller's unlock, and only
  // while lockSurface is still the render target and locked.
  plat::Surface* lockSurface = nullptr;
  int32_t lockPitchPixels = 0;
  plat::Pixel16* lockPixels16 = nullptr;
  plat::Pixel32* lockPixels32 = nullptr;
  int32_t lockWidth = 0, lockHeight = 0;

  std::string packFileName;  // the pack file; empty: none

  int32_t scratchSurface = 0;     // surface index
  int32_t systemFontSurface = 0;  // surface index
};

// The record at index, or null when the index names no record of the table.
inline const SurfaceRecord* SurfaceAt(const DrawState& d, int64_t index) {
  // One unsigned comparison: a negative index wraps above the table size.
  if (static_cast<uint64_t>(index) >= d.surfaces.size()) return nullptr;
  return &d.surfaces[static_cast<size_t>(index)];
}
inline SurfaceRecord* SurfaceAt(DrawState& d, int64_t index) {
  return const_cast<SurfaceRecord*>(SurfaceAt(std::as_const(d), index));
}
// The surface of the record at index; null when there is no such record or it holds none.
inline plat::Surface* SurfaceOf(DrawState& d, int64_t index) {
  SurfaceRecord* r = SurfaceAt(d, index);
  return r ? r->surface.get() : nullptr;
}

}  // namespace orvel
