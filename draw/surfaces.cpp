#include "draw/surfaces.h"

#include <string>

#include "app/engine.h"

namespace orvel {

int FindFreeSurfaceRecord(const Engine& engine) {
  for (int i = kFirstObjectSurface; i < kSurfaceCount; ++i)
    if (engine.draw.surfaces[static_cast<size_t>(i)].objectName.empty()) return i;
  return -1;
}

namespace elDraw {
namespace {

plat::PixelFormat ScreenFormat(const Engine& engine) {
  return engine.app.colorDepth32 ? plat::PixelFormat::Xrgb8888 : plat::PixelFormat::Rgb565;
}

std::string CannotLoad(std::string_view name, unsigned code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", code);
  return Sjis("BMPファイルを読み込めません。:") + std::string(name) + ":code:" + hex;
}

}  // namespace

uint32_t ColorToPixel(plat::Surface& surface, int32_t colour) {
  const plat::FormatMasks m = plat::MasksOf(surface.format());
  uint32_t pixel;
  if (colour == -1) {
    uint8_t* bits;
    int pitch;
    if (surface.lock(&bits, &pitch) != plat::SurfaceResult::Ok) return 0xFFFFFFFF;
    pixel = surface.pixelAt(0, 0);
    surface.unlock();
  } else {
    // Each 8-bit channel keeps its upper bits in the channel's width.
    auto channel = [](uint32_t value8, uint32_t mask) -> uint32_t {
      if (!mask) return 0;
      int shift = __builtin_ctz(mask);
      int width = __builtin_popcount(mask);
      return ((value8 >> (8 - width)) << shift) & mask;
    };
    const uint32_t c = static_cast<uint32_t>(colour);
    pixel = channel(c & 0xFF, m.red) | channel((c >> 8) & 0xFF, m.green) |
            channel((c >> 16) & 0xFF, m.blue);
  }
  if (m.bits < 32) pixel &= (1u << m.bits) - 1;
  return pixel;
}

int LoadObject(Engine& engine, std::string_view name, int kind, int* hasAlpha) {
  (void)kind;
  if (hasAlpha) *hasAlpha = 0;
  if (name.size() > kObjectNameLimit)
    return ShowWarning(engine, "elDraw::LoadObject",
                       Sjis("ファイル名またはリソース名が長すぎます。:") + std::string(name));
  int index = FindFreeSurfaceRecord(engine);
  if (index < 0)
    return ShowWarning(engine, "elDraw::LoadObject", Sjis("オブジェクト数が多過ぎます"));
  SurfaceRecord& r = engine.draw.surfaces[static_cast<size_t>(index)];
  r.objectName = std::string(name);
  r.fromPack = 0;
  r.reloadKind = PlainSurface;
  // No image decoder is part of this build yet: no bitmap is found.
  return ShowWarning(engine, "elDraw::LoadObject", CannotLoad(name, 0));
}

int SwapObject(Engine& engine, std::string_view name, int index, int kind) {
  (void)index;
  (void)kind;
  if (name.size() > kObjectNameLimit)
    return ShowWarning(engine, "elDraw::SwapObject",
                       Sjis("ファイル名またはリソース名が長すぎます"));
  return ShowWarning(engine, "elDraw::SwapObject", CannotLoad(name, 0));
}

int SwapPack(Engine& engine, std::string_view name, int index, int kind) {
  return SwapObject(engine, name, index, kind);
}

int CreateObject(Engine& engine, int width, int height, int kind) {
  (void)kind;
  int index = FindFreeSurfaceRecord(engine);
  if (index < 0)
    return ShowWarning(engine, "elDraw::CreateObject", Sjis("オブジェクト数が多過ぎます"));
  DrawState& d = engine.draw;
  SurfaceRecord& r = d.surfaces[static_cast<size_t>(index)];
  r.objectName.assign(1, '*');
  r.fromPack = 0;
  r.reloadKind = PlainSurface;
  if (d.directDraw) r.surface = d.directDraw->createSurface(width, height, ScreenFormat(engine));
  if (!r.surface)
    return ShowWarning(engine, "elDraw::CreateObject", Sjis("スプライトを作成できません"));
  r.surfaceWidth = static_cast<uint16_t>(width);
  r.surfaceHeight = static_cast<uint16_t>(height);
  r.surface->setColorKey(ColorToPixel(*r.surface, d.loadColorKey));
  r.colorKey = d.loadColorKey;
  return index;
}

void ReleaseObject(Engine& engine, int index) {
  if (index < 0 || index >= kSurfaceCount) return;
  SurfaceRecord& r = engine.draw.surfaces[static_cast<size_t>(index)];
  if (!r.surface) return;
  r.surface.reset();
  r.objectName.clear();
  r.colorKey = 0;
  r.surfaceWidth = r.surfaceHeight = 0;
}

void SetObjectColorKey(Engine& engine, int index, int32_t colour) {
  if (index < 0 || index >= kSurfaceCount) return;
  SurfaceRecord& r = engine.draw.surfaces[static_cast<size_t>(index)];
  r.colorKey = colour;
  if (r.surface) r.surface->setColorKey(ColorToPixel(*r.surface, colour));
}

void SetObjectColorKeyFromPixel(Engine& engine, int index) {
  SetObjectColorKey(engine, index, -1);
}

}  // namespace elDraw
}  // namespace orvel
