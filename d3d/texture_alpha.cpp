/*
 * Rewrites the alpha bits of texture surfaces in place and leaves their colour bits alone.
 * ColorKeyToAlpha compares each pixel with the key held in engine.d3d.textureKeyColor, so the key
 * has to be set first; KeySceneTextures does both steps for each scene texture that has no alpha.
 * MergeAlphaMask derives the alpha from a second surface instead and ignores the key. Both need a
 * chosen texture format and keep their surfaces locked only for the length of the call.
 */
#include "d3d/texture_alpha.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace orvel::el4D {
namespace {

// Scene colour-key modes.
constexpr int32_t kKeyBlack = 0, kKeyTopLeftPixel = 1, kKeyGivenColour = 2;

// The format textures with alpha are made in; null when the device offers none.
const plat::TextureFormatDescription* ChosenFormat(const Engine& engine) {
  const D3DState& d = engine.d3d;
  if (d.textureFormatIndex < 0 || d.textureFormatIndex >= d.textureFormatCount) return nullptr;
  const plat::TextureFormatDescription& f =
      d.textureFormats[static_cast<size_t>(d.textureFormatIndex)];
  return f.format ? &f : nullptr;
}

// The texture surface locked for the scope; ok() false when it could not be.
class Locked {
 public:
  explicit Locked(plat::Surface* s) : s_(s) {
    // A failed lock clears s_, so ok() reports it and the destructor does not unlock a surface
    // that was not locked.
    if (s_ && s_->lock(&bits_, &pitch_) != plat::SurfaceResult::Ok) s_ = nullptr;
  }
  ~Locked() {
    if (s_) s_->unlock();
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  bool ok() const { return s_ != nullptr; }
  plat::Surface& surface() const { return *s_; }

 private:
  plat::Surface* s_;
  uint8_t* bits_ = nullptr;
  int pitch_ = 0;
};

// The part of a record's recorded size that its surface holds.
void RecordedSize(const SurfaceRecord& r, int* w, int* h) {
  *w = std::min<int>(r.surfaceWidth, r.surface->width());
  *h = std::min<int>(r.surfaceHeight, r.surface->height());
}

// The top-left pixel of a surface as 0x00BBGGRR, read through its device context; black
// when the context cannot be had.
uint32_t TopLeftColour(plat::Surface* s) {
  if (!s || s->getDC() != plat::SurfaceResult::Ok) return 0;
  const uint32_t c = s->pixelColor(0, 0);
  s->releaseDC();
  // A 0x00BBGGRR value has a clear top byte, so all ones cannot be a colour and is taken as black.
  return c == 0xFFFFFFFF ? 0 : c;
}

void SetKeyColour(Engine& engine, uint32_t colour) {
  // Without a chosen format the previous key stays as it is. The mask drops the top byte, which is
  // no part of the colour.
  if (const plat::TextureFormatDescription* f = ChosenFormat(engine))
    engine.d3d.textureKeyColor = plat::PixelFromColor(*f->format, colour & 0xFFFFFF);
}

}  // namespace

int ColorKeyToAlpha(Engine& engine, int32_t surface) {
  SurfaceRecord* r = SurfaceAt(engine.draw, surface);
  if (!ChosenFormat(engine) || !r || !r->surface) return 0;
  Locked lock(r->surface.get());
  if (!lock.ok()) return 0;
  plat::Surface& s = lock.surface();
  const uint32_t alpha = plat::MasksOf(s.format()).alpha;
  const uint32_t key = engine.d3d.textureKeyColor;
  int w, h;
  RecordedSize(*r, &w, &h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The alpha bits are stripped before the comparison, so a second run with the same key gives
      // the same pixels.
      const uint32_t colour = s.pixelAt(x, y) & ~alpha;
      s.setPixelAt(x, y, colour == key ? colour : colour | alpha);
    }
  return 1;
}

int MergeAlphaMask(Engine& engine, int32_t texture, int32_t mask) {
  SurfaceRecord* t = SurfaceAt(engine.draw, texture);
  SurfaceRecord* m = SurfaceAt(engine.draw, mask);
  // Texture and mask must be different records; one record given twice would have its surface
  // locked twice.
  if (!ChosenFormat(engine) || !t || !m || !t->surface || !m->surface || t == m) return 0;
  Locked maskLock(m->surface.get());
  if (!maskLock.ok()) return 0;
  Locked textureLock(t->surface.get());
  if (!textureLock.ok()) return 0;
  if (t->surfaceWidth != m->surfaceWidth || t->surfaceHeight != m->surfaceHeight) return 0;
  plat::Surface& ts = textureLock.surface();
  const plat::Surface& ms = maskLock.surface();
  const plat::FormatMasks tm = plat::MasksOf(ts.format());
  const uint32_t maskBlue = plat::MasksOf(ms.format()).blue;
  // __builtin_ctz is undefined for 0, so a format without alpha bits gets shift 0, and masking
  // with tm.alpha then keeps a at 0.
  const int alphaShift = tm.alpha ? __builtin_ctz(tm.alpha) : 0;
  const int alphaWidth = __builtin_popcount(tm.alpha);
  int w, h;
  RecordedSize(*t, &w, &h);
  w = std::min(w, ms.width());
  h = std::min(h, ms.height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t mp = ms.pixelAt(x, y);
      uint32_t a;
      // In the other branch the mask's blue is cut to the width of the alpha channel and moved
      // into place: with alpha 0xFF000000, a widened blue of 0x80 gives 0x80000000.
      if (tm.bits == 16)
        a = (mp & maskBlue) ? tm.alpha : 0;
      else
        a = ((plat::WidenChannel(mp, maskBlue) >> (8 - alphaWidth)) << alphaShift) & tm.alpha;
      ts.setPixelAt(x, y, (ts.pixelAt(x, y) & ~tm.alpha) | a);
    }
  return 1;
}

void SetTextureKeyColor(Engine& engine, float r, float g, float b) {
  auto byte = [](float v) {
    // NaN is caught first because clamp would let it through to lround, which has no defined value
    // for it. Out-of-range channels end at 0 or 255.
    const double scaled = std::isnan(v) ? 0 : std::clamp(static_cast<double>(v) * 255, 0.0, 255.0);
    return static_cast<uint32_t>(std::lround(scaled));
  };
  // Red goes in the low byte: (1, 0.5, 0) gives 255, 128 and 0, packed as 0x0080FF.
  SetKeyColour(engine, byte(r) | byte(g) << 8 | byte(b) << 16);
}

void KeySceneTextures(Engine& engine, int32_t mode, int32_t colour, KeyPixelSource source) {
  if (mode != kKeyBlack && mode != kKeyTopLeftPixel && mode != kKeyGivenColour) return;
  const SceneState& s = engine.scene;
  for (size_t k = 0; k < s.imageTextures.size(); ++k) {
    const ImageTexture& t = s.imageTextures[k];
    if (t.textureSurface == 0 || t.hasAlpha) continue;
    uint32_t key = mode == kKeyGivenColour ? static_cast<uint32_t>(colour) : 0;
    if (mode == kKeyTopLeftPixel) {
      int32_t from = t.textureSurface;
      if (source == KeyPixelSource::ImageSurface)
        from = k < s.imageSurfaces.size() ? s.imageSurfaces[k] : 0;
      // An index below kFirstObjectSurface, including the 0 used when the image has no surface
      // entry, keys by black. TopLeftColour has released the device context before ColorKeyToAlpha
      // locks the surface.
      key = from >= kFirstObjectSurface ? TopLeftColour(SurfaceOf(engine.draw, from)) : 0;
    }
    // The key is engine-wide state that each pass overwrites; after the loop it holds the key of
    // the last texture handled.
    SetKeyColour(engine, key);
    ColorKeyToAlpha(engine, t.textureSurface);
  }
}

}  // namespace orvel::el4D
