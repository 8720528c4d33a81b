/*
 * Event functions that function lists call to suspend, stop, start, reset, pause or resume events,
 * and to search or count sprites. Single targets come from a literal or a variable; the searches
 * clip a1 and a2 to a range and scan it with a callback whose answer says whether to go on. Search
 * results go into the caller's cRetVal, where later lines of the list can read them. All of them
 * answer kNextLine, so none redirects the list.
 */
#include "functions/activation_commands.h"

#include <limits>

#include "events/event_activation.h"
#include "functions/arguments.h"
#include "functions/event_ranges.h"

namespace orvel {
namespace {

// The target of suspend, stop and start: variable a3 when nonzero, else a1; 0 the caller.
// Nothing happens without a calling record.
bool TargetOf(Engine& engine, int32_t caller, int32_t a1, int32_t a3, int32_t* target) {
  // The caller's record is needed to read the variable. When this answers false, target has not
  // been written and must not be used.
  Event* self = EventAt(engine.events, caller);
  if (!self) return false;
  *target = EventOrCaller(IntOrLiteral(engine, *self, a3, a1), caller);
  return true;
}

// Pause and resume: the target is variable a2 when nonzero, else a1; 0 stands for every
// event of the scene but the caller.
void ForEachPauseTarget(Engine& engine, int32_t caller, int32_t a1, int32_t a2,
                        void (*change)(Engine&, int32_t)) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return;
  const int32_t target = IntOrLiteral(engine, *self, a2, a1);
  // A target named by number may be the caller itself; the caller is left out only when all events
  // are meant.
  if (target != 0) return change(engine, target);
  // Stops at eventCount, so the spare record after the last event is not touched.
  for (int32_t j = 0; j < engine.events.eventCount; ++j)
    if (j != caller) change(engine, j);
}

// cRetVal := the first sprite of the range in the state, 0 for none.
LineStep FindFirstInState(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t state) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  // 0 doubles as the answer for nothing found, so a list cannot tell it from a match at event 0.
  int32_t found = 0;
  ScanSprites(engine.events, ClipRange(engine.events, a1, a2), state, false,
              [&](int32_t j, Event&) {
                found = j;
                return false;
              });
  self->set(fld::cRetVal, found);
  return kNextLine;
}

// The nearest search measures centres in single precision.
struct FloatCentre {
  float x, y;
};
FloatCentre CentreInFloat(const Event& e) {
  // The centre is the position plus the centre offset: an offset of 16 at x 100.5 gives 116.5.
  return {static_cast<float>(e.get(fld::centreOffsetX)) + e.get(fld::cXnpos),
          static_cast<float>(e.get(fld::centreOffsetY)) + e.get(fld::cYnpos)};
}

// cRetVal := the active sprite of the range that `counts` accepts whose centre lies
// strictly nearest the caller's; ties keep the lowest index, 0 for none.
template <typename Counts>
void FindNearest(Engine& engine, Event& self, int32_t a1, int32_t a2, Counts counts) {
  const FloatCentre from = CentreInFloat(self);
  // Starts at the largest float, so the first accepted sprite at any smaller squared distance
  // becomes the best so far.
  float best = std::numeric_limits<float>::max();
  int32_t found = 0;
  ScanSprites(engine.events, ClipRange(engine.events, a1, a2), EventActive, false,
              [&](int32_t j, Event& e) {
                const FloatCentre to = CentreInFloat(e);
                const float dx = to.x - from.x, dy = to.y - from.y;
                // Squared distances order the sprites as the distances would, without a root.
                const float d = dx * dx + dy * dy;
                // A sprite that counts rejects leaves best unchanged, so a farther one can still
                // win. With squared distances of 25 at events 4 and 9, event 4 is kept. The caller
                // is not left out here: if it is scanned, its distance is 0, and it wins over
                // farther sprites unless counts rejects it.
                if (d < best && counts(j, e)) {
                  found = j;
                  best = d;
                }
                return true;
              });
  self.set(fld::cRetVal, found);
}

}  // namespace

LineStep EventSuspend(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  int32_t target;
  // a1 is the literal target and a3 the variable that overrides it; a2 is passed on as a flag, as
  // in the stop and start functions.
  if (TargetOf(engine, caller, a1, a3, &target)) SuspendEvent(engine, target, a2 != 0);
  return kNextLine;
}

LineStep EventStop(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  int32_t target;
  if (TargetOf(engine, caller, a1, a3, &target)) StopEvent(engine, target, a2 != 0);
  return kNextLine;
}

LineStep EventStart(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  int32_t target;
  // The caller is passed along as the event that does the starting, as the path command for
  // starting does with its follower.
  if (TargetOf(engine, caller, a1, a3, &target)) StartEvent(engine, target, caller, a2 != 0);
  return kNextLine;
}

LineStep EventReset(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  // Acts on the caller alone; the four arguments are ignored.
  ResetEvent(engine, caller);
  return kNextLine;
}

LineStep EventStopMany(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  if (!EventAt(engine.events, caller)) return kNextLine;
  // Built from a3, this decides after each stopped sprite whether the scan goes on.
  TakeCount count{a3};
  ScanSprites(engine.events, ClipRange(engine.events, a1, a2), EventActive, false,
              [&](int32_t, Event& e) {
                // The state is written directly, without going through StopEvent as the
                // single-target function does.
                e.set(fld::state, EventStopped);
                // A cScrCnt of 0 makes the motion types treat the next frame they run as the
                // first, so the event is reset when it comes back.
                if (a4 != 0) e.set(fld::cScrCnt, 0);
                return count.takeOne();
              });
  return kNextLine;
}

LineStep EventPause(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  ForEachPauseTarget(engine, caller, a1, a2, PauseEvent);
  return kNextLine;
}

LineStep EventResume(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  ForEachPauseTarget(engine, caller, a1, a2, ResumeEvent);
  return kNextLine;
}

LineStep EventFindSuspended(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t,
                            int32_t) {
  return FindFirstInState(engine, caller, a1, a2, EventSuspended);
}

LineStep EventFindStopped(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t,
                          int32_t) {
  return FindFirstInState(engine, caller, a1, a2, EventStopped);
}

LineStep EventCountActive(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  int32_t count = 0;
  ScanSprites(engine.events, ClipRange(engine.events, a1, a2), EventActive, false,
              [&](int32_t, Event&) {
                ++count;
                return true;
              });
  // An a3 of 0 names no variable; the count reaches cRetVal either way.
  if (a3 != 0) WriteValue(engine, *self, a3, count);
  self->set(fld::cRetVal, count);
  return kNextLine;
}

LineStep EventFindNearest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  // Variable a3 holds the number of the event to leave out, and is read once before the scan. The
  // caller is skipped only if that number is its own.
  const int32_t skip = VarInt(engine, *self, a3);
  FindNearest(engine, *self, a1, a2, [&](int32_t j, const Event&) { return j != skip; });
  return kNextLine;
}

LineStep EventFindNearestInLayer(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                 int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  // Variable a4 gives the layer when a4 is nonzero, otherwise a3 is the layer itself.
  const int32_t layer = IntOrLiteral(engine, *self, a4, a3);
  FindNearest(engine, *self, a1, a2,
              [&](int32_t, const Event& e) { return e.get(fld::dLayer) == layer; });
  return kNextLine;
}

}  // namespace orvel
