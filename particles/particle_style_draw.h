// What the draw styles share: the particle being drawn with the events it comes from,
// its screen points, the colours of the style event (start, end, by age, along the
// trail), the trail walks, the random offsets, and the 16-bit or 32-bit pens and line
// routines a style is written over.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "draw/locked_target.h"
#include "draw/primitives.h"
#include "engine/draw_state.h"
#include "engine/emitter_fields.h"
#include "engine/event_record.h"
#include "engine/particle_state.h"
#include "engine/particle_style_state.h"
#include "platform/crt.h"

namespace orvel {

struct Engine;

// A screen position; sums wrap around as 32-bit integers do.
struct ScreenPoint {
  int32_t x, y;
};
inline int32_t WrapAdd(int64_t a, int64_t b) {
  return static_cast<int32_t>(a + b);
}
inline ScreenPoint Offset(ScreenPoint p, int32_t dx, int32_t dy) {
  return {WrapAdd(p.x, dx), WrapAdd(p.y, dy)};
}

// A position on the screen: truncated, plus the anchor.
inline ScreenPoint OnScreen(float x, float y, int32_t anchorX, int32_t anchorY) {
  return {WrapAdd(plat::TruncToInt32(x), anchorX), WrapAdd(plat::TruncToInt32(y), anchorY)};
}

// The particle in its slot of the owner's array and the style event whose colours,
// steps, anchor and sprite settings draw it. For an emitter both events are the same.
struct ParticleDraw {
  Engine& engine;
  const Event& owner;
  const Event& style;
  int32_t styleIndex;
  const Particle& particle;
  const TrailPoint* trail;  // trailLength + 1 points, point 0 the newest
  int32_t trailLength;
  int32_t anchorX, anchorY;  // of the style event

  bool alive() const { return particle.age > 0; }
  // The particle and trail point i on the screen: truncated, plus the style's anchor.
  ScreenPoint head() const { return onScreen(particle.x, particle.y); }
  ScreenPoint point(int32_t i) const { return onScreen(trail[i].x, trail[i].y); }
  ScreenPoint onScreen(float x, float y) const { return OnScreen(x, y, anchorX, anchorY); }
};

// A colour value 0x00BBGGRR from the low byte of each channel.
inline int32_t ColourValue(int32_t r, int32_t g, int32_t b) {
  return static_cast<int32_t>((static_cast<uint32_t>(r) & 255) |
                              ((static_cast<uint32_t>(g) & 255) << 8) |
                              ((static_cast<uint32_t>(b) & 255) << 16));
}
inline int32_t StartColour(const ParticleDraw& d) {
  const Event& s = d.style;
  return ColourValue(s.get(fld::startRed), s.get(fld::startGreen), s.get(fld::startBlue));
}
inline int32_t EndColour(const ParticleDraw& d) {
  const Event& s = d.style;
  return ColourValue(s.get(fld::endRed), s.get(fld::endGreen), s.get(fld::endBlue));
}
// The start colour less `age` life steps, in double.
inline int32_t LifeColour(const ParticleDraw& d, int32_t age) {
  const Event& s = d.style;
  auto channel = [&](I32Field start, F32Field step) {
    return plat::TruncToInt32(static_cast<double>(s.get(start)) -
                              static_cast<double>(age) * static_cast<double>(s.get(step)));
  };
  return ColourValue(channel(fld::startRed, fld::lifeStepRed),
                     channel(fld::startGreen, fld::lifeStepGreen),
                     channel(fld::startBlue, fld::lifeStepBlue));
}
// The same with the age taken as a single-precision float and worked in float.
inline int32_t LifeColourSingle(const ParticleDraw& d, int32_t age) {
  const Event& s = d.style;
  const float a = static_cast<float>(age);
  auto channel = [&](I32Field start, F32Field step) {
    return plat::TruncToInt32(static_cast<float>(s.get(start)) - a * s.get(step));
  };
  return ColourValue(channel(fld::startRed, fld::lifeStepRed),
                     channel(fld::startGreen, fld::lifeStepGreen),
                     channel(fld::startBlue, fld::lifeStepBlue));
}

// The colour stepped once per trail point or segment: a tail run starts at the end
// colour and rises by the trail steps, a head run starts at the start colour and falls.
class ColourRun {
 public:
  static ColourRun Tail(const ParticleDraw& d);
  static ColourRun Head(const ParticleDraw& d);
  int32_t colour() const {
    return ColourValue(plat::TruncToInt32(r_), plat::TruncToInt32(g_), plat::TruncToInt32(b_));
  }
  void step() {
    r_ += dr_;
    g_ += dg_;
    b_ += db_;
  }

 private:
  // From the colour in the three fields, stepping up (direction 1) or down (-1).
  ColourRun(const Event& style, I32Field r, I32Field g, I32Field b, float direction);
  float r_, g_, b_, dr_, dg_, db_;
};

// The screen colours of the tail run after 0 .. steps - 1 steps (steps >= 1), made once
// for the style event's settings and the screen's channels and kept (in the style state)
// until either changes.
void MakeTailRunColours(const ParticleDraw& d, TailRunColours& kept, size_t steps);
inline const elDraw::ScreenColour* TailRunColoursOf(const ParticleDraw& d, TailRunColours& kept,
                                                    const elDraw::ChannelLayout& channels,
                                                    int32_t steps) {
  const Event& s = d.style;
  const std::array<uint32_t, 6> settings = {static_cast<uint32_t>(s.get(fld::endRed)),
                                            static_cast<uint32_t>(s.get(fld::endGreen)),
                                            static_cast<uint32_t>(s.get(fld::endBlue)),
                                            std::bit_cast<uint32_t>(s.get(fld::trailStepRed)),
                                            std::bit_cast<uint32_t>(s.get(fld::trailStepGreen)),
                                            std::bit_cast<uint32_t>(s.get(fld::trailStepBlue))};
  const size_t wanted = static_cast<size_t>(steps);
  if (settings != kept.settings || !(channels == kept.channels) || kept.colours.size() < wanted) {
    kept.settings = settings;
    kept.channels = channels;
    MakeTailRunColours(d, kept, wanted);
  }
  return kept.colours.data();
}

// Trail indices from `from` down to `to` (none when from < to).
struct TrailRun {
  int32_t from, to;
};
// Alive: every point, oldest first; dying: the -age oldest points. A dying particle's
// age runs from -1 - trailLength up to -1; an age below that (the record's trail changed
// under the array) still stays within the trail.
inline TrailRun PointWalk(const ParticleDraw& d) {
  const int32_t last = d.trailLength;
  if (d.alive()) return {last, 0};
  return {last, std::max(last + d.particle.age + 1, 0)};
}
// Alive: the points no older than the particle; dying: as PointWalk.
inline TrailRun AgeLimitedPointWalk(const ParticleDraw& d) {
  if (d.alive()) return {std::min(d.particle.age, d.trailLength), 0};
  return PointWalk(d);
}
// The segments T[i-1]-T[i] of a segment walk by their i, oldest first; the head segment
// from the particle to T[0] follows them for a living particle.
inline TrailRun SegmentWalk(const ParticleDraw& d) {
  const int32_t last = d.trailLength;
  if (d.alive()) return {std::min(d.particle.age, last), 1};
  return {last, std::max(last + d.particle.age + 2, 1)};
}

// One value of the engine's random sequence reduced: -1, 0 or 1; 0 .. n - 1.
int32_t RandomStep3(Engine& engine);
int32_t RandomSpread(Engine& engine, int32_t n);

using LineDraw = int32_t (*)(Engine&, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t colour, int32_t clipMode);

// The line routines of one depth; a line style is one template over them.
template <bool Depth32>
struct PixelRoutines {
  static constexpr LineDraw line = Depth32 ? elDraw::DrawLine32 : elDraw::DrawLine16;
  static constexpr LineDraw lineAdd = Depth32 ? elDraw::DrawLineAdd32 : elDraw::DrawLineAdd16;
};

// How a pen writes a pixel: the colour itself, the pixel plus the colour, or the left
// neighbour plus the colour.
enum class PixelOp { Plain, Add, AddFromLeft };

// Single pixels of one kind written onto the locked render target of one depth, read
// once per particle; a dot style is one template over the depth.
template <bool Depth32, PixelOp Op>
class Pen {
 public:
  explicit Pen(const DrawState& d) : target_(d) {}
  elDraw::ScreenColour colour(int32_t colour) const { return target_.colour(colour); }
  void operator()(ScreenPoint p, const elDraw::ScreenColour& c) const {
    if constexpr (Op == PixelOp::Plain)
      target_.put(p.x, p.y, c);
    else if constexpr (Op == PixelOp::Add)
      target_.putAdd(p.x, p.y, c);
    else
      target_.putAddFromLeft(p.x, p.y, c);
  }
  void operator()(ScreenPoint p, int32_t colour) const { (*this)(p, this->colour(colour)); }

 private:
  elDraw::LockedTarget<Depth32 ? 32 : 16> target_;
};
template <bool Depth32>
using PlainPen = Pen<Depth32, PixelOp::Plain>;
template <bool Depth32>
using AddPen = Pen<Depth32, PixelOp::Add>;
template <bool Depth32>
using SmearPen = Pen<Depth32, PixelOp::AddFromLeft>;

// Every line of the styles tests each of its pixels against the clip rectangle.
constexpr int32_t kClipEachPixel = 1;

}  // namespace orvel
