/*
 * Switches single events between the suspended, stopped and active states, and pauses or resumes
 * them without touching the state. Suspending, stopping and starting return early when the event
 * is already in the wanted state, so a repeated call neither restarts nor resets anything.
 * StartEvent hands sprites and layers on to ResetEvent when asked to reset; particle kinds only
 * have their prepared field cleared. Pausing instead rewrites the motion type or the kind, which
 * is all that resuming has to go by.
 */
#include "events/event_activation.h"

#include "engine/emitter_fields.h"
#include "engine/engine.h"
#include "events/animation_steppers.h"
#include "events/motion_types.h"

namespace orvel {
namespace {

// The range test relies on the layer kinds having consecutive numbers, 11 to 14.
bool IsSpriteOrLayer(int32_t kind) {
  return kind == SpriteEvent || (kind >= ZoomLayerEvent && kind <= SortedLayerEvent);
}

// Each moving motion type beside the empty slot that stands for it while paused.
struct PausedForm {
  int32_t moving, paused;
};
constexpr PausedForm kPausedForms[] = {
    {PathMotionType, PausedPathMotionType},
    {ScriptedMotionType, PausedScriptedMotionType},
    {RunFunctionListType, PausedRunFunctionListType},
    {AnimateOnceMotionType, PausedAnimateOnceMotionType},
    {AnimateLoopMotionType, PausedAnimateLoopMotionType},
};

// The live event that pausing and resuming may change, or null.
Event* LiveEventAt(Engine& engine, int32_t index) {
  Event* e = EventAt(engine.events, index);
  return e && e->get(fld::state) >= EventStopped ? e : nullptr;
}

// With the restart flag an emitter or display recomputes its burst steps at its next
// burst.
void ClearPreparedIf(Event& e, bool restart) {
  if (restart && IsParticleKind(e.get(fld::kind))) e.set(fld::prepared, 0);
}

// The two member pointers choose the direction, so one table serves both pausing and resuming. The
// first match ends the search, and a motion type without a row stays as it is.
void SwapMotionType(Event& e, int32_t PausedForm::*from, int32_t PausedForm::*to) {
  for (const PausedForm& f : kPausedForms)
    if (e.get(fld::moveType) == f.*from) return e.set(fld::moveType, f.*to);
}

}  // namespace

void SuspendEvent(Engine& engine, int32_t index, bool restart) {
  Event* e = EventAt(engine.events, index);
  if (!e || e->get(fld::state) == EventSuspended) return;
  e->set(fld::state, EventSuspended);
  if (IsSpriteOrLayer(e->get(fld::kind))) {
    // StartEvent without reset leaves this value in place; ResetEvent puts it back to 0.
    e->set(fld::cNowFlg, 2);
    if (restart) e->set(fld::cScrCnt, 0);
  }
  ClearPreparedIf(*e, restart);
}

// A suspended event can be stopped too; it then keeps the cNowFlg it was given on suspension.
void StopEvent(Engine& engine, int32_t index, bool restart) {
  Event* e = EventAt(engine.events, index);
  if (!e || e->get(fld::state) == EventStopped) return;
  e->set(fld::state, EventStopped);
  if (IsSpriteOrLayer(e->get(fld::kind)) && restart) e->set(fld::cScrCnt, 0);
  ClearPreparedIf(*e, restart);
}

void StartEvent(Engine& engine, int32_t index, int32_t starter, bool reset) {
  Event* e = EventAt(engine.events, index);
  if (!e || e->get(fld::state) == EventActive) return;
  e->set(fld::state, EventActive);
  if (IsSpriteOrLayer(e->get(fld::kind))) {
    // An event that starts itself keeps the starter it had before.
    if (index != starter) e->set(fld::cActEvt, starter);
    if (reset) ResetEvent(engine, index);
  }
  ClearPreparedIf(*e, reset);
}

// Checks neither state nor kind and leaves both unchanged, as it does cActEvt, so the starter
// StartEvent has just stored survives the reset.
void ResetEvent(Engine& engine, int32_t index) {
  Event* e = EventAt(engine.events, index);
  if (!e) return;
  const float x = static_cast<float>(e->get(fld::cInitX));
  const float y = static_cast<float>(e->get(fld::cInitY));
  const float z = static_cast<float>(e->get(fld::initZ));
  e->set(fld::cXnpos, x);
  e->set(fld::cXpos, x);
  e->set(fld::cYnpos, y);
  e->set(fld::cYpos, y);
  e->set(fld::cZnpos, z);
  e->set(fld::cZpos, z);
  for (F32Field f : {fld::cXadd, fld::cYadd, fld::cZadd, fld::cXlsadd, fld::cYlsadd})
    e->set(f, 0.0f);
  // Index 0 means no path; with an index outside the table cPtNSpd keeps its old value.
  if (e->get(fld::cPthEvt) != 0)
    if (const Event* path = EventAt(engine.events, e->get(fld::cPthEvt)))
      e->set(fld::cPtNSpd, path->get(fld::pathDefaultSpeed));
  e->set(fld::cPtNPoi, int16_t{-1});
  for (I16Field f : {fld::cPtWait, fld::pathOffsetX, fld::pathOffsetY}) e->set(f, int16_t{0});
  const int16_t anim = e->get(fld::initAnim);
  const int16_t frame = e->get(fld::initFrame);
  e->set(fld::cNowAnm, anim);
  // With lastAnim equal to cNowAnm and cAnmCnt reloaded, the steppers hold the initial frame for
  // cAnimSp calls before moving on.
  e->set(fld::lastAnim, anim);
  e->set(fld::cNowFrm, frame);
  e->set(fld::cAnmCnt, e->get(fld::cAnimSp));
  // Replaces the 0 that a restarting suspend or stop may have left here.
  e->set(fld::cScrCnt, 1);
  e->set(fld::cNowFlg, 0);
  e->set(fld::waveSign, 1);
  for (F32Field f : {fld::effectPhase, fld::scrollOffsetX, fld::scrollOffsetY}) e->set(f, 0.0f);
  if (e->get(fld::animTableEvent) != 0) {
    SetSourceRect(*e, frame);
  } else {
    // Without a table the rectangle comes from the authored edges, except that its top is cAnimY,
    // the same field that offsets the rows in SetSourceRows.
    e->set(fld::dDrawX1, e->get(fld::initRectLeft));
    e->set(fld::dDrawY1, e->get(fld::cAnimY));
    e->set(fld::dDrawX2, e->get(fld::initRectRight));
    e->set(fld::dDrawY2, e->get(fld::initRectBottom));
  }
}

void PauseEvent(Engine& engine, int32_t index) {
  Event* e = LiveEventAt(engine, index);
  if (!e) return;
  const int32_t kind = e->get(fld::kind);
  if (IsSpriteOrLayer(kind)) SwapMotionType(*e, &PausedForm::moving, &PausedForm::paused);
  // A second pause finds a display here and changes nothing.
  if (kind == ParticleEmitterEvent) e->set(fld::kind, ParticleDisplayEvent);
}

void ResumeEvent(Engine& engine, int32_t index) {
  Event* e = LiveEventAt(engine, index);
  if (!e) return;
  const int32_t kind = e->get(fld::kind);
  if (IsSpriteOrLayer(kind)) SwapMotionType(*e, &PausedForm::paused, &PausedForm::moving);
  if (kind == ParticleDisplayEvent) e->set(fld::kind, ParticleEmitterEvent);
}

}  // namespace orvel
