#include "draw/draw_type_support.h"

#include "draw/blits.h"
#include "engine/hundredths.h"

namespace orvel::drawtypes {

bool FrameOf(Engine& engine, int32_t eventIndex, Frame* frame) {
  Event* e = EventAt(engine.events, eventIndex);
  if (!e) return false;
  frame->event = e;
  frame->x = plat::TruncToInt32(e->get(fld::dXdwpos));
  frame->y = plat::TruncToInt32(e->get(fld::dYdwpos));
  frame->source = {e->get(fld::dDrawX1), e->get(fld::dDrawY1), e->get(fld::dDrawX2),
                   e->get(fld::dDrawY2)};
  frame->width = e->get(fld::frameWidth);
  frame->height = e->get(fld::frameHeight);
  return true;
}

int32_t SceneImage(const Engine& engine, int64_t image, bool second) {
  const SceneState& s = engine.scene;
  if (image < 0 || image >= s.sceneImageTotal) return 0;
  const int64_t k = second ? s.sceneImageTotal + image : image;
  if (k >= static_cast<int64_t>(s.imageSurfaces.size())) return 0;
  return s.imageSurfaces[static_cast<size_t>(k)];
}

int32_t ImageCopy(const Engine& engine, const Event& event, bool second) {
  return SceneImage(engine, event.get(fld::dBMPID), second);
}

float BlendFactor(const Event& event) {
  return static_cast<float>(Hundredths(event.get(fld::dBlend)));
}

void ShowRect(Engine& engine, const DepthRoutines& routines, Show how, float factor, int64_t x,
              int64_t y, int32_t source, const elDraw::WideRect& from) {
  if (how == Show::Keyed || how == Show::Opaque) {
    elDraw::BltFastWide(engine, how == Show::Keyed, x, y, source, from);
    return;
  }
  // The blitters take int32 coordinates.
  if (!plat::FitsInt32(x) || !plat::FitsInt32(y) || !from.fitsInt32()) return;
  const auto X = static_cast<int32_t>(x), Y = static_cast<int32_t>(y);
  switch (how) {
    case Show::Half:
      routines.blendHalf(engine, X, Y, source, from);
      break;
    case Show::Add:
      routines.blendAdd(engine, X, Y, source, from);
      break;
    case Show::Alpha:
      routines.blendAlpha(engine, X, Y, factor, source, from);
      break;
    case Show::AddAlpha:
      routines.blendAddAlpha(engine, X, Y, factor, source, from);
      break;
    default:
      break;
  }
}

}  // namespace orvel::drawtypes
