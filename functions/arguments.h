// The argument conventions every event function follows: variables read and written on
// the caller, variable-or-literal pairs, hundredths, integers from variables, jumps.
#pragma once
#include <cstdint>

#include "engine/event_table_state.h"
#include "engine/function_table_state.h"
#include "engine/hundredths.h"
#include "platform/crt.h"
#include "vars/variables.h"

namespace orvel {

constexpr int32_t kListEnd = 50;

inline int32_t VarInt(Engine& engine, Event& e, int32_t number) {
  return plat::TruncToInt32(ReadVariable(engine, e, number));
}
// The variable when its number is nonzero, else the hundredths literal.
inline double ValueOrHundredths(Engine& engine, Event& caller, int32_t variable, int32_t literal) {
  return variable != 0 ? ReadVariable(engine, caller, variable) : Hundredths(literal);
}
// The variable truncated when its number is nonzero, else the integer literal.
inline int32_t IntOrLiteral(Engine& engine, Event& caller, int32_t variable, int32_t literal) {
  return variable != 0 ? VarInt(engine, caller, variable) : literal;
}
inline void WriteValue(Engine& engine, Event& e, int32_t number, double value) {
  WriteVariable(engine, e, number, static_cast<float>(value));
}

// Line t runs next: the value programCounter holds until the runner adds 1, in 32 bits
// as the record keeps it.
inline LineStep JumpTo(int32_t line) {
  return static_cast<int32_t>(int64_t{line} - 1);
}
// A jump taken only when the line is nonzero.
inline LineStep JumpIf(int32_t line) {
  return line != 0 ? JumpTo(line) : kNextLine;
}
// The list ends for this frame.
inline constexpr LineStep kEndList = kListEnd;

// The caller of a command that reports in cRetVal, its result reset to 0 first; null for
// an index outside the table.
inline Event* ReportingCaller(Engine& engine, int32_t caller) {
  Event* e = EventAt(engine.events, caller);
  if (e) e->set(fld::cRetVal, 0);
  return e;
}

// The event an argument names, 0 meaning the caller.
inline int32_t EventOrCaller(int32_t index, int32_t caller) {
  return index == 0 ? caller : index;
}

}  // namespace orvel
