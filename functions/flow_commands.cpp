/*
 * Branches, counts and calls other lists on behalf of an event's function list. Each command first
 * looks up the calling event and, if it does not exist, changes nothing and goes on to the next
 * line. The branching commands answer a LineStep made from their target arguments, while the
 * calling ones run the other list through CallListInside and then answer kNextLine.
 */
#include "functions/flow_commands.h"

#include "events/function_list_runner.h"
#include "functions/arguments.h"

namespace orvel {
namespace {

// The event-state tests: an event that does not exist is in none of the states.
LineStep BranchOnState(Engine& engine, int32_t caller, int32_t state, int32_t a1, int32_t a2,
                       int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const Event* e =
      EventAt(engine.events, EventOrCaller(IntOrLiteral(engine, *self, a4, a3), caller));
  // An event that does not exist takes the a2 path, just like one in another state.
  return e && e->get(fld::state) == state ? JumpTo(a1) : JumpIf(a2);
}

// The range is half-open: low 3 and high 6 accept 3, 4 and 5, and low equal to high accepts
// nothing.
bool InRange(Engine& engine, Event& self, int32_t variable, int32_t low, int32_t high) {
  const int32_t v = VarInt(engine, self, variable);
  return low <= v && v < high;
}

}  // namespace

LineStep IfNonZero(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  return ReadVariable(engine, *self, a1) != 0 ? JumpTo(a2) : JumpIf(a3);
}

// The test comes before the increment. From 0 with a2 = 3, three calls step the variable to 3 and
// answer a3; the fourth leaves it at 3 and answers a4. Nothing here resets it, so the list must do
// so before looping again.
LineStep LoopWhileLess(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const int32_t c = VarInt(engine, *self, a1);
  if (c < a2) {
    WriteValue(engine, *self, a1, static_cast<double>(c) + 1);
    return JumpTo(a3);
  }
  return JumpIf(a4);
}

LineStep CallFunctionList(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t,
                          int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (self) CallListInside(engine, caller, IntOrLiteral(engine, *self, a2, a1));
  return kNextLine;
}

LineStep IfEventActive(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  return BranchOnState(engine, caller, EventActive, a1, a2, a3, a4);
}
LineStep IfEventStopped(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4) {
  return BranchOnState(engine, caller, EventStopped, a1, a2, a3, a4);
}
LineStep IfEventSuspended(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4) {
  return BranchOnState(engine, caller, EventSuspended, a1, a2, a3, a4);
}

LineStep IfInRange(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  return self && InRange(engine, *self, a1, a2, a3) ? JumpTo(a4) : kNextLine;
}

LineStep CallFunctionListIfInRange(Engine& engine, int32_t caller, int32_t a1, int32_t a2,
                                   int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (self && EventHasKind(engine.events, a4, FunctionListEvent) &&
      InRange(engine, *self, a1, a2, a3))
    CallListInside(engine, caller, a4);
  return kNextLine;
}

LineStep CallFunctionListIf(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t) {
  Event* self = EventAt(engine.events, caller);
  // Both candidates must be function lists, even the one that would not be chosen; otherwise
  // neither is called.
  if (!self || !EventHasKind(engine.events, a2, FunctionListEvent) ||
      !EventHasKind(engine.events, a3, FunctionListEvent))
    return kNextLine;
  const int32_t list = ReadVariable(engine, *self, a1) != 0 ? a2 : a3;
  // Index 0 means no call for that outcome.
  if (list != 0) CallListInside(engine, caller, list);
  return kNextLine;
}

}  // namespace orvel
