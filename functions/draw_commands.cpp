/*
 * Draws on the back buffer and sets state that drawing uses: source and clip rectangles, colour
 * keys, the primitive colour and the colours of flats. Lines, boxes and ellipses are placed
 * relative to the caller's position and take the colour DrawSetColor last left in
 * engine.app.primitiveColor, so the colour has to be set before the figure. Apart from the filled
 * box, they go through routines chosen by colour depth and run between a lock and an unlock of the
 * back buffer.
 */
#include "functions/draw_commands.h"

#include <algorithm>

#include "d3d/event_flats.h"
#include "d3d/texture_alpha.h"
#include "draw/present.h"
#include "draw/primitives.h"
#include "draw/scene_color_keys.h"
#include "draw/view_clip.h"
#include "engine/engine.h"
#include "functions/arguments.h"
#include "platform/surface.h"
#include "vars/variables.h"

namespace orvel {
namespace {

constexpr int32_t kPerPixel = 1;  // clip mode: every pixel tested

// The routines of one colour depth that draw into the locked render target.
struct FigureRoutines {
  // The types are taken from the 16-bit routines, so the 32-bit ones must keep the same signatures
  // for kFigures32 to compile.
  decltype(&elDraw::LockBackBuffer16) lock;
  decltype(&elDraw::DrawLine16) line;
  decltype(&elDraw::DrawLineAdd16) lineAdd;
  decltype(&elDraw::DrawEllipse16) ellipse;
};
constexpr FigureRoutines kFigures16{elDraw::LockBackBuffer16, elDraw::DrawLine16,
                                    elDraw::DrawLineAdd16, elDraw::DrawEllipse16};
constexpr FigureRoutines kFigures32{elDraw::LockBackBuffer32, elDraw::DrawLine32,
                                    elDraw::DrawLineAdd32, elDraw::DrawEllipse32};

// A real value as a pixel position: lowered by 0.999 when negative, then truncated.
int32_t PixelOf(double v) {
  // Comes close to rounding down, where plain truncation would put both -0.5 and 0.5 on pixel 0.
  // Here -0.5 becomes -1.499 and then -1, while a whole -2 becomes -2.999 and stays -2.
  return plat::TruncToInt32(v < 0 ? v - 0.999 : v);
}

// A sum or difference of two int32 values wrapped to 32 bits, as the registers keep it.
int32_t Wrapped(int64_t v) {
  // One more than 2147483647 comes out as -2147483648.
  return static_cast<int32_t>(v);
}

// Four fields of a record that hold a rectangle: left, top, right, bottom.
struct RectFields {
  I32Field left, top, right, bottom;
};
constexpr RectFields kSourceRect{fld::dDrawX1, fld::dDrawY1, fld::dDrawX2, fld::dDrawY2};
constexpr RectFields kAuthoredFrame{fld::initRectLeft, fld::cAnimY, fld::initRectRight,
                                    fld::initRectBottom};
constexpr RectFields kActiveClip{fld::activeClipRect(0), fld::activeClipRect(1),
                                 fld::activeClipRect(2), fld::activeClipRect(3)};
constexpr RectFields kAuthoredClip{fld::clipRect(0), fld::clipRect(1), fld::clipRect(2),
                                   fld::clipRect(3)};

// The flat of the caller, or of the event variable a4 holds when a4 is nonzero; 0 when
// there is none.
int32_t TargetFlat(Engine& engine, int32_t caller, int32_t a4) {
  // The variable is the caller's even when the flat belongs to another event, so without a caller
  // the answer is 0 in both cases.
  Event* self = EventAt(engine.events, caller);
  if (!self) return 0;
  return FlatOf(engine.events, a4 != 0 ? VarInt(engine, *self, a4) : caller);
}

}  // namespace

LineStep DrawClearScreen(Engine& engine, int32_t, int32_t, int32_t, int32_t, int32_t) {
  elDraw::ClearBackBuffer(engine);
  return kNextLine;
}

LineStep DrawPresent(Engine& engine, int32_t, int32_t, int32_t, int32_t, int32_t) {
  elDraw::Present(engine);
  return kNextLine;
}

LineStep DrawFillScreen(Engine& engine, int32_t, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  // One positive channel is enough for the colour path, where the others are clamped: -5, 0, 300
  // fills with 0, 0, 255.
  if (a1 <= 0 && a2 <= 0 && a3 <= 0) {
    elDraw::FillBackBuffer(engine);
    return kNextLine;
  }
  const DrawState& d = engine.draw;
  if (!d.backBuffer) return kNextLine;
  const uint32_t red = static_cast<uint32_t>(std::clamp(a1, 0, 255));
  const uint32_t green = static_cast<uint32_t>(std::clamp(a2, 0, 255));
  const uint32_t blue = static_cast<uint32_t>(std::clamp(a3, 0, 255));
  uint32_t pixel;
  if (engine.app.colorDepth32) {
    // Eight bits a channel: the colour itself.
    pixel = plat::PixelFromColor(d.backBuffer->format(), red | green << 8 | blue << 16);
  } else {
    // Five bits a channel, placed as the pack images place theirs.
    auto five = [](uint32_t c) { return c * 31 / 255; };
    // The division rounds down, so only 255 reaches the full 31: 254 * 31 / 255 is 30.
    pixel = five(red) << d.packRedShift | five(green) << d.packGreenShift |
            five(blue) << d.packBlueShift;
  }
  elDraw::FillRect(engine, 0, 0, engine.sceneFile.configWidth, engine.sceneFile.configHeight,
                   pixel);
  return kNextLine;
}

LineStep DrawSetSourceRect(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                           int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  Event* target = self ? EventAt(engine.events, EventOrCaller(a1, caller)) : nullptr;
  if (!target) return kNextLine;
  auto value = [&](int64_t variable) {
    return plat::TruncToInt32(ReadVariable(engine, *self, variable));
  };
  // The variables are the caller's, whatever the target is. All are read before the target is
  // changed, and a2 + 1 is formed in 64 bits so that it cannot overflow.
  const int32_t x = value(a2), y = value(int64_t{a2} + 1), w = value(a3), h = value(a4);
  // Particle kinds have their active clip rectangle set, with the authored clip supplying kept
  // values. Other kinds have the dDraw fields set, which DrawFigure also uses as its clip
  // rectangle.
  const bool particles = IsParticleKind(target->get(fld::kind));
  const RectFields& set = particles ? kActiveClip : kSourceRect;
  const RectFields& authored = particles ? kAuthoredClip : kAuthoredFrame;
  const int32_t left = a2 != 0 ? x : target->get(authored.left);
  const int32_t top = a2 != 0 ? y : target->get(authored.top);
  // A kept width is the authored one even when the position is new: authored edges 10 and 42 with
  // a new x of 100 give 100 to 132.
  const int32_t width =
      a3 != 0 ? w : Wrapped(int64_t{target->get(authored.right)} - target->get(authored.left));
  const int32_t height =
      a4 != 0 ? h : Wrapped(int64_t{target->get(authored.bottom)} - target->get(authored.top));
  target->set(set.left, left);
  target->set(set.top, top);
  target->set(set.right, Wrapped(int64_t{left} + width));
  target->set(set.bottom, Wrapped(int64_t{top} + height));
  return kNextLine;
}

LineStep DrawSetColorKey(Engine& engine, int32_t, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  // Red takes the low byte, then green, then blue: 255, 128, 0 packs as 0x0080FF. Channels are
  // masked here, not clamped as in DrawFillScreen, so 256 counts as 0.
  const int32_t colour = (a2 & 0xFF) | (a3 & 0xFF) << 8 | (a4 & 0xFF) << 16;
  // Images and textures get the same mode and colour, so that the two stay in step.
  elDraw::KeySceneImages(engine, a1, colour);
  el4D::KeySceneTextures(engine, a1, colour, el4D::KeyPixelSource::ImageSurface);
  return kNextLine;
}

LineStep DrawSetColor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  auto lowByte = [&](int32_t variable) { return VarInt(engine, *self, variable) & 0xFF; };
  // One colour for the whole engine, not one per event: it also applies to figures that other
  // events draw afterwards.
  engine.app.primitiveColor = lowByte(a1) | lowByte(a2) << 8 | lowByte(a3) << 16;
  return kNextLine;
}

// A figure between two world points held by the caller's variables, shown relative to
// the caller, inside the caller's clip rectangle when it has one. The clip rectangle
// is the scene's view again afterwards, whether or not anything was drawn.
template <Figure F>
LineStep DrawFigure(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  // The camera is brought to a whole pixel before it is subtracted, and the difference is
  // converted again: a caller at 100.7 and a point at 150.2 give 150.2 - 100, pixel 50.
  const int32_t cx = PixelOf(self->get(fld::cXnpos)), cy = PixelOf(self->get(fld::cYnpos));
  auto screen = [&](int32_t variable, int32_t camera) {
    return PixelOf(static_cast<double>(ReadVariable(engine, *self, variable)) - camera);
  };
  const int32_t x1 = screen(a1, cx), y1 = screen(a2, cy), x2 = screen(a3, cx), y2 = screen(a4, cy);
  if (self->get(fld::dDwType) != 0)
    SetViewClip(engine, self->get(fld::dDrawX1), self->get(fld::dDrawY1), self->get(fld::dDrawX2),
                self->get(fld::dDrawY2));
  const int32_t colour = engine.app.primitiveColor;
  // The filled box is drawn without the lock and the per-depth routines, and it takes no clip
  // mode.
  if constexpr (F == Figure::FilledBox) {
    elDraw::FillBox(engine, x1, y1, x2, y2, colour);
  } else {
    const FigureRoutines& r = engine.app.colorDepth32 ? kFigures32 : kFigures16;
    // When the lock fails nothing is drawn, but control still reaches the clip reset below.
    if (r.lock(engine)) {
      switch (F) {
        case Figure::Line:
          r.line(engine, x1, y1, x2, y2, colour, kPerPixel);
          break;
        case Figure::Box:
          r.line(engine, x1, y1, x2, y1, colour, kPerPixel);
          r.line(engine, x1, y1, x1, y2, colour, kPerPixel);
          r.line(engine, x2, y1, x2, y2, colour, kPerPixel);
          r.line(engine, x1, y2, x2, y2, colour, kPerPixel);
          break;
        case Figure::Ellipse:
          r.ellipse(engine, x1, y1, x2, y2, colour, kPerPixel);
          break;
        case Figure::LineAdd:
          r.lineAdd(engine, x1, y1, x2, y2, colour, kPerPixel);
          break;
        // Already drawn by the branch above; the case is here so that the switch names every
        // figure.
        case Figure::FilledBox:
          break;
      }
      engine.draw.backBuffer->unlock();
      // Cleared together with the unlock, as it would otherwise go on naming a surface whose lock
      // has ended.
      engine.draw.lockSurface = nullptr;
    }
  }
  elDraw::ResetClipToView(engine);
  return kNextLine;
}

// The template's body is in this source file, so each figure used elsewhere needs an instantiation
// here, or the program will not link. A new Figure value needs its own line.
template LineStep DrawFigure<Figure::Line>(Engine&, int32_t, int32_t, int32_t, int32_t, int32_t);
template LineStep DrawFigure<Figure::Box>(Engine&, int32_t, int32_t, int32_t, int32_t, int32_t);
template LineStep DrawFigure<Figure::FilledBox>(Engine&, int32_t, int32_t, int32_t, int32_t,
                                                int32_t);
template LineStep DrawFigure<Figure::Ellipse>(Engine&, int32_t, int32_t, int32_t, int32_t, int32_t);
template LineStep DrawFigure<Figure::LineAdd>(Engine&, int32_t, int32_t, int32_t, int32_t, int32_t);

LineStep FlatSetColor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  const int32_t flat = TargetFlat(engine, caller, a4);
  if (flat == 0) return kNextLine;
  // 10000 is full strength, 1.0, and 5000 is 0.5.
  auto channel = [](int32_t tenThousandths) { return static_cast<float>(tenThousandths * 0.0001); };
  el4D::SetFlatColor(engine, flat, el4D::FlatVertices::All, channel(a1), channel(a2), channel(a3));
  return kNextLine;
}

template <el4D::FlatVertices V>
LineStep FlatSetColorOfVariables(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                 int32_t a4) {
  const int32_t flat = TargetFlat(engine, caller, a4);
  if (flat == 0) return kNextLine;
  // The dereference relies on TargetFlat, which returns 0 when the caller does not exist.
  Event& self = *EventAt(engine.events, caller);
  auto channel = [&](int32_t variable) {
    return static_cast<float>(Hundredths(ReadVariable(engine, self, variable)));
  };
  el4D::SetFlatColor(engine, flat, V, channel(a1), channel(a2), channel(a3));
  return kNextLine;
}

template LineStep FlatSetColorOfVariables<el4D::FlatVertices::All>(Engine&, int32_t, int32_t,
                                                                   int32_t, int32_t, int32_t);
template LineStep FlatSetColorOfVariables<el4D::FlatVertices::TopLeft>(Engine&, int32_t, int32_t,
                                                                       int32_t, int32_t, int32_t);
template LineStep FlatSetColorOfVariables<el4D::FlatVertices::TopRight>(Engine&, int32_t, int32_t,
                                                                        int32_t, int32_t, int32_t);
template LineStep FlatSetColorOfVariables<el4D::FlatVertices::BottomLeft>(Engine&, int32_t, int32_t,
                                                                          int32_t, int32_t,
                                                                          int32_t);
template LineStep FlatSetColorOfVariables<el4D::FlatVertices::BottomRight>(Engine&, int32_t,
                                                                           int32_t, int32_t,
                                                                           int32_t, int32_t);

}  // namespace orvel
