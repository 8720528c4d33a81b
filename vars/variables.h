// Reading and writing the 680 script variables by number, and their names.
#pragma once
#include <cstdint>
#include <string_view>

#include "app/engine.h"
#include "vars/variable_state.h"

namespace orvel {

float ReadZeroVariable(Engine& engine, Event& record);
void DoNothing(Engine& engine, Event& record, float value);

void InstallVariableReaders(VariableState& vars);
void InstallVariableWriters(VariableState& vars);

// The 7-character name of a variable ("---" for numbers without one, empty for 0 and
// numbers outside the table).
std::string_view VariableName(int64_t number);

// A number outside 0..679 reads 0 and ignores the write.
inline float ReadVariable(Engine& engine, Event& record, int64_t number) {
  if (number < 0 || number >= kVariableCount) return 0;
  return engine.vars.variableReaders[static_cast<size_t>(number)](engine, record);
}

inline void WriteVariable(Engine& engine, Event& record, int64_t number, float value) {
  if (number < 0 || number >= kVariableCount) return;
  engine.vars.variableWriters[static_cast<size_t>(number)](engine, record, value);
}

}  // namespace orvel
