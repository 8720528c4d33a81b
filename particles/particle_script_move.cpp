#include "particles/particle_script_move.h"

#include "engine/emitter_fields.h"
#include "engine/engine.h"
#include "events/motion_types.h"
#include "particles/emitter_particles.h"

namespace orvel {
namespace {

void CopyIntoHost(const Particle& p, const TrailPoint& newest, Event& host) {
  host.set(fld::cMAngle, plat::TruncToInt32(p.direction));
  host.set(fld::cMSpeed, p.speed);
  host.set(fld::cScrCnt, p.age);
  host.set(fld::cNowFlg, p.age == 1 ? 0 : 1);
  host.set(fld::kind, SpriteEvent);
  host.set(fld::state, EventActive);
  host.set(fld::dSXsiz, p.width);
  host.set(fld::dSYsiz, p.height);
  host.set(fld::cXadd, p.vx);
  host.set(fld::cYadd, p.vy);
  host.set(fld::cXnpos, p.x);
  host.set(fld::cYnpos, p.y);
  host.set(fld::cXpos, newest.x);
  host.set(fld::cYpos, newest.y);
  host.set(fld::cXlsadd, p.x - newest.x);
  host.set(fld::cYlsadd, p.y - newest.y);
  for (I32Field f : {fld::cRetVal, fld::parentFrame, fld::cHitDir, fld::cHitEvt}) host.set(f, 0);
}

void CopyBack(const Event& host, Particle& p) {
  p.x = host.get(fld::cXnpos);
  p.y = host.get(fld::cYnpos);
  p.width = host.get(fld::dSXsiz);
  p.height = host.get(fld::dSYsiz);
  p.vx = host.get(fld::cXadd);
  p.vy = host.get(fld::cYadd);
  p.direction = static_cast<float>(host.get(fld::cMAngle));
  p.speed = host.get(fld::cMSpeed);
}

}  // namespace

void MoveScriptedParticle(MovingParticle& m) {
  Engine& engine = m.engine;
  EventTableState& t = engine.events;
  const int32_t spare = t.eventCount;
  Event* host = EventAt(t, spare);
  if (!host) return;
  CopyIntoHost(m.p, m.trail[0], *host);
  // The script runs as the spare event's own: its parent link and the variables of the
  // running event refer to the spare event; the pass goes on from the emitter afterwards.
  const int32_t running = t.currentEvent;
  t.currentEvent = spare;
  RunFunctionList(engine, spare);
  t.currentEvent = running;
  // The script may have fired bursts or tested particles of this emitter: take the
  // particle again.
  const EmitterParticles ps = ParticlesOf(engine, m.emitterIndex);
  host = EventAt(t, spare);
  if (!ps || !host || m.slot >= ps.count) return;
  Particle& p = ps.at(m.slot);
  if (host->get(fld::state) < kLiveStateAbove) p.age = ps.emitter->get(fld::particleLife);
  CopyBack(*host, p);
}

}  // namespace orvel
