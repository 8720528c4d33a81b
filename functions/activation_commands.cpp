#include "functions/activation_commands.h"

#include "events/event_activation.h"
#include "functions/arguments.h"

namespace orvel {
namespace {

// The target of suspend, stop and start: variable a3 when nonzero, else a1; 0 the caller.
// Nothing happens without a calling record.
bool TargetOf(Engine& engine, int32_t caller, int32_t a1, int32_t a3, int32_t* target) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return false;
  *target = EventOrCaller(IntOrLiteral(engine, *self, a3, a1), caller);
  return true;
}

}  // namespace

LineStep EventSuspend(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  int32_t target;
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
  if (TargetOf(engine, caller, a1, a3, &target)) StartEvent(engine, target, caller, a2 != 0);
  return kNextLine;
}

LineStep EventReset(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  ResetEvent(engine, caller);
  return kNextLine;
}

}  // namespace orvel
