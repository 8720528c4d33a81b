// Reading and writing the 680 script variables by number, and their names.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "engine/variable_state.h"
#include "vars/variable_access.h"

namespace orvel {

// Puts every variable's reader, writer and slots into the tables; numbers without a
// variable read 0 and ignore writes.
void InstallVariables(VariableState& vars);

// The 7-character name of a variable ("---" for numbers without one, empty for 0 and
// numbers outside the table).
std::string_view VariableName(int64_t number);

// A number outside 0..679 reads 0 and ignores the write. A plain stored variable is
// loaded or stored through its slot, every other one through its accessor.
inline float ReadVariable(Engine& engine, Event& record, int64_t number) {
  if (number < 0 || number >= kVariableCount) return 0;
  const size_t n = static_cast<size_t>(number);
  // Tested in the order of how often scripts use them: the banks first.
  const VariableSlot s = engine.vars.readSlots[n];
  if (s.place == VariablePlace::Int32Field) return FieldValue(record, I32Field{s.at});
  if (s.place == VariablePlace::FloatField) return FieldValue(record, F32Field{s.at});
  if (s.place == VariablePlace::Global) return GlobalValue(engine.vars, s.at);
  if (s.place == VariablePlace::Int16Field) return FieldValue(record, I16Field{s.at});
  return engine.vars.variableReaders[n](engine, record);
}

inline void WriteVariable(Engine& engine, Event& record, int64_t number, float value) {
  if (number < 0 || number >= kVariableCount) return;
  const size_t n = static_cast<size_t>(number);
  const VariableSlot s = engine.vars.writeSlots[n];
  if (s.place == VariablePlace::Int32Field) return StoreFieldValue(record, I32Field{s.at}, value);
  if (s.place == VariablePlace::FloatField) return StoreFieldValue(record, F32Field{s.at}, value);
  if (s.place == VariablePlace::Global) return StoreGlobalValue(engine.vars, s.at, value);
  if (s.place == VariablePlace::Int16Field) return StoreFieldValue(record, I16Field{s.at}, value);
  engine.vars.variableWriters[n](engine, record, value);
}

}  // namespace orvel
