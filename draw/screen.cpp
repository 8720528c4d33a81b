/*
 * Sets up the display for drawing and takes it down again. Screen settles the screen, client and
 * clip sizes in the shared application and drawing state, then opens the display, fixes the colour
 * depth and creates the back buffer and the internal surfaces. The pixel-format values are read
 * from the finished back buffer, so that step has to follow its creation. The presentation
 * rectangles come last, because choosing a display mode can enlarge the client size. Shutdown
 * releases the same state, with the display itself going last.
 */
#include "draw/screen.h"

#include <bit>
#include <cmath>
#include <iterator>
#include <numbers>
#include <span>

#include "engine/engine.h"
#include "engine/system_services.h"

namespace orvel {
namespace {

// The name goes into the surface record; the failure text is shown when that surface cannot be
// created.
struct InternalSurface {
  const char* name;
  const char* failure;
};
// The position in this array is the record index, so reordering the entries changes which record
// each surface gets.
constexpr InternalSurface kInternalSurfaces[kFirstObjectSurface] = {
    {"内部用１", "Bufferスプライトが生成できません"},
    {"内部用２", "Screenスプライトが生成できません"},
    {"内部用３", "Fontスプライトが生成できません"},
    {"内部用４", "Fontバッファスプライトが生成できません"},
};

// Screen returns this result directly, so its promise of 0 after a failure rests on what
// ShowWarning returns.
int Fail(Engine& engine, const char* text) {
  return ShowWarning(engine, "elDraw::Screen", Sjis(text));
}

// The display-mode chain of exclusive mode; false when every attempt was refused.
bool ChooseDisplayMode(Engine& engine, int width, int height) {
  DrawState& d = engine.draw;
  AppState& a = engine.app;
  plat::Display& dd = *d.directDraw;
  auto set = [&](int w, int h, int depth, int refresh) {
    return dd.setDisplayMode(w, h, depth, refresh) == plat::SurfaceResult::Ok;
  };
  // Kept because the attempts below overwrite displayBitDepth; on success that field holds the
  // depth that was accepted.
  const int firstDepth = d.displayBitDepth;
  if (set(width, height, d.displayBitDepth, 60)) return true;
  if (set(width, height, d.displayBitDepth, 0)) return true;
  // The second alternate is tried only when the first one is set; 0 means there is none.
  if (d.alternateDepth1 != 0) {
    d.displayBitDepth = d.alternateDepth1;
    if (set(width, height, d.displayBitDepth, 0)) return true;
    if (d.alternateDepth2 != 0) {
      d.displayBitDepth = d.alternateDepth2;
      if (set(width, height, d.displayBitDepth, 0)) return true;
    }
  }
  // The larger modes below are tried at the original depth, which is also what remains if they all
  // fail.
  d.displayBitDepth = firstDepth;
  // Only the client size grows here. The screen stays 320x240, so presenting doubles it to
  // 640x480.
  if (width == 320 && height == 240 && set(640, 480, firstDepth, 60)) {
    a.clientWidth = 640;
    a.clientHeight = 480;
    return true;
  }
  // Both sizes divide 1024x768 evenly: 512x384 is shown at twice its size, 256x192 at four times.
  if (((width == 512 && height == 384) || (width == 256 && height == 192)) &&
      set(1024, 768, firstDepth, 60)) {
    a.clientWidth = 1024;
    a.clientHeight = 768;
    return true;
  }
  // Small screens are doubled inside 800x600: 400x300 fills it, and 320x240 becomes 640x480 if the
  // earlier attempt was refused. A 640x480 screen keeps its client size.
  if (width <= 800 && height <= 600 && set(800, 600, firstDepth, 60)) {
    if (width <= 400 && height <= 300) {
      a.clientWidth = width * 2;
      a.clientHeight = height * 2;
    }
    return true;
  }
  return false;
}

}  // namespace

void ReadPixelFormat(DrawState& d, const plat::FormatMasks& m) {
  // For a red mask of 0xF800 the shift is 11 and the maximum 31. An absent channel gets 0 for
  // both, since countr_zero would return 32 and shifting by that is undefined.
  auto channel = [](uint32_t mask, uint32_t& max, uint16_t& shift) {
    shift = mask ? static_cast<uint16_t>(std::countr_zero(mask)) : 0;
    max = mask ? mask >> shift : 0;
  };
  channel(m.red, d.channels.redMax, d.channels.redShift);
  channel(m.green, d.channels.greenMax, d.channels.greenShift);
  channel(m.blue, d.channels.blueMax, d.channels.blueShift);
  // A six-bit channel gets one extra shift, so that a five-bit value lands in its top five bits.
  // Green in 5-6-5 has shift 5 and pack shift 6.
  d.packRedShift = static_cast<uint16_t>(d.channels.redShift + (d.channels.redMax == 63 ? 1 : 0));
  d.packGreenShift =
      static_cast<uint16_t>(d.channels.greenShift + (d.channels.greenMax == 63 ? 1 : 0));
  d.packBlueShift =
      static_cast<uint16_t>(d.channels.blueShift + (d.channels.blueMax == 63 ? 1 : 0));
  // Halves of the maxima in place: 0x7BEF for 5-6-5. Applied to a pixel shifted right by one, it
  // drops the bits that crossed into a neighbouring channel.
  d.halfColorMask16 = ((d.channels.redMax >> 1) << d.channels.redShift) |
                      ((d.channels.greenMax >> 1) << d.channels.greenShift) |
                      ((d.channels.blueMax >> 1) << d.channels.blueShift);
  // The mask repeated for two 16-bit pixels at once, 0x7BEF7BEF for 5-6-5.
  d.halfColorMask32 = d.halfColorMask16 | (d.halfColorMask16 << 16);
  // Every channel at its maximum, which is white: 0xFFFF for 5-6-5.
  d.fillColor = (d.channels.redMax << d.channels.redShift) |
                (d.channels.greenMax << d.channels.greenShift) |
                (d.channels.blueMax << d.channels.blueShift);
}

void BuildSineTable360(DrawState& d) {
  // The 90 entries past a full turn let entry i + 90 serve as the cosine of i for 0..359 without
  // wrapping. Truncation is towards zero: entry 45 is 254 and entry 315 is -254.
  for (int i = 0; i < 450; ++i)
    d.sineTable360[static_cast<size_t>(i)] =
        plat::TruncToInt32(std::sin(i * std::numbers::pi / 180.0) * 360.0);
}

namespace elDraw {

int Screen(Engine& engine, int width, int height, int memoryType) {
  (void)memoryType;  // all our surfaces live in system memory
  AppState& a = engine.app;
  DrawState& d = engine.draw;

  // The screen size (-1: the start size), the client size and the clip rectangle.
  if (width == -1) {
    // A width of -1 replaces both values, whatever height was passed.
    width = a.startScreenWidth;
    height = a.startScreenHeight;
  }
  d.screenWidth = width;
  d.screenHeight = height;
  // This default must precede the mode choice, which may overwrite the client size.
  if (a.clientWidth == 0 && a.clientHeight == 0) {
    a.clientWidth = width;
    a.clientHeight = height;
  }
  d.clipLeft = 0;
  d.clipTop = 0;
  d.clipRight = width;
  d.clipBottom = height;

  // No display driver here offers 3-D acceleration.
  d.hardware3DDriver = 0;

  // The display device and its cooperative level.
  d.directDraw = std::make_unique<plat::Display>(engine.host, engine.budget.surfaceBytes);
  if (d.directDraw->setCooperativeLevel(a.exclusiveMode != 0) != plat::SurfaceResult::Ok)
    return Fail(engine, "フルスクリーン化できません");

  // Exclusive mode sets a display mode; a window takes the desktop's depth.
  if (a.exclusiveMode) {
    if (!ChooseDisplayMode(engine, width, height)) return Fail(engine, "解像度が変更できません");
  } else {
    d.displayBitDepth = GetDesktopBitDepth(engine);
  }

  // The primary surface, the back buffer, and the clipper of a window.
  if (!d.directDraw->createPrimary()) return Fail(engine, "表画面が生成できません");
  d.primarySurface = true;
  // The surface format follows colorDepth32, not the display depth found above.
  const plat::PixelFormat format =
      a.colorDepth32 ? plat::PixelFormat::Xrgb8888 : plat::PixelFormat::Rgb565;
  d.backBufferStore = d.directDraw->createSurface(width, height, format);
  if (!d.backBufferStore) return Fail(engine, "裏画面が生成できません");
  d.backBuffer = d.backBufferStore.get();
  d.clipper = !a.exclusiveMode;

  // The internal surfaces, of the screen's size.
  for (size_t i = 0; i < std::size(kInternalSurfaces); ++i) {
    SurfaceRecord& r = d.surfaces[i];
    r.surface = d.directDraw->createSurface(width, height, format);
    if (!r.surface) return Fail(engine, kInternalSurfaces[i].failure);
    // Pixel value 0 is black in both formats, so it matches the colour 0 recorded below without
    // conversion.
    r.surface->setColorKey(0);
    r.objectName = Sjis(kInternalSurfaces[i].name);
    r.fromPack = 0;
    r.colorKey = 0;
    r.reloadKind = PlainSurface;
    r.surfaceWidth = static_cast<uint16_t>(width);
    r.surfaceHeight = static_cast<uint16_t>(height);
  }

  // Whether the device stretches, the screen's pixel format and the degree sines.
  d.hardwareStretch = d.directDraw->stretchCapable() ? 1 : 0;
  ReadPixelFormat(d, plat::MasksOf(d.backBuffer->format()));
  BuildSineTable360(d);

  // Every object record empty.
  for (SurfaceRecord& r : std::span(d.surfaces).subspan(kFirstObjectSurface)) r = SurfaceRecord{};

  // The rectangles the back buffer is presented from and to.
  d.presentSrcRect = {0, 0, width, height};
  // Differs in size from the source when the client was enlarged: a 320x240 source can go to a
  // 640x480 destination.
  d.presentDestRect = {a.windowX, a.windowY, a.windowX + a.clientWidth, a.windowY + a.clientHeight};
  return 1;
}

void Shutdown(Engine& engine) {
  DrawState& d = engine.draw;
  AppState& a = engine.app;
  if (d.directDraw) {
    // Surfaces are released before the display that created them.
    for (SurfaceRecord& r : d.surfaces)
      if (r.surface) r = SurfaceRecord{};
    d.clipper = false;
    d.primarySurface = false;
    // This pointer refers to the surface owned by backBufferStore, so it is cleared before the
    // store is.
    d.backBuffer = nullptr;
    d.backBufferStore.reset();
    // Needs the display object, so it runs before the reset below.
    if (a.exclusiveMode) d.directDraw->restoreDisplayMode();
    d.directDraw.reset();
  }
  // Outside the check above, so it also happens when no display was created.
  if (a.exclusiveMode || a.borderlessDesktopWindow) engine.host.minimizeWindow();
}

}  // namespace elDraw
}  // namespace orvel
