#include "functions/spawn_commands.h"

#include "events/angle_tables.h"
#include "events/event_activation.h"
#include "functions/arguments.h"
#include "functions/event_ranges.h"

namespace orvel {
namespace {

enum class Scan : bool { Up, Down };

// Where a spawned event goes: the position it starts from (its initial position is the
// same truncated) and what it takes over from the caller.
struct Placement {
  float x, y, z;
  bool depth;     // initial depth and depth position from the caller
  bool velocity;  // the caller's x and y velocity
  bool zVelocity;
  float vx, vy, vz;
};

// Becomes active, started by the caller.
void Activate(Event& e, int32_t caller) {
  e.set(fld::state, EventActive);
  e.set(fld::cActEvt, caller);
}

// The reset starts from the new initial position, and the previous position equals the
// new one, so the first frame shows no movement.
void Place(Engine& engine, int32_t j, Event& e, const Placement& p) {
  e.set(fld::cInitX, plat::TruncToInt32(p.x));
  e.set(fld::cInitY, plat::TruncToInt32(p.y));
  if (p.depth) e.set(fld::initZ, plat::TruncToInt32(p.z));
  ResetEvent(engine, j);
  e.set(fld::cXnpos, p.x);
  e.set(fld::cYnpos, p.y);
  e.set(fld::cXpos, p.x);
  e.set(fld::cYpos, p.y);
  if (p.depth) {
    e.set(fld::cZnpos, p.z);
    e.set(fld::cZpos, p.z);
  }
  if (p.velocity) {
    e.set(fld::cXadd, p.vx);
    e.set(fld::cYadd, p.vy);
  }
  if (p.zVelocity) e.set(fld::cZadd, p.vz);
}

// The caller's position (plus an offset), at rest.
Placement AtCaller(const Event& self, double dx, double dy) {
  return {static_cast<float>(self.get(fld::cXnpos) + dx),
          static_cast<float>(self.get(fld::cYnpos) + dy),
          self.get(fld::cZnpos),
          true,
          false,
          false,
          self.get(fld::cXadd),
          self.get(fld::cYadd),
          self.get(fld::cZadd)};
}

// By spawn mode; false for a mode that places nothing. Without a parent the event keeps
// its own depth and takes over no depth velocity.
bool PlacementForMode(const Event& self, const Event& e, int32_t mode, bool ownDepth,
                      Placement* p) {
  if (mode < 1 || mode > 4) return false;
  const bool centred = mode >= 3;
  const auto gap = [&](I32Field offset) {
    return centred ? static_cast<double>(int64_t{self.get(offset)} - e.get(offset)) : 0.0;
  };
  *p = AtCaller(self, gap(fld::centreOffsetX), gap(fld::centreOffsetY));
  p->depth = !ownDepth;
  p->velocity = mode == 2 || mode == 4;
  p->zVelocity = p->velocity && !ownDepth;
  return true;
}

// A spawn that took the caller itself answers with the counter its record then holds.
LineStep AnswerAfter(const Event& self, bool tookCaller) {
  return tookCaller ? LineStep{self.get(fld::programCounter)} : kNextLine;
}

// Takes up to count stopped sprites of the range that `eligible` accepts and hands each
// to `spawn` before it becomes active.
template <typename Eligible, typename Spawn>
LineStep SpawnStopped(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t count,
                      Scan scan, Eligible eligible, Spawn spawn) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  TakeCount taken{count};
  bool tookCaller = false;
  ScanSprites(engine.events, ClipRange(engine.events, a1, a2), EventStopped, scan == Scan::Down,
              [&](int32_t j, Event& e) {
                if (!eligible(e)) return true;
                spawn(j, e, *self);
                Activate(e, caller);
                tookCaller = tookCaller || j == caller;
                return taken.takeOne();
              });
  return AnswerAfter(*self, tookCaller);
}

bool AnyEvent(const Event&) {
  return true;
}

LineStep SpawnByMode(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t mode, Scan scan, bool unparented) {
  const auto eligible = [&](const Event& e) { return !unparented || e.get(fld::cParent) == 0; };
  return SpawnStopped(engine, caller, a1, a2, a3, scan, eligible,
                      [&](int32_t j, Event& e, const Event& self) {
                        Placement p;
                        if (PlacementForMode(self, e, mode, unparented, &p)) Place(engine, j, e, p);
                      });
}

// The offset pair of variables n and n + 1, read once before the scan.
struct Offset {
  double x, y;
};
Offset OffsetPair(Engine& engine, Event& self, int32_t n) {
  return {ReadVariable(engine, self, n), ReadVariable(engine, self, int64_t{n} + 1)};
}

LineStep SpawnAtOffset(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4, Scan scan) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const Offset o = OffsetPair(engine, *self, a4);
  return SpawnStopped(engine, caller, a1, a2, a3, scan, AnyEvent,
                      [&](int32_t j, Event& e, const Event& from) {
                        Place(engine, j, e, AtCaller(from, o.x, o.y));
                      });
}

LineStep SpawnChildren(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       Scan scan) {
  return SpawnStopped(engine, caller, a1, a2, a3, scan, AnyEvent,
                      [&](int32_t j, Event& e, const Event&) {
                        ResetEvent(engine, j);
                        e.set(fld::cParent, static_cast<int32_t>(int64_t{caller} - j));
                      });
}

}  // namespace

LineStep EventSpawn(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  return SpawnByMode(engine, caller, a1, a2, a3, a4, Scan::Up, false);
}

LineStep EventSpawnDown(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4) {
  return SpawnByMode(engine, caller, a1, a2, a3, a4, Scan::Down, false);
}

LineStep EventSpawnUnparented(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4) {
  return SpawnByMode(engine, caller, a1, a2, a3, a4, Scan::Up, true);
}

LineStep EventSpawnAtOffset(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t a4) {
  return SpawnAtOffset(engine, caller, a1, a2, a3, a4, Scan::Up);
}

LineStep EventSpawnAtOffsetDown(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                int32_t a4) {
  return SpawnAtOffset(engine, caller, a1, a2, a3, a4, Scan::Down);
}

LineStep EventSpawnFan(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const int32_t count = VarInt(engine, *self, a3);
  uint32_t direction = static_cast<uint32_t>(VarInt(engine, *self, int64_t{a3} + 1));
  const float speed = ReadVariable(engine, *self, int64_t{a3} + 2);
  const uint32_t step = static_cast<uint32_t>(VarInt(engine, *self, int64_t{a3} + 3));
  const Offset o = OffsetPair(engine, *self, a4);
  int64_t fired = 0;
  bool tookCaller = false;
  ScanSprites(engine.events, ClipRange(engine.events, a1, a2), EventStopped, false,
              [&](int32_t j, Event& e) {
                Place(engine, j, e, AtCaller(*self, o.x, o.y));
                direction &= static_cast<uint32_t>(engine.sceneFile.angleMask);
                const int32_t d = static_cast<int32_t>(direction);
                e.set(fld::cXadd, static_cast<float>(speed * SinOfAngle(engine, d)));
                e.set(fld::cYadd, static_cast<float>(speed * NegCosOfAngle(engine, d)));
                e.set(fld::cMAngle, d);
                e.set(fld::cMSpeed, speed);
                Activate(e, caller);
                direction += step;  // wraps; only the masked angle is used
                tookCaller = tookCaller || j == caller;
                return ++fired < count;
              });
  return AnswerAfter(*self, tookCaller);
}

LineStep EventSpawnChildren(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t) {
  return SpawnChildren(engine, caller, a1, a2, a3, Scan::Up);
}

LineStep EventSpawnChildrenDown(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                int32_t) {
  return SpawnChildren(engine, caller, a1, a2, a3, Scan::Down);
}

}  // namespace orvel
