#include "functions/flow_commands.h"

#include "events/function_list_runner.h"
#include "functions/arguments.h"

namespace orvel {
namespace {

// The comparisons: integer hundredths while the left side lies within (-4096, 4096)
// and the rule allows it, else reals.
enum class Compare { Equal, NotEqual, LessEqual, GreaterEqual, Less, Greater };

template <typename T>
bool Holds(Compare c, T left, T right) {
  switch (c) {
    case Compare::Equal:
      return left == right;
    case Compare::NotEqual:
      return left != right;
    case Compare::LessEqual:
      return left <= right;
    case Compare::GreaterEqual:
      return left >= right;
    case Compare::Less:
      return left < right;
    case Compare::Greater:
      return left > right;
  }
  return false;
}

bool CompareValues(Engine& engine, Event& self, Compare c, int32_t a1, int32_t a2, int32_t a3) {
  const float v = ReadVariable(engine, self, a1);
  const bool hundredths = c != Compare::LessEqual && c != Compare::GreaterEqual;
  if (hundredths && v > -4096 && v < 4096) {
    const int32_t left = plat::TruncToInt32(v * 100.0);
    const int32_t right = a2 != 0 ? plat::TruncToInt32(ReadVariable(engine, self, a2) * 100.0) : a3;
    return Holds(c, left, right);
  }
  const double right = a2 != 0 ? ReadVariable(engine, self, a2) : Hundredths(a3);
  return Holds(c, static_cast<double>(v), right);
}

// The else line: a true condition goes on (cRetVal 0 without an else line), a false one
// jumps to the else line (cRetVal 1 without one).
LineStep CompareAndBranch(Engine& engine, int32_t caller, Compare c, int32_t a1, int32_t a2,
                          int32_t a3, int32_t elseLine) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  if (CompareValues(engine, *self, c, a1, a2, a3)) {
    if (elseLine == 0) self->set(fld::cRetVal, 0);
  } else if (elseLine != 0) {
    return JumpTo(elseLine);
  } else {
    self->set(fld::cRetVal, 1);
  }
  return kNextLine;
}

// The event-state tests: an event that does not exist is in none of the states.
LineStep BranchOnState(Engine& engine, int32_t caller, int32_t state, int32_t a1, int32_t a2,
                       int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const Event* e =
      EventAt(engine.events, EventOrCaller(IntOrLiteral(engine, *self, a4, a3), caller));
  return e && e->get(fld::state) == state ? JumpTo(a1) : JumpIf(a2);
}

bool InRange(Engine& engine, Event& self, int32_t variable, int32_t low, int32_t high) {
  const int32_t v = VarInt(engine, self, variable);
  return low <= v && v < high;
}

}  // namespace

LineStep GotoOnFirstRun(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  if (self->get(fld::state) == EventStopped) return kEndList;
  if (self->get(fld::cNowFlg) == 0) {
    self->set(fld::cNowFlg, 1);
    return JumpIf(a1);
  }
  return JumpIf(a2);
}

LineStep IfNonZero(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  return ReadVariable(engine, *self, a1) != 0 ? JumpTo(a2) : JumpIf(a3);
}

LineStep Goto(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* self = EventAt(engine.events, caller);
  return self ? JumpTo(IntOrLiteral(engine, *self, a2, a1)) : kNextLine;
}

LineStep GotoEnd(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  return EventAt(engine.events, caller) ? kEndList : kNextLine;
}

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

LineStep IfEqual(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  return CompareAndBranch(engine, caller, Compare::Equal, a1, a2, a3, a4);
}
LineStep IfNotEqual(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  return CompareAndBranch(engine, caller, Compare::NotEqual, a1, a2, a3, a4);
}
LineStep IfLessEqual(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4) {
  return CompareAndBranch(engine, caller, Compare::LessEqual, a1, a2, a3, a4);
}
LineStep IfGreaterEqual(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4) {
  return CompareAndBranch(engine, caller, Compare::GreaterEqual, a1, a2, a3, a4);
}
LineStep IfLess(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  return CompareAndBranch(engine, caller, Compare::Less, a1, a2, a3, a4);
}
LineStep IfGreater(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  return CompareAndBranch(engine, caller, Compare::Greater, a1, a2, a3, a4);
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
  if (!self || !EventHasKind(engine.events, a2, FunctionListEvent) ||
      !EventHasKind(engine.events, a3, FunctionListEvent))
    return kNextLine;
  const int32_t list = ReadVariable(engine, *self, a1) != 0 ? a2 : a3;
  if (list != 0) CallListInside(engine, caller, list);
  return kNextLine;
}

}  // namespace orvel
