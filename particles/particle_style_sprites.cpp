// The sprite styles: the style event's template event drawn through its own draw type
// at the particle, or at every point of its trail, with its frame, angle, blend and zoom
// set from the particle's age. The template keeps the last settings.
#include "engine/engine.h"
#include "events/angle_tables.h"
#include "events/event_table.h"
#include "particles/particle_style_draw.h"
#include "particles/particle_style_handlers.h"

namespace orvel {
namespace {

struct Template {
  Event& e;
  int32_t index;
};

// How the template's frames are counted: cAnimSp + 1 calls a frame and L + 1 frames in
// animation 0 (L the first entry of its animation table). A zero among them, or among
// the frames a row, or a table outside the event table, shows frame 0.
struct Animation {
  int64_t wait = 0, frames = 0;
  bool frameZero = true;
};

Animation AnimationOf(Engine& engine, const Event& e) {
  Animation a;
  a.wait = int64_t{e.get(fld::cAnimSp)} + 1;
  const Event* table = EventAt(engine.events, e.get(fld::animTableEvent));
  if (!table) return a;
  a.frames = int64_t{table->get(fld::animationEntry(0))} + 1;
  a.frameZero = a.wait == 0 || a.frames == 0 || e.get(fld::framesPerRow) == 0;
  return a;
}

// The frame after `count` calls at the template's speed, within animation 0.
int32_t FrameByWait(const Animation& a, int64_t count) {
  return a.frameZero ? 0 : static_cast<int32_t>(count / a.wait % a.frames);
}

// The frames of animation 0 spread over the owner's life.
int32_t FrameByLife(const ParticleDraw& d, const Animation& a) {
  if (a.frameZero) return 0;
  const float life = static_cast<float>(int64_t{d.owner.get(fld::particleLife)} + 1);
  return plat::TruncToInt32(static_cast<float>(a.frames) / life *
                            static_cast<float>(d.particle.age));
}

// Once per call: the particle's size and the source rectangle of frame f, from the
// frame grid when the template has an animation table, else its first rectangle.
void SetSizeAndFrame(const ParticleDraw& d, Event& e, int32_t f) {
  e.set(fld::dSXsiz, d.particle.width);
  e.set(fld::dSYsiz, d.particle.height);
  if (e.get(fld::animTableEvent) == 0) {
    e.set(fld::dDrawX1, e.get(fld::initRectLeft));
    e.set(fld::dDrawY1, e.get(fld::cAnimY));
    e.set(fld::dDrawX2, e.get(fld::initRectRight));
    e.set(fld::dDrawY2, e.get(fld::initRectBottom));
    return;
  }
  const int64_t perRow = e.get(fld::framesPerRow);
  const int64_t column = perRow == 0 ? 0 : f % perRow, row = perRow == 0 ? 0 : f / perRow;
  const int64_t x1 = column * e.get(fld::frameWidth);
  const int64_t y1 = e.get(fld::cAnimY) + row * e.get(fld::frameHeight);
  e.set(fld::dDrawX1, static_cast<int32_t>(x1));
  e.set(fld::dDrawY1, static_cast<int32_t>(y1));
  e.set(fld::dDrawX2, static_cast<int32_t>(x1 + e.get(fld::frameWidth)));
  e.set(fld::dDrawY2, static_cast<int32_t>(y1 + e.get(fld::frameHeight)));
}

// What one drawn point shows: its heading, the age that turns the spin, blend and zoom.
struct Look {
  int32_t heading;
  int64_t ageTerm;
  float blend, zoom;
};

// The template centred on the point (x, y) of particle space and drawn.
void DrawAt(const ParticleDraw& d, Template& t, float x, float y, const Look& look) {
  const Event& s = d.style;
  Event& e = t.e;
  e.set(fld::dXdwpos,
        static_cast<float>(d.anchorX) + x - static_cast<float>(e.get(fld::centreOffsetX)));
  e.set(fld::dYdwpos,
        static_cast<float>(d.anchorY) + y - static_cast<float>(e.get(fld::centreOffsetY)));
  const int32_t flags = s.get(fld::spriteFlags);
  int32_t angle = (flags & 1) ? look.heading : 0;
  if (flags & 2) {
    // The hundredth as a float, a little below 0.01: a product of 10000 spins by 99.
    const double spin = static_cast<double>(look.ageTerm) * s.get(fld::spinRate);
    angle = WrapAdd(angle, plat::TruncToInt32(spin * double{0.01f}));
  }
  e.set(fld::dAngle, angle);
  if (s.get(fld::blendFade)) e.set(fld::dBlend, plat::TruncToInt32(look.blend));
  if (s.get(fld::zoomFade)) e.set(fld::dZoom, look.zoom);
  CallDrawType(d.engine, e.get(fld::dDrawFn), t.index);
}

// The living particle itself, blend and zoom faded by its age.
Look ParticleLook(const ParticleDraw& d) {
  const Event& s = d.style;
  const float age = static_cast<float>(d.particle.age);
  return {plat::TruncToInt32(d.particle.direction), d.particle.age,
          static_cast<float>(s.get(fld::startBlend)) - age * s.get(fld::lifeStepBlend),
          static_cast<float>(s.get(fld::startZoom)) - age * s.get(fld::lifeStepZoom)};
}

// The trail points from the oldest drawn, blend and zoom rising from their end values,
// each turned along its way to the newer point; then a living particle itself.
void DrawTrail(const ParticleDraw& d, Template& t) {
  const Event& s = d.style;
  const Particle& p = d.particle;
  const bool heading = (s.get(fld::spriteFlags) & 1) != 0;
  float blend = static_cast<float>(s.get(fld::endBlend));
  float zoom = static_cast<float>(s.get(fld::endZoom));
  const TrailRun run = AgeLimitedPointWalk(d);
  for (int32_t i = run.from; i >= run.to; --i) {
    const TrailPoint& q = d.trail[i];
    const float newerX = i == 0 ? p.x : d.trail[i - 1].x;
    const float newerY = i == 0 ? p.y : d.trail[i - 1].y;
    Look look{0, int64_t{p.age} - i - (d.alive() ? 1 : 2), blend, zoom};
    if (heading)
      look.heading = AngleFromVelocity(d.engine, newerX - q.x, newerY - q.y, t.e.get(fld::dAngle));
    DrawAt(d, t, q.x, q.y, look);
    blend += s.get(fld::trailStepBlend);
    zoom += s.get(fld::trailStepZoom);
  }
  if (d.alive())
    DrawAt(d, t, p.x, p.y,
           {plat::TruncToInt32(p.direction), p.age, static_cast<float>(s.get(fld::startBlend)),
            static_cast<float>(s.get(fld::startZoom))});
}

// The template the style event names; none for 0 or an index outside the table.
template <class Draw>
void WithTemplate(const ParticleDraw& d, Draw&& draw) {
  const int32_t index = d.style.get(fld::templateEvent);
  Event* e = index != 0 ? EventAt(d.engine.events, index) : nullptr;
  if (!e) return;
  Template t{*e, index};
  draw(t, AnimationOf(d.engine, *e));
}

}  // namespace

void DrawParticleSprite(const ParticleDraw& d) {
  if (!d.alive()) return;
  WithTemplate(d, [&](Template& t, const Animation& a) {
    SetSizeAndFrame(d, t.e, FrameByWait(a, d.particle.age));
    DrawAt(d, t, d.particle.x, d.particle.y, ParticleLook(d));
  });
}

void DrawParticleSpriteLifeAnim(const ParticleDraw& d) {
  if (!d.alive()) return;
  WithTemplate(d, [&](Template& t, const Animation& a) {
    const int32_t f = FrameByLife(d, a);
    SetSizeAndFrame(d, t.e, f);
    t.e.set(fld::cNowFrm, static_cast<int16_t>(f));
    DrawAt(d, t, d.particle.x, d.particle.y, ParticleLook(d));
  });
}

void DrawParticleSpriteTrail(const ParticleDraw& d) {
  WithTemplate(d, [&](Template& t, const Animation& a) {
    const int64_t count = d.alive() ? d.particle.age : d.owner.get(fld::particleLife);
    SetSizeAndFrame(d, t.e, FrameByWait(a, count));
    DrawTrail(d, t);
  });
}

void DrawParticleSpriteTrailLifeAnim(const ParticleDraw& d) {
  WithTemplate(d, [&](Template& t, const Animation& a) {
    const int32_t f =
        d.alive() ? FrameByLife(d, a) : (a.frameZero ? 0 : static_cast<int32_t>(a.frames - 1));
    SetSizeAndFrame(d, t.e, f);
    t.e.set(fld::cNowFrm, static_cast<int16_t>(f));
    DrawTrail(d, t);
  });
}

}  // namespace orvel
