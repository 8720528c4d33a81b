// The rotating draw types: the second image copy rotated by dAngle, zoomed by dZoom.
#include "draw/draw_type_support.h"
#include "draw/draw_types.h"
#include "engine/hundredths.h"

namespace orvel {
namespace {

using drawtypes::Frame;

// dAngle reduced to one turn (stored back) in whole degrees, counterclockwise.
int32_t Degrees(Engine& engine, Event& e) {
  // The mask wraps negative angles too, provided it is one less than a power-of-two step count:
  // with 4096 steps and mask 4095, -1024 becomes 3072.
  const int32_t angle = e.get(fld::dAngle) & engine.sceneFile.angleMask;
  e.set(fld::dAngle, angle);
  // The subtraction reverses the direction: step 1024 of 4096 gives 360 - 90 = 270. The cast keeps
  // the division from being done in integers.
  double d = 360 - static_cast<double>(angle) / engine.sceneFile.angleSteps * 360;
  // Angle 0 yields 360 above, which is brought back to 0 so that the result stays below a full
  // turn.
  if (d == 360) d = 0;
  return plat::TruncToInt32(d);
}

// Selects how Zoomed writes its pixels; Copy ignores the blend factor, the other two pass it on.
enum class Store { Copy, Alpha, Add };

// dZoom clamped into [lowest, 100] and stored back; the frame zoomed about its centre.
void Zoomed(Engine& engine, int32_t eventIndex, const drawtypes::DepthRoutines& routines,
            float lowest, Store store) {
  Frame f;
  if (!drawtypes::FrameOf(engine, eventIndex, &f)) return;
  Event& e = *f.event;
  const int32_t degrees = Degrees(engine, e);
  float zoom = e.get(fld::dZoom);
  if (zoom > 100) zoom = 100;
  if (zoom < lowest) zoom = lowest;
  // The angle and the clamped zoom are stored before the image is looked up, so the event is
  // updated even when nothing is drawn.
  e.set(fld::dZoom, zoom);
  const int32_t image = drawtypes::ImageCopy(engine, e, true);
  if (image == 0) return;
  const double z = Hundredths(zoom);
  const int64_t zw = plat::TruncToInt32(f.width * z), zh = plat::TruncToInt32(f.height * z);
  // With z = 0.5 and a frame 100 wide, zw is 50 and left is x - 25 + 50 = x + 25, which centres
  // the zoomed picture on the frame.
  const int64_t left = f.x - (zw >> 1) + (f.width >> 1), top = f.y - (zh >> 1) + (f.height >> 1);
  // The rectangle keeps the unzoomed size. The rotating blitter places the zoomed picture from its
  // top left corner and turns it about the picture's own centre.
  const elDraw::WideRect to{left, top, left + f.width, top + f.height};
  if (!to.fitsInt32()) return;
  const auto zf = static_cast<float>(z);
  const float factor = drawtypes::BlendFactor(e);
  switch (store) {
    case Store::Copy:
      routines.blitRotateZoom(engine, to, degrees, zf, image, f.source);
      break;
    case Store::Alpha:
      routines.blitRotateZoomAlpha(engine, to, degrees, zf, factor, image, f.source);
      break;
    case Store::Add:
      routines.blitRotateZoomAdd(engine, to, degrees, zf, factor, image, f.source);
      break;
  }
}

}  // namespace

// The unzoomed rotation uses the frame's rectangle as it is; the far edges are summed in 64 bits
// and rejected if they do not fit 32.
template <bool Depth32>
void DrawRotate(Engine& engine, int32_t eventIndex) {
  Frame f;
  if (!drawtypes::FrameOf(engine, eventIndex, &f)) return;
  const int32_t degrees = Degrees(engine, *f.event);
  const int32_t image = drawtypes::ImageCopy(engine, *f.event, true);
  const elDraw::WideRect to{f.x, f.y, int64_t{f.x} + f.width, int64_t{f.y} + f.height};
  if (image == 0 || !to.fitsInt32()) return;
  drawtypes::Routines<Depth32>().blitRotate(engine, to, degrees, image, f.source);
}

// The lower limit of 1 means a zoom of 0 is raised and stored as 1, while the two blends below
// accept 0.
template <bool Depth32>
void DrawRotateZoom(Engine& engine, int32_t eventIndex) {
  Zoomed(engine, eventIndex, drawtypes::Routines<Depth32>(), 1, Store::Copy);
}

template <bool Depth32>
void DrawRotateZoomAlpha(Engine& engine, int32_t eventIndex) {
  Zoomed(engine, eventIndex, drawtypes::Routines<Depth32>(), 0, Store::Alpha);
}

template <bool Depth32>
void DrawRotateZoomAdd(Engine& engine, int32_t eventIndex) {
  Zoomed(engine, eventIndex, drawtypes::Routines<Depth32>(), 0, Store::Add);
}

template void DrawRotate<false>(Engine&, int32_t);
template void DrawRotate<true>(Engine&, int32_t);
template void DrawRotateZoom<false>(Engine&, int32_t);
template void DrawRotateZoom<true>(Engine&, int32_t);
template void DrawRotateZoomAlpha<false>(Engine&, int32_t);
template void DrawRotateZoomAlpha<true>(Engine&, int32_t);
template void DrawRotateZoomAdd<false>(Engine&, int32_t);
template void DrawRotateZoomAdd<true>(Engine&, int32_t);

}  // namespace orvel
