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
void CompareAndBranch(Engine& engine, int32_t caller, Compare c, int32_t a1, int32_t a2, int32_t a3,
                      int32_t elseLine) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return;
  if (CompareValues(engine, *self, c, a1, a2, a3)) {
    if (elseLine == 0) self->set(fld::cRetVal, 0);
  } else if (elseLine != 0) {
    JumpToLine(*self, elseLine);
  } else {
    self->set(fld::cRetVal, 1);
  }
}

// The event-state tests: an event that does not exist is in none of the states.
void BranchOnState(Engine& engine, int32_t caller, int32_t state, int32_t a1, int32_t a2,
                   int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return;
  const Event* e =
      EventAt(engine.events, EventOrCaller(IntOrLiteral(engine, *self, a4, a3), caller));
  if (e && e->get(fld::state) == state)
    JumpToLine(*self, a1);
  else
    JumpIfLine(*self, a2);
}

bool InRange(Engine& engine, Event& self, int32_t variable, int32_t low, int32_t high) {
  const int32_t v = VarInt(engine, self, variable);
  return low <= v && v < high;
}

}  // namespace

void GotoOnFirstRun(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return;
  if (self->get(fld::state) == EventStopped) {
    EndList(*self);
  } else if (self->get(fld::cNowFlg) == 0) {
    JumpIfLine(*self, a1);
    self->set(fld::cNowFlg, 1);
  } else {
    JumpIfLine(*self, a2);
  }
}

void IfNonZero(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return;
  if (ReadVariable(engine, *self, a1) != 0)
    JumpToLine(*self, a2);
  else
    JumpIfLine(*self, a3);
}

void Goto(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (self) JumpToLine(*self, IntOrLiteral(engine, *self, a2, a1));
}

void GotoEnd(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  if (Event* self = EventAt(engine.events, caller)) EndList(*self);
}

void LoopWhileLess(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return;
  const int32_t c = VarInt(engine, *self, a1);
  if (c < a2) {
    WriteValue(engine, *self, a1, static_cast<double>(c) + 1);
    JumpToLine(*self, a3);
  } else {
    JumpIfLine(*self, a4);
  }
}

void CallFunctionList(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (self) CallListInside(engine, caller, IntOrLiteral(engine, *self, a2, a1));
}

void IfEqual(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  CompareAndBranch(engine, caller, Compare::Equal, a1, a2, a3, a4);
}
void IfNotEqual(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  CompareAndBranch(engine, caller, Compare::NotEqual, a1, a2, a3, a4);
}
void IfLessEqual(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  CompareAndBranch(engine, caller, Compare::LessEqual, a1, a2, a3, a4);
}
void IfGreaterEqual(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  CompareAndBranch(engine, caller, Compare::GreaterEqual, a1, a2, a3, a4);
}
void IfLess(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  CompareAndBranch(engine, caller, Compare::Less, a1, a2, a3, a4);
}
void IfGreater(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  CompareAndBranch(engine, caller, Compare::Greater, a1, a2, a3, a4);
}

void IfEventActive(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  BranchOnState(engine, caller, EventActive, a1, a2, a3, a4);
}
void IfEventStopped(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  BranchOnState(engine, caller, EventStopped, a1, a2, a3, a4);
}
void IfEventSuspended(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  BranchOnState(engine, caller, EventSuspended, a1, a2, a3, a4);
}

void IfInRange(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (self && InRange(engine, *self, a1, a2, a3)) JumpToLine(*self, a4);
}

void CallFunctionListIfInRange(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                               int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (self && EventHasKind(engine.events, a4, FunctionListEvent) &&
      InRange(engine, *self, a1, a2, a3))
    CallListInside(engine, caller, a4);
}

void CallFunctionListIf(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self || !EventHasKind(engine.events, a2, FunctionListEvent) ||
      !EventHasKind(engine.events, a3, FunctionListEvent))
    return;
  const int32_t list = ReadVariable(engine, *self, a1) != 0 ? a2 : a3;
  if (list != 0) CallListInside(engine, caller, list);
}

}  // namespace orvel
