/*
 * Moves, animates or scripts one event for one frame, with the handler chosen by its moveType. The
 * handlers use cScrCnt as the age of the event: at 0 the event is reset before it moves, and
 * counting the frame afterwards ends that first-frame condition. They write the new position to
 * cXnpos, cYnpos and cZnpos, from which the event pass later derives the movement of the frame.
 */
#include "events/motion_types.h"

#include "engine/engine.h"
#include "events/animation_steppers.h"
#include "events/event_activation.h"
#include "events/function_list_runner.h"
#include "events/numbered_rows.h"
#include "events/path_follower.h"
#include "input/cursor.h"

namespace orvel {
namespace {

bool IsActive(const Event& e) {
  return e.get(fld::state) == EventActive;
}

void CountFrame(Event& e) {
  // The sum is made in 64 bits, so adding to a counter at the int32_t maximum is no signed
  // overflow.
  e.set(fld::cScrCnt, static_cast<int32_t>(int64_t{e.get(fld::cScrCnt)} + 1));
}

// The first-frame rule: an event not yet initialised is reset before anything else.
void ResetOnFirstFrame(Engine& engine, int32_t i, Event& e) {
  if (e.get(fld::cScrCnt) == 0) ResetEvent(engine, i);
}

void StepPathIfAny(Engine& engine, int32_t i, const Event& e) {
  // A cPthEvt of 0 means no path, so event 0 cannot serve as one.
  if (e.get(fld::cPthEvt) != 0) StepPath(engine, i);
}

void AddVelocity(Event& e) {
  e.set(fld::cXnpos, e.get(fld::cXnpos) + e.get(fld::cXadd));
  e.set(fld::cYnpos, e.get(fld::cYnpos) + e.get(fld::cYadd));
  e.set(fld::cZnpos, e.get(fld::cZnpos) + e.get(fld::cZadd));
}

// The scripted types: without a list event nothing happens at all.
void RunScripted(Engine& engine, int32_t i, bool moves) {
  Event* e = EventAt(engine.events, i);
  if (!e) return;
  const int32_t list = e->get(fld::functionListEvent);
  // Tested before the reset, so an event without a valid list is neither reset, moved nor counted.
  if (!EventHasKind(engine.events, list, FunctionListEvent)) return;
  ResetOnFirstFrame(engine, i, *e);
  // The move comes before the list, so the script sees this frame's position: at x 10 with cXadd 2
  // its first line reads 12. The list itself runs even when the event is not active.
  if (moves && IsActive(*e)) {
    StepPathIfAny(engine, i, *e);
    AddVelocity(*e);
  }
  RunListLines(engine, i, list);
  // The list may have stopped the event, so the record is looked up and its state tested again; a
  // frame in which the event leaves the active state is not counted.
  if (Event* after = EventAt(engine.events, i); after && IsActive(*after)) CountFrame(*after);
}

void RunAnimated(Engine& engine, int32_t i, bool once) {
  Event* e = EventAt(engine.events, i);
  if (!e || e->get(fld::animTableEvent) == 0) return;
  if (e->get(fld::cScrCnt) == 0) {
    ResetEvent(engine, i);
    // Set after ResetEvent, so that the countdown starts from cAnimSp whatever the reset writes.
    e->set(fld::cAnmCnt, e->get(fld::cAnimSp));
  }
  if (!IsActive(*e)) return;
  StepPathIfAny(engine, i, *e);
  AddVelocity(*e);
  // An answer of 0 from the stepper ends a play-once animation. The path and velocity have been
  // applied by then, and the stopping frame is still counted.
  if (StepAnimationForward(engine, *e) == 0 && once) e->set(fld::state, EventStopped);
  CountFrame(*e);
}

// Every motion type by number. The empty slots are the paused forms that pausing swaps
// with the moving ones.
constexpr std::array<NumberedRow<FrameFunction>, kMotionTypeCount> kMotionTypeRows{{
    {PathMotionType, "PathMotion", PathMotion},
    {ScriptedMotionType, "ScriptedMotion", ScriptedMotion},
    {MouseMotionType, "MouseMotion", MouseMotion},
    {RunFunctionListType, "RunFunctionList", RunFunctionList},
    {PausedScriptedMotionType, "NoMotion", NoMotion},
    {PausedRunFunctionListType, "NoMotion", NoMotion},
    {AnimateOnceMotionType, "AnimateOnceMotion", AnimateOnceMotion},
    {PausedAnimateOnceMotionType, "NoMotion", NoMotion},
    {AnimateLoopMotionType, "AnimateLoopMotion", AnimateLoopMotion},
    {PausedAnimateLoopMotionType, "NoMotion", NoMotion},
    {FollowParentMotionType, "FollowParentMotion", FollowParentMotion},
    {PausedPathMotionType, "NoMotion", NoMotion},
}};
static_assert(RowsInNumberOrder(kMotionTypeRows));

}  // namespace

void InstallMotionTable(Engine& engine) {
  InstallRows(kMotionTypeRows, engine.events.motionTable);
}

std::string_view MotionTypeName(int32_t moveType) {
  return NameOfRow(kMotionTypeRows, moveType);
}

// Movement comes from the path alone; unlike the scripted and animated types, cXadd, cYadd and
// cZadd are not added.
void PathMotion(Engine& engine, int32_t i) {
  Event* e = EventAt(engine.events, i);
  if (!e) return;
  ResetOnFirstFrame(engine, i, *e);
  if (!IsActive(*e)) return;
  StepPathIfAny(engine, i, *e);
  CountFrame(*e);
}

void ScriptedMotion(Engine& engine, int32_t i) {
  RunScripted(engine, i, true);
}
void RunFunctionList(Engine& engine, int32_t i) {
  RunScripted(engine, i, false);
}

void MouseMotion(Engine& engine, int32_t i) {
  Event* e = EventAt(engine.events, i);
  if (!e) return;
  AppState& a = engine.app;
  if (e->get(fld::cScrCnt) == 0) {
    ResetEvent(engine, i);
    MoveCursorTo(engine, e->get(fld::cInitX), e->get(fld::cInitY));
  }
  // Read after the cursor has been placed, and applied whether or not the event is active; only
  // the animation below depends on the state.
  e->set(fld::cXnpos, static_cast<float>(a.mouseX));
  e->set(fld::cYnpos, static_cast<float>(a.mouseY));
  if (e->get(fld::animTableEvent) != 0 && IsActive(*e)) {
    StepAnimationForward(engine, *e);
    CountFrame(*e);
  }
}

void AnimateOnceMotion(Engine& engine, int32_t i) {
  RunAnimated(engine, i, true);
}
void AnimateLoopMotion(Engine& engine, int32_t i) {
  RunAnimated(engine, i, false);
}

void FollowParentMotion(Engine& engine, int32_t i) {
  Event* e = EventAt(engine.events, i);
  if (!e || e->get(fld::cParent) == 0) return;
  // cParent is a distance from this event, not an index: event 12 with cParent -2 follows event
  // 10. The 64-bit sum cannot overflow.
  const Event* parent = EventAt(engine.events, int64_t{i} + e->get(fld::cParent));
  if (!parent) return;
  ResetOnFirstFrame(engine, i, *e);
  // The initial position serves as an offset from the parent: cInitX 20 with the parent at 100.5
  // gives 120.5.
  e->set(fld::cXnpos,
         static_cast<float>(e->get(fld::cInitX) + static_cast<double>(parent->get(fld::cXnpos))));
  e->set(fld::cYnpos,
         static_cast<float>(e->get(fld::cInitY) + static_cast<double>(parent->get(fld::cYnpos))));
  // The state is decided anew on each call, so a state set elsewhere lasts only until then. Hidden
  // frames are not counted.
  const bool shown = IsActive(*parent) && parent->get(fld::cNowFrm) == e->get(fld::parentFrame);
  e->set(fld::state, shown ? EventActive : EventStopped);
  if (shown) CountFrame(*e);
}

}  // namespace orvel
