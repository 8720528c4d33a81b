// What the draw-type handlers share: the drawn event's frame, its image copies, and the
// software blitters of each colour depth.
#pragma once
#include <cstdint>

#include "draw/effect_blitters.h"
#include "draw/primitives.h"
#include "engine/engine.h"

namespace orvel::drawtypes {

// The software blitters and pixel routines of one colour depth.
struct DepthRoutines {
  decltype(&elDraw::BlendHalf16) blendHalf;
  decltype(&elDraw::BlendAlpha16) blendAlpha;
  decltype(&elDraw::BlendAdd16) blendAdd;
  decltype(&elDraw::BlendAddAlpha16) blendAddAlpha;
  decltype(&elDraw::BlitRotate16) blitRotate;
  decltype(&elDraw::BlitRotateZoom16) blitRotateZoom;
  decltype(&elDraw::BlitRotateZoomAlpha16) blitRotateZoomAlpha;
  decltype(&elDraw::BlitRotateZoomAdd16) blitRotateZoomAdd;
  decltype(&elDraw::LockBackBuffer16) lockBackBuffer;
  decltype(&elDraw::DrawLine16) drawLine;
  decltype(&elDraw::DrawEllipse16) drawEllipse;
};

inline constexpr DepthRoutines kRoutines16{elDraw::BlendHalf16,
                                           elDraw::BlendAlpha16,
                                           elDraw::BlendAdd16,
                                           elDraw::BlendAddAlpha16,
                                           elDraw::BlitRotate16,
                                           elDraw::BlitRotateZoom16,
                                           elDraw::BlitRotateZoomAlpha16,
                                           elDraw::BlitRotateZoomAdd16,
                                           elDraw::LockBackBuffer16,
                                           elDraw::DrawLine16,
                                           elDraw::DrawEllipse16};
inline constexpr DepthRoutines kRoutines32{elDraw::BlendHalf32,
                                           elDraw::BlendAlpha32,
                                           elDraw::BlendAdd32,
                                           elDraw::BlendAddAlpha32,
                                           elDraw::BlitRotate32,
                                           elDraw::BlitRotateZoom32,
                                           elDraw::BlitRotateZoomAlpha32,
                                           elDraw::BlitRotateZoomAdd32,
                                           elDraw::LockBackBuffer32,
                                           elDraw::DrawLine32,
                                           elDraw::DrawEllipse32};

template <bool Depth32>
constexpr const DepthRoutines& Routines() {
  return Depth32 ? kRoutines32 : kRoutines16;
}

// How a finished picture reaches the render target.
enum class Show { Keyed, Opaque, Half, Add, Alpha, AddAlpha };

// The drawn event, its position truncated and the source rectangle of its frame.
struct Frame {
  Event* event = nullptr;
  int32_t x = 0, y = 0;
  elDraw::WideRect source;        // dDrawX1, dDrawY1, dDrawX2, dDrawY2
  int32_t width = 0, height = 0;  // frameWidth, frameHeight
};
// False when the index names no record. Inline, as every sprite drawn asks for it.
inline bool FrameOf(Engine& engine, int32_t eventIndex, Frame* frame) {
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

// The surface of scene image `image` (second: its system-memory copy); 0 when the image
// number is outside the scene's list or the copy was not made, which draws nothing.
inline int32_t SceneImage(const Engine& engine, int64_t image, bool second) {
  const SceneState& s = engine.scene;
  if (image < 0 || image >= s.sceneImageTotal) return 0;
  const int64_t k = second ? s.sceneImageTotal + image : image;
  if (k >= static_cast<int64_t>(s.imageSurfaces.size())) return 0;
  return s.imageSurfaces[static_cast<size_t>(k)];
}
// SceneImage of the event's image dBMPID.
inline int32_t ImageCopy(const Engine& engine, const Event& event, bool second) {
  return SceneImage(engine, event.get(fld::dBMPID), second);
}

// dBlend percent as the factor of the blitters.
float BlendFactor(const Event& event);

// The rectangle `from` of `source` shown at (x, y) the way `how` says, with the blitters
// of the depth and the factor.
void ShowRect(Engine& engine, const DepthRoutines& routines, Show how, float factor, int64_t x,
              int64_t y, int32_t source, const elDraw::WideRect& from);

}  // namespace orvel::drawtypes
