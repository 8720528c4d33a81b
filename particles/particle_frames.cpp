#include "particles/particle_frames.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "d3d/d3d_device.h"
#include "draw/blits.h"
#include "draw/primitives.h"
#include "draw/render_target.h"
#include "draw/view_clip.h"
#include "engine/emitter_fields.h"
#include "engine/engine.h"
#include "particles/emitter_particles.h"
#include "particles/particle_arrays.h"
#include "particles/particle_bursts.h"
#include "particles/particle_moves.h"
#include "particles/particle_styles.h"

namespace orvel {
namespace {

using plat::TruncToInt32;

constexpr int32_t kEchoMoveMode = 11;
constexpr int32_t kScriptedMoveMode = 12;

bool IsEcho(const Event& e) {
  return e.get(fld::moveMode) == kEchoMoveMode;
}

// The event whose particles are drawn: the event itself, or an echo's source, which an
// echo's first frame prepares from (the source's trail and life, the echo's colours).
struct Owner {
  int32_t index;
  ParticleRing ring;
};
Owner OwnerOf(Engine& engine, int32_t index, Event& e) {
  if (!IsEcho(e)) return {index, RingOf(engine, index)};
  const int32_t source = e.get(fld::sourceEmitter);
  const ParticleRing ring = RingOf(engine, source);
  if (e.get(fld::prepared) == 0 && ring.event && IsParticleKind(ring.event->get(fld::kind)))
    PrepareSteps(e, ring.event->get(fld::trailLength), ring.event->get(fld::particleLife));
  return {source, ring};
}

bool HasLiveParticles(const Owner& o) {
  return o.ring.count > 0 && o.ring.event->get(fld::liveCount) != 0;
}

// frameParity 1 updates on frames with alternateFrame set, other nonzero values on
// frames with it clear.
bool SkipsThisFrame(const Engine& engine, const Event& e) {
  const int32_t parity = e.get(fld::frameParity);
  if (parity == 0) return false;
  const bool alternate = engine.app.alternateFrame != 0;
  return parity == 1 ? !alternate : alternate;
}

// The draw offset: none without an anchor event (or with one outside the table); the
// negated world position of the anchor over a map; else where it was drawn this frame.
void TakeAnchor(Engine& engine, Event& e) {
  int32_t x = 0, y = 0;
  const int32_t anchor = e.get(fld::anchorEvent);
  if (const Event* a = anchor != 0 ? EventAt(engine.events, anchor) : nullptr) {
    if (e.get(fld::mapEvent) != 0) {
      x = WrapInt32(-int64_t{TruncToInt32(a->get(fld::cXnpos))});
      y = WrapInt32(-int64_t{TruncToInt32(a->get(fld::cYnpos))});
    } else {
      x = WrapInt32(int64_t{TruncToInt32(a->get(fld::dXdwpos))} + a->get(fld::centreOffsetX));
      y = WrapInt32(int64_t{TruncToInt32(a->get(fld::dYdwpos))} + a->get(fld::centreOffsetY));
    }
  }
  e.set(fld::anchorX, x);
  e.set(fld::anchorY, y);
}

// One random change of a wind component, held within its limit when it has one.
int32_t Blow(Engine& engine, int32_t wind, int32_t range, int32_t offset, int32_t limit) {
  const int32_t change = TruncToInt32(RandomUnit(engine) * range - offset);
  const int64_t w = int64_t{wind} + change;
  if (limit == 0 || std::llabs(w) <= limit) return WrapInt32(w);
  return w < 0 ? WrapInt32(int64_t{range} - limit) : WrapInt32(int64_t{limit} - range);
}

void TakeWind(Engine& engine, Event& e) {
  e.set(fld::windX, Blow(engine, e.get(fld::windX), e.get(fld::windRangeX), e.get(fld::windOffsetX),
                         e.get(fld::windLimitX)));
  e.set(fld::windY, Blow(engine, e.get(fld::windY), e.get(fld::windRangeY), e.get(fld::windOffsetY),
                         e.get(fld::windLimitY)));
}

// The style set of the frame (none on a late frame), then the event's clip.
void BeginDrawing(Engine& engine, const Event& e) {
  if (engine.app.skipDrawing)
    ClearParticleStyles(engine);
  else if (engine.app.colorDepth32 == 1)
    InstallParticleStyles32(engine);
  else
    InstallParticleStyles16(engine);
  if (e.get(fld::clipEnabled) != 0)
    SetViewClip(engine, e.get(fld::activeClipRect(0)), e.get(fld::activeClipRect(1)),
                e.get(fld::activeClipRect(2)), e.get(fld::activeClipRect(3)));
}

void SetFilters(Engine& engine, const Event& e) {
  if (!engine.d3d.use3D) return;
  D3DState& d = engine.d3d;
  d.minFilterMode = e.get(fld::textureFilter1) != 0 ? 2 : 1;
  d.magFilterMode = e.get(fld::textureFilter2) != 0 ? 2 : 1;
  el4D::SetTextureFilter(engine, d.minFilterMode, d.magFilterMode);
}

// The lock of the render target for one batch of pixel styles, released when it ends.
class TargetLock {
 public:
  explicit TargetLock(Engine& engine) : d_(engine.draw) {
    const int32_t locked = engine.app.colorDepth32 ? elDraw::LockBackBuffer32(engine)
                                                   : elDraw::LockBackBuffer16(engine);
    if (locked) surface_ = d_.lockSurface;
  }
  ~TargetLock() {
    if (!surface_) return;
    surface_->unlock();
    if (d_.lockSurface == surface_) d_.lockSurface = nullptr;
  }
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;
  bool ok() const { return surface_ != nullptr; }

 private:
  DrawState& d_;
  plat::Surface* surface_ = nullptr;
};

// Runs body where the style draws: sprite styles without a lock and only with a
// template; the others inside one lock, additive ones of an emitter on a copy of the
// screen in the scratch surface, copied back afterwards. The render target is the back
// buffer again whatever happened.
template <typename Body>
void DrawWithTarget(Engine& engine, const Event& style, bool redirect, Body&& body) {
  const int32_t s = style.get(fld::drawStyle);
  if (IsSpriteStyle(s)) {
    if (style.get(fld::templateEvent) != 0) body();
    return;
  }
  const bool additive = redirect && IsAdditiveStyle(s);
  const int32_t scratch = engine.draw.scratchSurface;
  const elDraw::WideRect screen{0, 0, engine.sceneFile.configWidth, engine.sceneFile.configHeight};
  std::optional<RenderTargetScope> onScratch;
  if (additive) {
    elDraw::GrabToObject(engine, scratch, screen);
    onScratch.emplace(engine, scratch, false);
    if (!onScratch->ok()) return;
  }
  bool drew = false;
  {
    const TargetLock lock(engine);
    if (lock.ok()) {
      body();
      drew = true;
    }
  }
  if (additive) {
    onScratch.reset();
    if (drew) elDraw::BltFastOpaque(engine, 0, 0, scratch, screen);
  }
}

// Every particle of the owner's array that is not free, in array order.
void DrawInArrayOrder(Engine& engine, const Owner& o, int32_t styleIndex) {
  for (int32_t slot = 0; slot < o.ring.count; ++slot)
    if (o.ring.array->particles[static_cast<size_t>(slot)].age != 0)
      DrawParticleStyle(engine, o.index, slot, styleIndex);
}

// Move mode 12's host for this update: the spare record takes the emitter's script,
// start point and parent (relative to the spare itself), the particle's hit box, and
// cleared banks.
void PrepareScriptHost(Engine& engine, int32_t index, const Event& e) {
  const int32_t spareIndex = engine.events.eventCount;
  Event* spare = EventAt(engine.events, spareIndex);
  if (!spare) return;
  const Event* t = IsSpriteStyle(e.get(fld::drawStyle))
                       ? EventAt(engine.events, e.get(fld::templateEvent))
                       : nullptr;
  spare->set(fld::cActEvt, index);
  spare->set(fld::cHitRan, t ? t->get(fld::cHitRan) : 1);
  const auto less = [](int32_t v, int32_t centre) { return WrapInt32(int64_t{v} - centre); };
  const int32_t cx = t ? t->get(fld::centreOffsetX) : 0, cy = t ? t->get(fld::centreOffsetY) : 0;
  spare->set(fld::cHitX1, t ? less(t->get(fld::cHitX1), cx) : -1);
  spare->set(fld::cHitY1, t ? less(t->get(fld::cHitY1), cy) : -1);
  spare->set(fld::cHitX2, t ? less(t->get(fld::cHitX2), cx) : 1);
  spare->set(fld::cHitY2, t ? less(t->get(fld::cHitY2), cy) : 1);
  spare->set(fld::cInitX, e.get(fld::emitX));
  spare->set(fld::cInitY, e.get(fld::emitY));
  spare->set(fld::functionListEvent, e.get(fld::particleScript));
  const int32_t anchor = e.get(fld::anchorEvent);
  spare->set(fld::cParent, anchor > 0 ? WrapInt32(int64_t{anchor} - spareIndex) : 0);
  for (int k = 0; k < fld::kBBankSize; ++k) spare->set(fld::b(k), 0);
  for (int k = 0; k < fld::kFloatBankSize; ++k) spare->set(fld::f(k), 0.0f);
  for (int k = 0; k < fld::kLBankSize; ++k) spare->set(fld::l(k), 0);
  for (int k = 0; k < fld::kIBankSize; ++k) spare->set(fld::i(k), 0);
}

// An emitter update walking its array; a reallocation asked for meanwhile (a record
// load in a particle script) happens when the outermost walk is over.
class WalkScope {
 public:
  explicit WalkScope(Engine& engine) : engine_(engine) { ++engine_.particles.walkDepth; }
  ~WalkScope() {
    ParticleState& ps = engine_.particles;
    if (--ps.walkDepth == 0 && ps.reallocationPending) ReallocateParticleArrays(engine_);
  }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  Engine& engine_;
};

// Every point one place older, the particle's position the newest. A trail of a few
// points is moved in blocks of four, not by a library call: the first four points are
// read before anything is written, the rest move block by block from the oldest end,
// and the first four land last, over whatever the lowest block wrote with the same
// values.
void ShiftTrail(TrailPoint* trail, int32_t length, const Particle& p) {
  if (length >= 4) {
    TrailPoint first[4], block[4];
    std::memcpy(first, trail, sizeof first);
    for (int32_t q = length; q > 4; q -= 4) {
      std::memcpy(block, trail + q - 4, sizeof block);
      std::memcpy(trail + q - 3, block, sizeof block);
    }
    std::memcpy(trail + 1, first, sizeof first);
  } else {
    if (length >= 3) trail[3] = trail[2];
    if (length >= 2) trail[2] = trail[1];
    if (length >= 1) trail[1] = trail[0];
  }
  trail[0] = {p.x, p.y};
}

// A detached coordinate moved against the anchor's movement.
float Shifted(float v, int32_t previous, int32_t now) {
  return static_cast<float>(v + static_cast<double>(int64_t{previous} - now));
}

// Outside the clip rectangle in force, grown by the margin, at the particle's screen
// position.
bool IsCulled(const Engine& engine, const Event& e, const Particle& p) {
  if (e.get(fld::cullOutside) != 1) return false;
  const DrawState& d = engine.draw;
  const int64_t sx = TruncToInt32(e.get(fld::anchorX) + static_cast<double>(p.x));
  const int64_t sy = TruncToInt32(e.get(fld::anchorY) + static_cast<double>(p.y));
  const int64_t m = e.get(fld::cullMargin);
  return sx < d.clipLeft - m || sx >= d.clipRight + m || sy < d.clipTop - m ||
         sy >= d.clipBottom + m;
}

// One update of every particle that is not free, in ring order from the cursor: trail,
// move, detach, cull or draw, age, death.
void UpdateOwnParticles(Engine& engine, int32_t index, const ParticleRing& ring) {
  Event& e = *ring.event;
  const int32_t start = RingSlot(e.get(fld::ringCursor), ring.count);
  for (int32_t k = 0; k < ring.count; ++k) {
    const int32_t slot = start + k < ring.count ? start + k : start + k - ring.count;
    Particle& p = ring.array->particles[static_cast<size_t>(slot)];
    if (p.age == 0) continue;
    ShiftTrail(ring.array->trail(slot), ring.trailLength, p);
    if (p.age > 0) MoveParticleIn(engine, index, ParticlesIn(ring.event, ring.array), slot);
    const int32_t axes = e.get(fld::detachAxes);
    if (axes == 1 || axes == 2) p.x = Shifted(p.x, e.get(fld::prevAnchorX), e.get(fld::anchorX));
    if (axes == 1 || axes == 3) p.y = Shifted(p.y, e.get(fld::prevAnchorY), e.get(fld::anchorY));
    if (!IsCulled(engine, e, p))
      DrawOwnParticleStyle(engine, e, index, *ring.array, slot);
    else if (p.age > 0)
      p.age = -1;
    // Only a particle alive until now can die of age, so that a life of 0 or less lets
    // each particle live one update and a dying or freed one never dies again.
    const bool wasAlive = p.age > 0;
    p.age = WrapInt32(int64_t{p.age} + 1);
    if (p.age == 0) e.set(fld::liveCount, WrapInt32(int64_t{e.get(fld::liveCount)} - 1));
    if (wasAlive && p.age > e.get(fld::particleLife)) {
      if (e.get(fld::deathEmitter) > 0) FireSubEmitter(engine, index, slot, SubEmitter::DeathOfAge);
      p.age = -1 - ring.trailLength;
    }
  }
}

}  // namespace

void InstallParticleKinds(Engine& engine) {
  engine.events.eventKindTable[ParticleEmitterEvent] = UpdateParticleEmitter;
  engine.events.eventKindTable[ParticleDisplayEvent] = DrawParticleDisplay;
  engine.particles.emitBurst = EmitParticleBurst;
}

void UpdateParticleEmitter(Engine& engine, int32_t index) {
  Event* found = EventAt(engine.events, index);
  if (!found) return;
  Event& e = *found;
  const bool echo = IsEcho(e);
  if (!echo && e.get(fld::state) == EventActive) {
    e.set(fld::emitCounter, WrapInt32(int64_t{e.get(fld::emitCounter)} + 1));
    if (e.get(fld::emitCounter) > e.get(fld::emitInterval)) {
      e.set(fld::emitCounter, 0);
      EmitParticleBurst(engine, index);
    }
  }
  const Owner owner = OwnerOf(engine, index, e);
  if (SkipsThisFrame(engine, e)) return;
  e.set(fld::prevAnchorX, e.get(fld::anchorX));
  e.set(fld::prevAnchorY, e.get(fld::anchorY));
  TakeAnchor(engine, e);
  TakeWind(engine, e);
  if (!HasLiveParticles(owner)) return;
  BeginDrawing(engine, e);
  SetFilters(engine, e);
  if (echo) {
    if (e.get(fld::state) == EventActive)
      DrawWithTarget(engine, e, true, [&] { DrawInArrayOrder(engine, owner, index); });
  } else {
    const WalkScope walk(engine);
    if (e.get(fld::moveMode) == kScriptedMoveMode) PrepareScriptHost(engine, index, e);
    DrawWithTarget(engine, e, true, [&] { UpdateOwnParticles(engine, index, owner.ring); });
  }
  ResetViewClip(engine);
}

void DrawParticleDisplay(Engine& engine, int32_t index) {
  Event* found = EventAt(engine.events, index);
  if (!found) return;
  Event& e = *found;
  const Owner owner = OwnerOf(engine, index, e);
  if (!HasLiveParticles(owner) || SkipsThisFrame(engine, e)) return;
  TakeAnchor(engine, e);
  BeginDrawing(engine, e);
  if (!IsEcho(e) || e.get(fld::state) == EventActive)
    DrawWithTarget(engine, e, false, [&] { DrawInArrayOrder(engine, owner, index); });
  ResetViewClip(engine);
}

}  // namespace orvel
