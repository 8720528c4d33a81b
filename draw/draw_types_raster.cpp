// The raster-effect draw types and the tiled-scroll composites, which tile the scratch
// surface and show it over the whole screen through an effect.
#include "d3d/d3d_device.h"
#include "d3d/flat_drawing.h"
#include "d3d/flats.h"
#include "draw/blits.h"
#include "draw/draw_type_support.h"
#include "draw/draw_types.h"
#include "draw/present.h"
#include "draw/raster_effects.h"
#include "draw/render_target.h"

namespace orvel {
namespace {

using drawtypes::Frame;

// The frame and the first copy of its image; false when there is nothing to draw.
bool FirstCopyFrame(Engine& engine, int32_t eventIndex, Frame* f, int32_t* image) {
  // *image is written only once FrameOf has succeeded. Callers therefore leave it uninitialised
  // and must not use it after a false result.
  if (!drawtypes::FrameOf(engine, eventIndex, f)) return false;
  *image = drawtypes::ImageCopy(engine, *f->event, false);
  return *image != 0;
}

// Clears the scratch surface and tiles the frame over it; false when the composite
// draws nothing.
bool TileScratch(Engine& engine, int32_t eventIndex, Frame* f) {
  // The callers receive only the frame: once the tiles are on the scratch surface, that surface is
  // the source and the image number is no longer needed.
  int32_t image;
  if (!FirstCopyFrame(engine, eventIndex, f, &image)) return false;
  Event& e = *f->event;
  // An event larger than the configured size in either direction draws nothing at all, and the
  // scratch surface is not touched.
  if (e.get(fld::dSXsiz) > static_cast<float>(engine.sceneFile.configWidth) ||
      e.get(fld::dSYsiz) > static_cast<float>(engine.sceneFile.configHeight))
    return false;
  RenderTargetScope target(engine, engine.draw.scratchSurface, false);
  // The scope lasts until the function returns, so the clear and the tiling both go to the scratch
  // surface and the caller afterwards draws with the scope closed.
  if (!target.ok()) return false;
  // Must follow the change of target, or it would wipe the screen. Without it, places the tiles
  // leave open would show what the scratch surface held before.
  elDraw::ClearBackBuffer(engine);
  elDraw::BlitTiledScrollTargetPad(engine, static_cast<float>(e.get(fld::dWaveWt)),
                                   static_cast<float>(e.get(fld::dWaveSz)), e.get(fld::dXdwpos),
                                   e.get(fld::dYdwpos), image, f->source, e);
  return true;
}

// The tiles through the event's flat, which only 3-D gives it: no scratch surface and
// no size test.
bool TiledScrollFlat(Engine& engine, int32_t eventIndex, bool additive) {
  // A flat number of 0 or less means the event has no flat; the false result sends
  // TiledScrollBlend down the scratch surface path.
  const int32_t flat = FlatOf(engine.events, eventIndex);
  Frame f;
  if (flat <= 0 || !drawtypes::FrameOf(engine, eventIndex, &f)) return false;
  Event& e = *f.event;
  // The blend mode and the alpha are set before the draw call, which takes neither as an argument.
  el4D::SetBlendMode(engine, additive ? BlendModeAdd : BlendModeAlpha);
  el4D::Flat::SetAlpha(engine, flat, drawtypes::BlendFactor(e));
  // The tiles take their source area from the dDrawX1 to dDrawY2 fields here, where the scratch
  // path passes the frame's source rectangle.
  el4D::DrawTiledScroll(engine, static_cast<float>(e.get(fld::dWaveWt)),
                        static_cast<float>(e.get(fld::dWaveSz)), e.get(fld::dXdwpos),
                        e.get(fld::dYdwpos), flat, e.get(fld::dDrawX1), e.get(fld::dDrawY1),
                        e.get(fld::dDrawX2), e.get(fld::dDrawY2), e);
  return true;
}

// The flat path is tried first and ends the work when it succeeds. Otherwise the tiles are built
// on the scratch surface and the whole of it is blended over the screen in one pass, so the factor
// applies once to the finished composite.
template <bool Depth32>
void TiledScrollBlend(Engine& engine, int32_t eventIndex, bool additive) {
  if (TiledScrollFlat(engine, eventIndex, additive)) return;
  Frame f;
  if (!TileScratch(engine, eventIndex, &f)) return;
  const DrawState& d = engine.draw;
  const auto& r = drawtypes::Routines<Depth32>();
  const float factor = drawtypes::BlendFactor(*f.event);
  const elDraw::WideRect screen{0, 0, d.screenWidth, d.screenHeight};
  // The additive form calls the weighted routine, not the plain addition, because the event's
  // blend factor has to scale what is added.
  if (additive)
    r.blendAddAlpha(engine, 0, 0, factor, d.scratchSurface, screen);
  else
    r.blendAlpha(engine, 0, 0, factor, d.scratchSurface, screen);
}

}  // namespace

// The dWave fields are shared storage: other draw types in this file read the same ones as a row
// step or a line interval, so their meaning depends on the draw type.
void DrawWave(Engine& engine, int32_t eventIndex) {
  Frame f;
  int32_t image;
  if (!FirstCopyFrame(engine, eventIndex, &f, &image)) return;
  Event& e = *f.event;
  elDraw::BlitWave(engine, f.x, f.y, e.get(fld::dWaveWt), e.get(fld::dWaveSz),
                   static_cast<float>(e.get(fld::dWaveSp)), image, f.source, e,
                   e.get(fld::dWaveMd));
}

// Tiles straight onto the current target. Unlike the composites built by TileScratch, it has no
// size test and needs no scratch surface.
void DrawTiledScroll(Engine& engine, int32_t eventIndex) {
  Frame f;
  int32_t image;
  if (!FirstCopyFrame(engine, eventIndex, &f, &image)) return;
  Event& e = *f.event;
  elDraw::BlitTiledScroll(engine, static_cast<float>(e.get(fld::dWaveWt)),
                          static_cast<float>(e.get(fld::dWaveSz)), e.get(fld::dXdwpos),
                          e.get(fld::dYdwpos), image, f.source, e);
}

void DrawRowRepeat(Engine& engine, int32_t eventIndex) {
  Frame f;
  int32_t image;
  if (!FirstCopyFrame(engine, eventIndex, &f, &image)) return;
  Event& e = *f.event;
  // The correction is stored in the event, so 0 or -3 becomes 1 and later reads of the field see 1
  // as well.
  if (e.get(fld::dWaveSp) < 1) e.set(fld::dWaveSp, 1);  // dDwSize
  elDraw::BlitRowRepeat(engine, f.x, f.y, e.get(fld::dWaveSp), image, f.source);
}

void DrawRowSkip(Engine& engine, int32_t eventIndex) {
  Frame f;
  int32_t image;
  if (!FirstCopyFrame(engine, eventIndex, &f, &image)) return;
  const int32_t n = f.event->get(fld::dWaveMd);  // dLineIv
  // Zero is replaced by 1 for this call alone and the event keeps its 0. Negative values are
  // passed on as they are.
  elDraw::BlitRowSkip(engine, f.x, f.y, n == 0 ? 1 : n, image, f.source);
}

void DrawRowJitter(Engine& engine, int32_t eventIndex) {
  Frame f;
  int32_t image;
  if (!FirstCopyFrame(engine, eventIndex, &f, &image)) return;
  elDraw::BlitRowJitter(engine, f.x, f.y, f.event->get(fld::dGapSz), image, f.source);
}

void DrawVerticalSqueeze(Engine& engine, int32_t eventIndex) {
  Frame f;
  int32_t image;
  if (!FirstCopyFrame(engine, eventIndex, &f, &image)) return;
  Event& e = *f.event;
  elDraw::BlitVerticalSqueeze(engine, f.x, f.y, e.get(fld::dDwType),
                              static_cast<float>(e.get(fld::dFallSp)), image, f.source, e);
}

// The wave is applied to the finished composite: the source is the scratch surface at full screen
// size and the destination is (0, 0), since the event's position already went into the tiling.
void DrawTiledScrollWave(Engine& engine, int32_t eventIndex) {
  Frame f;
  if (!TileScratch(engine, eventIndex, &f)) return;
  Event& e = *f.event;
  const DrawState& d = engine.draw;
  elDraw::BlitWaveWrap(engine, 0, 0, e.get(fld::dWaveWt), e.get(fld::dWaveSz),
                       static_cast<float>(e.get(fld::dWaveSp)), d.scratchSurface,
                       {0, 0, d.screenWidth, d.screenHeight}, e, e.get(fld::dWaveMd));
}

// Same two stages as DrawTiledScrollWave, with the second one taking its strength from dGapSz.
void DrawTiledScrollJitter(Engine& engine, int32_t eventIndex) {
  Frame f;
  if (!TileScratch(engine, eventIndex, &f)) return;
  const DrawState& d = engine.draw;
  elDraw::BlitJitterWrap(engine, 0, 0, f.event->get(fld::dGapSz), d.scratchSurface,
                         {0, 0, d.screenWidth, d.screenHeight});
}

template <bool Depth32>
void DrawTiledScrollAlpha(Engine& engine, int32_t eventIndex) {
  TiledScrollBlend<Depth32>(engine, eventIndex, false);
}

template <bool Depth32>
void DrawTiledScrollAdd(Engine& engine, int32_t eventIndex) {
  TiledScrollBlend<Depth32>(engine, eventIndex, true);
}

// Both depths are instantiated here because the template bodies are not visible to other sources.
template void DrawTiledScrollAlpha<false>(Engine&, int32_t);
template void DrawTiledScrollAlpha<true>(Engine&, int32_t);
template void DrawTiledScrollAdd<false>(Engine&, int32_t);
template void DrawTiledScrollAdd<true>(Engine&, int32_t);

}  // namespace orvel
