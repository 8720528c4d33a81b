// The bodies of the commonest event functions (assignment and addition, the comparisons,
// the jumps and the first-run branch that heads most lists), run on the caller's record. Their
// handlers call them, and the list runner of this folder runs them in its loop without a call
// through the table; the row of each function in the event-function table says which body it has.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "events/function_list_loop.h"
#include "functions/arguments.h"

namespace orvel {

enum class CommonLine : uint8_t {
  None,  // called through the table
  VarSet,
  VarAdd,
  IfEqual,
  IfNotEqual,
  IfLessEqual,
  IfGreaterEqual,
  IfLess,
  IfGreater,
  Goto,
  GotoEnd,
  GotoOnFirstRun,
};

namespace lines {

// The caller's variable a1 := variable a2 when nonzero, else the hundredths literal a3,
// written on event a4 when nonzero.
inline LineStep VarSet(Engine& engine, int32_t, Event& self, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  const double v = ValueOrHundredths(engine, self, a2, a3);
  if (Event* e = a4 != 0 ? EventAt(engine.events, a4) : &self) WriteValue(engine, *e, a1, v);
  return kNextLine;
}

inline LineStep VarAdd(Engine& engine, int32_t, Event& self, int32_t a1, int32_t a2, int32_t a3,
                       int32_t) {
  const double v = ValueOrHundredths(engine, self, a2, a3);
  WriteValue(engine, self, a1, ReadVariable(engine, self, a1) + v);
  return kNextLine;
}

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

inline bool CompareValues(Engine& engine, Event& self, Compare c, int32_t a1, int32_t a2,
                          int32_t a3) {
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

// The else line a4: a true condition goes on (cRetVal 0 without an else line), a false
// one jumps to the else line (cRetVal 1 without one).
template <Compare c>
LineStep CompareAndBranch(Engine& engine, int32_t, Event& self, int32_t a1, int32_t a2, int32_t a3,
                          int32_t elseLine) {
  if (CompareValues(engine, self, c, a1, a2, a3)) {
    if (elseLine == 0) self.set(fld::cRetVal, 0);
  } else if (elseLine != 0) {
    return JumpTo(elseLine);
  } else {
    self.set(fld::cRetVal, 1);
  }
  return kNextLine;
}

// To line a1, or to the line in variable a2 when nonzero.
inline LineStep Goto(Engine& engine, int32_t, Event& self, int32_t a1, int32_t a2, int32_t,
                     int32_t) {
  return JumpTo(IntOrLiteral(engine, self, a2, a1));
}

inline LineStep GotoEnd(Engine&, int32_t, Event&, int32_t, int32_t, int32_t, int32_t) {
  return kEndList;
}

// A stopped event ends its list; else to line a1 on the first run (cNowFlg set), to line
// a2 on every later one, where nonzero.
inline LineStep GotoOnFirstRun(Engine&, int32_t, Event& self, int32_t a1, int32_t a2, int32_t,
                               int32_t) {
  if (self.get(fld::state) == EventStopped) return kEndList;
  if (self.get(fld::cNowFlg) == 0) {
    self.set(fld::cNowFlg, 1);
    return JumpIf(a1);
  }
  return JumpIf(a2);
}

// A handler made of a body: the caller's record, when it exists.
template <auto Body>
LineStep OnCaller(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  return self ? Body(engine, caller, *self, a1, a2, a3, a4) : kNextLine;
}

// The body of each common line, in the order of CommonLine (None has none).
using Body = LineStep (*)(Engine& engine, int32_t caller, Event& self, int32_t a1, int32_t a2,
                          int32_t a3, int32_t a4);
inline constexpr Body kBodies[] = {nullptr,
                                   VarSet,
                                   VarAdd,
                                   CompareAndBranch<Compare::Equal>,
                                   CompareAndBranch<Compare::NotEqual>,
                                   CompareAndBranch<Compare::LessEqual>,
                                   CompareAndBranch<Compare::GreaterEqual>,
                                   CompareAndBranch<Compare::Less>,
                                   CompareAndBranch<Compare::Greater>,
                                   Goto,
                                   GotoEnd,
                                   GotoOnFirstRun};
inline constexpr size_t kCommonLines = std::size(kBodies);
static_assert(kCommonLines == static_cast<size_t>(CommonLine::GotoOnFirstRun) + 1);

template <size_t... I>
constexpr std::array<EventFunction, kCommonLines> HandlersOf(std::index_sequence<I...>) {
  return {DoNothing, OnCaller<kBodies[I + 1]>...};
}
inline constexpr std::array<EventFunction, kCommonLines> kHandlers =
    HandlersOf(std::make_index_sequence<kCommonLines - 1>{});

// The handler of a common line, for its row of the event-function table.
constexpr EventFunction HandlerOf(CommonLine line) {
  return kHandlers[static_cast<size_t>(line)];
}

// The body of common line `kind` (not None), called directly so that it inlines; each
// reads the arguments it uses from the line (see LineArgument).
template <size_t... I>
[[gnu::always_inline]] inline LineStep RunBody(size_t kind, Engine& engine, int32_t caller,
                                               Event& self, const uint8_t* line,
                                               std::index_sequence<I...>) {
  LineStep step = kNextLine;
  (void)((kind == I + 1 &&
          (step = kBodies[I + 1](engine, caller, self, LineArgument(line, 1), LineArgument(line, 2),
                                 LineArgument(line, 3), LineArgument(line, 4)),
           true)) ||
         ...);
  return step;
}

// A line of a list: its body when the function is a common line, else the call of its
// handler.
[[gnu::always_inline]] inline LineStep Run(CommonLine kind, EventFunction handler, Engine& engine,
                                           int32_t caller, Event& self, const uint8_t* line) {
  if (kind == CommonLine::None)
    return handler(engine, caller, LineArgument(line, 1), LineArgument(line, 2),
                   LineArgument(line, 3), LineArgument(line, 4));
  return RunBody(static_cast<size_t>(kind), engine, caller, self, line,
                 std::make_index_sequence<kCommonLines - 1>{});
}

}  // namespace lines
}  // namespace orvel
