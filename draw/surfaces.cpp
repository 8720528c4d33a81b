/*
 * Hands out records of the surface table, creates the surfaces behind them and keeps their colour
 * keys. A record is free when its name is empty, so CreateObject names it first, then creates its
 * surface and finally applies the load colour key; a failed creation clears the record again.
 * Textures take a detour through the device's size rules and may get their own pixel format. A
 * colour key exists twice: as a colour in the record and as a pixel value on the surface, with
 * ColorToPixel converting between them.
 */
#include "draw/surfaces.h"

#include <algorithm>
#include <cstdio>

#include "engine/engine.h"
#include "engine/system_services.h"

namespace orvel {
namespace {

// 100 gives 128, while 0 and 1 give 1. The loop stops at 2^31, as another shift would turn p into
// 0 and never end.
uint32_t RoundUpToPowerOfTwo(uint32_t v) {
  uint32_t p = 1;
  while (p < v && p < (1u << 31)) p <<= 1;
  return p;
}

}  // namespace

// Looks at the name, not the surface, so a named record counts as taken even before it has a
// surface.
int FindFreeSurfaceRecord(const Engine& engine) {
  const auto& surfaces = engine.draw.surfaces;
  for (size_t i = kFirstObjectSurface; i < surfaces.size(); ++i)
    if (surfaces[i].objectName.empty()) return static_cast<int>(i);
  return -1;
}

std::optional<TextureRules> DeviceTextureRules(const Engine& engine) {
  const D3DState& d = engine.d3d;
  // Without a device the caller leaves the requested size unchanged.
  if (!(d.deviceFlags & kDeviceChosen)) return std::nullopt;
  TextureRules rules;
  rules.powerOfTwo = (d.textureCaps & kTexturePowerOfTwo) != 0;
  rules.square = (d.textureCaps & kTextureSquare) != 0;
  rules.minWidth = d.minTextureWidth;
  rules.minHeight = d.minTextureHeight;
  rules.maxWidth = d.maxTextureWidth;
  rules.maxHeight = d.maxTextureHeight;
  return rules;
}

// The order matters: rounding, then the limits, then squaring. With both flags set and limits of 1
// to 256, 100x30 becomes 128x32 and then 128x128.
void ApplyTextureRules(const TextureRules& rules, int& width, int& height) {
  // Sizes below 1 become 1, so a negative value cannot turn into a huge unsigned one.
  uint32_t w = static_cast<uint32_t>(std::max(width, 1));
  uint32_t h = static_cast<uint32_t>(std::max(height, 1));
  if (rules.powerOfTwo) {
    w = RoundUpToPowerOfTwo(w);
    h = RoundUpToPowerOfTwo(h);
  }
  // The upper bound is raised to the minimum if it is smaller, because std::clamp is undefined for
  // reversed bounds.
  w = std::clamp(w, rules.minWidth, std::max(rules.minWidth, rules.maxWidth));
  h = std::clamp(h, rules.minHeight, std::max(rules.minHeight, rules.maxHeight));
  if (rules.square) w = h = std::max(w, h);
  // 2^30 is the largest power of two an int can hold, so the conversion back cannot overflow.
  width = static_cast<int>(std::min<uint32_t>(w, 1u << 30));
  height = static_cast<int>(std::min<uint32_t>(h, 1u << 30));
}

// The caller sets the name, reload kind and colour key; this fills in only the surface and its
// size.
bool CreateRecordSurface(Engine& engine, int index, int width, int height, int kind) {
  DrawState& d = engine.draw;
  SurfaceRecord* r = SurfaceAt(d, index);
  if (!r) return false;
  plat::PixelFormat format =
      engine.app.colorDepth32 ? plat::PixelFormat::Xrgb8888 : plat::PixelFormat::Rgb565;
  if (kind == TextureSurface) {
    if (std::optional<TextureRules> rules = DeviceTextureRules(engine))
      ApplyTextureRules(*rules, width, height);
    // While textures with alpha are loaded, the format chosen for them; otherwise the
    // device's default, the screen's.
    const D3DState& t = engine.d3d;
    // The index is checked before use, and an entry without a format leaves the screen's format in
    // place.
    if (t.loadAsAlphaTexture && t.textureFormatIndex >= 0 &&
        t.textureFormatIndex < t.textureFormatCount)
      if (const auto& chosen = t.textureFormats[static_cast<size_t>(t.textureFormatIndex)].format)
        format = *chosen;
  }
  if (d.directDraw) r->surface = d.directDraw->createSurface(width, height, format);
  if (!r->surface) return false;
  // For textures this is the size after the rules, which can be larger than the image.
  r->surfaceWidth = static_cast<uint16_t>(width);
  r->surfaceHeight = static_cast<uint16_t>(height);
  return true;
}

// Clearing the name is what makes the record available again. fromPack and reloadKind keep their
// values, so whoever reuses the record must set them, as CreateObject does.
void ClearSurfaceRecord(Engine& engine, int index) {
  SurfaceRecord* r = SurfaceAt(engine.draw, index);
  if (!r) return;
  r->surface.reset();
  r->objectName.clear();
  r->colorKey = 0;
  r->surfaceWidth = r->surfaceHeight = 0;
}

// Needs an existing surface, so it comes after creation. The surface receives the converted pixel
// value, the record the unconverted colour.
void ApplyLoadColorKey(Engine& engine, int index) {
  SurfaceRecord* r = SurfaceAt(engine.draw, index);
  if (!r || !r->surface) return;
  elDraw::SetSurfaceColorKey(*r->surface,
                             elDraw::ColorToPixel(*r->surface, engine.draw.loadColorKey));
  r->colorKey = engine.draw.loadColorKey;
}

std::string CannotLoadMessage(std::string_view name, uint32_t code) {
  // A 32-bit code takes at most eight hexadecimal digits, so it fits with its terminator.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", code);
  return Sjis("BMPファイルを読み込めません。:") + std::string(name) + ":code:" + hex;
}

namespace elDraw {

uint32_t ColorToPixel(plat::Surface& surface, int32_t colour) {
  const plat::FormatMasks m = plat::MasksOf(surface.format());
  // This value means that no pixel was overwritten, and the restoring step below is then skipped.
  uint32_t saved = 0xFFFFFFFF;
  if (colour != -1 && surface.getDC() == plat::SurfaceResult::Ok) {
    saved = surface.pixelColor(0, 0);
    surface.setPixelColor(0, 0, static_cast<uint32_t>(colour));
    // The device context is released before the lock, and the lock ended before the next context,
    // so the two kinds of access never overlap.
    surface.releaseDC();
  }
  uint32_t pixel = 0xFFFFFFFF;
  uint8_t* bits;
  int pitch;
  if (surface.lock(&bits, &pitch) == plat::SurfaceResult::Ok) {
    pixel = surface.pixelAt(0, 0);
    // Keeps only the format's bits, 0xFFFF for 16. A 32-bit format skips this, as shifting by 32
    // is undefined. Colour 0x000000FF on 5-6-5 thus reads back as 0xF800.
    if (m.bits < 32) pixel &= (1u << m.bits) - 1;
    surface.unlock();
  }
  if (saved != 0xFFFFFFFF && surface.getDC() == plat::SurfaceResult::Ok) {
    surface.setPixelColor(0, 0, saved);
    surface.releaseDC();
  }
  return pixel;
}

void SetSurfaceColorKey(plat::Surface& surface, uint32_t pixel) {
  surface.setColorKey(pixel);
}

int CreateObject(Engine& engine, int width, int height, int kind) {
  const int index = FindFreeSurfaceRecord(engine);
  SurfaceRecord* r = SurfaceAt(engine.draw, index);  // none when the table is full
  if (!r) return ShowWarning(engine, "elDraw::CreateObject", Sjis("オブジェクト数が多過ぎます"));
  // Any non-empty name reserves the record; this object has no file name to use.
  r->objectName.assign(1, '*');
  r->fromPack = 0;
  r->reloadKind = PlainSurface;
  if (!CreateRecordSurface(engine, index, width, height, kind)) {
    // Empties the name again; otherwise the record would stay taken without a surface.
    ClearSurfaceRecord(engine, index);
    return ShowWarning(engine, "elDraw::CreateObject", Sjis("スプライトを作成できません"));
  }
  ApplyLoadColorKey(engine, index);
  return index;
}

void ReleaseObject(Engine& engine, int index) {
  SurfaceRecord* r = SurfaceAt(engine.draw, index);
  // A record without a surface is left as it is, including its name.
  if (r && r->surface) ClearSurfaceRecord(engine, index);
}

void SetObjectColorKey(Engine& engine, int index, int32_t colour) {
  SurfaceRecord* r = SurfaceAt(engine.draw, index);
  if (!r) return;
  // Recorded even when there is no surface to key.
  r->colorKey = colour;
  if (r->surface) SetSurfaceColorKey(*r->surface, ColorToPixel(*r->surface, colour));
}

void SetObjectColorKeyFromPixel(Engine& engine, int index) {
  // The record then holds -1 itself, not the colour of the pixel that was read.
  SetObjectColorKey(engine, index, -1);
}

}  // namespace elDraw
}  // namespace orvel
