// Plain, alternate-frame and scaled draw types, and the blends in place.
#include "draw/blits.h"
#include "draw/draw_type_support.h"
#include "draw/draw_types.h"
#include "draw/render_target.h"

namespace orvel {
namespace {

using drawtypes::Frame;
using drawtypes::Show;

// FrameOf supplies the event with its rectangle and ImageCopy the image to draw; if either gives
// nothing, the screen is left as it was. The keyed flag goes straight to BltFastWide and is the
// one thing in which the two plain draw types differ.
void Plain(Engine& engine, int32_t eventIndex, bool keyed) {
  Frame f;
  if (!drawtypes::FrameOf(engine, eventIndex, &f)) return;
  const int32_t image = drawtypes::ImageCopy(engine, *f.event, false);
  if (image == 0) return;
  elDraw::BltFastWide(engine, keyed, f.x, f.y, image, f.source);
}

// The frame stretched to dSXsiz x dSYsiz on the scratch surface, then shown centred on
// the unscaled frame.
void Scaled(Engine& engine, int32_t eventIndex, const drawtypes::DepthRoutines& routines,
            Show how) {
  Frame f;
  if (!drawtypes::FrameOf(engine, eventIndex, &f)) return;
  const Event& e = *f.event;
  const float sx = e.get(fld::dSXsiz), sy = e.get(fld::dSYsiz);
  // The sizes are compared as floats before truncation, so 640.5 is refused under a configured
  // width of 640 although it would truncate to 640. A frame over the limit is dropped, not
  // clipped.
  if (sx > static_cast<float>(engine.sceneFile.configWidth) ||
      sy > static_cast<float>(engine.sceneFile.configHeight))
    return;
  // A size of 0.9 truncates to 0, and the test of w and h below turns it away before the stretch.
  const int32_t w = plat::TruncToInt32(sx), h = plat::TruncToInt32(sy);
  const int32_t image = drawtypes::ImageCopy(engine, e, true);
  const int32_t scratch = engine.draw.scratchSurface;
  if (image == 0 || w <= 0 || h <= 0) return;
  {
    // The picture is made in the scratch surface's corner, whatever the screen's clip.
    RenderTargetScope target(engine, scratch, true);
    // Leaving here also skips ShowRect, which would otherwise show whatever picture the scratch
    // surface held before.
    if (!target.ok()) return;
    elDraw::BlitStretch(engine, 0, 0, image, f.source, w, h);
  }
  // Half of the growth is taken off the position. A frame 100 wide stretched to 150 gives dx = 25,
  // so position 200 becomes 175; shrunk to 50 it gives dx = -25 and position 225.
  const float dx = static_cast<float>((int64_t{w} - f.width) >> 1);
  const float dy = static_cast<float>((int64_t{h} - f.height) >> 1);
  // The offset is subtracted from the float position and the result truncated once, rather than
  // starting from the whole-numbered f.x.
  const int32_t px = plat::TruncToInt32(e.get(fld::dXdwpos) - dx);
  const int32_t py = plat::TruncToInt32(e.get(fld::dYdwpos) - dy);
  // The target scope ended with the block above, so the scratch surface is now read as a source
  // and is no longer the surface being drawn on.
  drawtypes::ShowRect(engine, routines, how, drawtypes::BlendFactor(e), px, py, scratch,
                      {0, 0, w, h});
}

// The screen under the frame grabbed into the scratch surface, the frame mixed into it
// there, and the result copied back.
void InPlace(Engine& engine, int32_t eventIndex, const drawtypes::DepthRoutines& routines,
             Show how) {
  Frame f;
  if (!drawtypes::FrameOf(engine, eventIndex, &f)) return;
  const int32_t image = drawtypes::ImageCopy(engine, *f.event, true);
  const int32_t scratch = engine.draw.scratchSurface;
  // The far edges are summed in 64 bits, so an x near the 32-bit limit does not wrap. A rectangle
  // whose edges do not fit 32 bits is not drawn.
  const int64_t right = int64_t{f.x} + f.width, bottom = int64_t{f.y} + f.height;
  if (image == 0 || !plat::FitsInt32(right) || !plat::FitsInt32(bottom)) return;
  {
    // The scope is opened before the clip is changed and closes with the block, so the rectangle
    // set next is meant for the grab and the mix, not for the final copy.
    ClipScope clip(engine.draw);
    elDraw::SetClipRect(engine, 0, 0, engine.sceneFile.configWidth, engine.sceneFile.configHeight);
    // The grab has to come before the scratch surface becomes the target, while the screen is
    // still the picture being drawn on.
    elDraw::GrabToObject(engine, scratch, {f.x, f.y, right, bottom});
    RenderTargetScope target(engine, scratch, false);
    if (!target.ok()) return;
    // The grabbed corner (f.x, f.y) lies at (0, 0) of the scratch surface, so the frame is mixed
    // in at (0, 0) to meet the background that was under it.
    drawtypes::ShowRect(engine, routines, how, drawtypes::BlendFactor(*f.event), 0, 0, image,
                        f.source);
  }
  // Copied without keying: the scratch surface already holds the finished mix, background
  // included, and its dark pixels must reach the screen too.
  elDraw::BltFastWide(engine, false, f.x, f.y, scratch, {0, 0, f.width, f.height});
}

}  // namespace

void DrawPlainKeyed(Engine& engine, int32_t eventIndex) {
  Plain(engine, eventIndex, true);
}

void DrawPlainOpaque(Engine& engine, int32_t eventIndex) {
  Plain(engine, eventIndex, false);
}

// Draws while alternateFrame is set; DrawKeyedOnOddFrames draws while it is clear, so on a given
// frame exactly one of the two draw types shows its event.
void DrawKeyedOnEvenFrames(Engine& engine, int32_t eventIndex) {
  if (engine.app.alternateFrame) Plain(engine, eventIndex, true);
}

void DrawKeyedOnOddFrames(Engine& engine, int32_t eventIndex) {
  if (!engine.app.alternateFrame) Plain(engine, eventIndex, true);
}

void DrawScaledKeyed(Engine& engine, int32_t eventIndex) {
  Scaled(engine, eventIndex, drawtypes::kRoutines16, Show::Keyed);
}

void DrawScaledOpaque(Engine& engine, int32_t eventIndex) {
  Scaled(engine, eventIndex, drawtypes::kRoutines16, Show::Opaque);
}

void DrawScaledKeyedOnEvenFrames(Engine& engine, int32_t eventIndex) {
  if (engine.app.alternateFrame) DrawScaledKeyed(engine, eventIndex);
}

void DrawScaledKeyedOnOddFrames(Engine& engine, int32_t eventIndex) {
  if (!engine.app.alternateFrame) DrawScaledKeyed(engine, eventIndex);
}

// Depth32 picks the routine table at compile time, while the keyed and opaque forms above pass
// kRoutines16 outright.
template <bool Depth32>
void DrawScaledHalfBlend(Engine& engine, int32_t eventIndex) {
  Scaled(engine, eventIndex, drawtypes::Routines<Depth32>(), Show::Half);
}

template <bool Depth32>
void DrawScaledAddBlend(Engine& engine, int32_t eventIndex) {
  Scaled(engine, eventIndex, drawtypes::Routines<Depth32>(), Show::Add);
}

template <bool Depth32>
void DrawScaledAlphaBlend(Engine& engine, int32_t eventIndex) {
  Scaled(engine, eventIndex, drawtypes::Routines<Depth32>(), Show::Alpha);
}

template <bool Depth32>
void DrawScaledAddAlphaBlend(Engine& engine, int32_t eventIndex) {
  Scaled(engine, eventIndex, drawtypes::Routines<Depth32>(), Show::AddAlpha);
}

// From here on the blends keep the frame's own size and go through InPlace instead of Scaled.
template <bool Depth32>
void DrawAlphaBlend(Engine& engine, int32_t eventIndex) {
  InPlace(engine, eventIndex, drawtypes::Routines<Depth32>(), Show::Alpha);
}

template <bool Depth32>
void DrawHalfBlend(Engine& engine, int32_t eventIndex) {
  InPlace(engine, eventIndex, drawtypes::Routines<Depth32>(), Show::Half);
}

template <bool Depth32>
void DrawAddAlphaBlend(Engine& engine, int32_t eventIndex) {
  InPlace(engine, eventIndex, drawtypes::Routines<Depth32>(), Show::AddAlpha);
}

template <bool Depth32>
void DrawAddBlend(Engine& engine, int32_t eventIndex) {
  InPlace(engine, eventIndex, drawtypes::Routines<Depth32>(), Show::Add);
}

// The template bodies live in this .cpp, so other sources can link only to the depths instantiated
// here. A new blend template needs its own pair of lines.
template void DrawScaledHalfBlend<false>(Engine&, int32_t);
template void DrawScaledHalfBlend<true>(Engine&, int32_t);
template void DrawScaledAddBlend<false>(Engine&, int32_t);
template void DrawScaledAddBlend<true>(Engine&, int32_t);
template void DrawScaledAlphaBlend<false>(Engine&, int32_t);
template void DrawScaledAlphaBlend<true>(Engine&, int32_t);
template void DrawScaledAddAlphaBlend<false>(Engine&, int32_t);
template void DrawScaledAddAlphaBlend<true>(Engine&, int32_t);
template void DrawAlphaBlend<false>(Engine&, int32_t);
template void DrawAlphaBlend<true>(Engine&, int32_t);
template void DrawHalfBlend<false>(Engine&, int32_t);
template void DrawHalfBlend<true>(Engine&, int32_t);
template void DrawAddAlphaBlend<false>(Engine&, int32_t);
template void DrawAddAlphaBlend<true>(Engine&, int32_t);
template void DrawAddBlend<false>(Engine&, int32_t);
template void DrawAddBlend<true>(Engine&, int32_t);

}  // namespace orvel
