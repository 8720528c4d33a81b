#include "functions/animation_commands.h"

#include <algorithm>

#include "engine/engine.h"
#include "events/animation_steppers.h"
#include "events/path_follower.h"
#include "functions/arguments.h"

namespace orvel {
namespace {

// An animation number as events store it, in 16 bits.
int16_t AnimationArgument(Engine& engine, Event& e, int32_t literal, int32_t variable) {
  return static_cast<int16_t>(IntOrLiteral(engine, e, variable, literal));
}

// Whether the event's animation runs: it has a table and is not stopped.
bool Animated(const Event& e) {
  return e.get(fld::animTableEvent) != 0 && e.get(fld::state) != EventStopped;
}

LineStep StepCommand(Engine& engine, int32_t caller, int stepper(Engine&, Event&)) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  if (Animated(*e) && FramesOfAnimation(engine, *e, e->get(fld::cNowAnm))) stepper(engine, *e);
  return kNextLine;
}

void ShowFrame(Event& e, int32_t frame) {
  e.set(fld::cNowFrm, static_cast<int16_t>(frame));
  SetSourceRect(e, e.get(fld::cNowFrm));
}

// The frame shown from now on, its animation marked as the one last stepped, and the
// wait for the next frame begun.
void StartFrame(Event& e, int16_t anim, int32_t frame) {
  ShowFrame(e, frame);
  e.set(fld::lastAnim, anim);
  e.set(fld::cAnmCnt, e.get(fld::cAnimSp));
}

}  // namespace

LineStep AnimStepForward(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  return StepCommand(engine, caller, StepAnimationForward);
}
LineStep AnimStepForwardOnce(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  return StepCommand(engine, caller, StepAnimationForwardOnce);
}
LineStep AnimStepBackward(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  return StepCommand(engine, caller, StepAnimationBackward);
}
LineStep AnimStepBackwardOnce(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  return StepCommand(engine, caller, StepAnimationBackwardOnce);
}

LineStep AnimSet(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int16_t k = AnimationArgument(engine, *e, a1, a2);
  const std::optional<AnimationFrames> frames = FramesOfAnimation(engine, *e, k);
  if (!frames) return kNextLine;
  e->set(fld::cNowAnm, k);
  // The new animation waits its full time on its first frame.
  StartFrame(*e, k, frames->first);
  return kNextLine;
}

LineStep AnimSetKeepFrame(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t,
                          int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int16_t k = AnimationArgument(engine, *e, a1, a2);
  const std::optional<AnimationFrames> now = FramesOfAnimation(engine, *e, e->get(fld::cNowAnm));
  const std::optional<AnimationFrames> next = FramesOfAnimation(engine, *e, k);
  if (!now || !next) return kNextLine;
  // The place inside the animation goes over to the new one; its timing goes on.
  const int32_t offset = std::max(0, e->get(fld::cNowFrm) - now->first);
  e->set(fld::cNowAnm, k);
  if (e->get(fld::lastAnim) == k) return kNextLine;
  const int32_t frame = next->first + offset;
  ShowFrame(*e, frame > next->last ? next->first : frame);
  e->set(fld::lastAnim, k);
  return kNextLine;
}

LineStep AnimUpdate(Engine& engine, int32_t caller, int32_t a1, int32_t, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  WriteValue(engine, *e, a1, 0);
  if (!Animated(*e)) return kNextLine;
  const int16_t k = e->get(fld::cNowAnm);
  const std::optional<AnimationFrames> frames = FramesOfAnimation(engine, *e, k);
  if (!frames) return kNextLine;
  const int32_t wait = e->get(fld::cAnmCnt);
  if (wait != 0 && e->get(fld::lastAnim) == k) {
    e->set(fld::cAnmCnt, static_cast<int32_t>(int64_t{wait} - 1));
    return kNextLine;
  }
  // Due: the phase says whether the frame lies inside, at the first or at the last.
  WriteValue(engine, *e, a1, 1);
  if (e->get(fld::cNowFrm) <= frames->first) {
    e->set(fld::cNowFrm, frames->first);
    WriteValue(engine, *e, a1, 2);
  }
  if (e->get(fld::cNowFrm) >= frames->last) {
    e->set(fld::cNowFrm, frames->last);
    WriteValue(engine, *e, a1, 3);
  }
  StartFrame(*e, k, e->get(fld::cNowFrm));
  return kNextLine;
}

LineStep DrawSetSizePercent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t,
                            int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int32_t p = std::max(0, IntOrLiteral(engine, *e, a2, a1));
  e->set(fld::dSXsiz,
         static_cast<float>(Hundredths(static_cast<double>(e->get(fld::frameWidth)) * p)));
  e->set(fld::dSYsiz,
         static_cast<float>(Hundredths(static_cast<double>(e->get(fld::frameHeight)) * p)));
  return kNextLine;
}

LineStep DrawSetPerspectiveZoom(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t,
                                int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const double focal = a1 != 0 ? Hundredths(a1) : 1000;
  const double eye = a2 != 0 ? Hundredths(a2) : 100;
  const double depth = e->get(fld::cZnpos);
  // At the eye itself the zoom has no finite value: it stays as it was.
  if (depth == eye) return kNextLine;
  e->set(fld::dZoom, static_cast<float>(focal / (eye - depth)));
  return kNextLine;
}

LineStep PathStep(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  StepPath(engine, caller);
  return kNextLine;
}

}  // namespace orvel
