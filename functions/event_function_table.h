// Filling and calling the event-function table.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// Slot 0 and every function not yet built do nothing.
void InstallEventFunctions(Engine& engine);
// A number outside 0..258 does nothing.
void CallEventFunction(Engine& engine, int32_t function, int32_t caller, int32_t a1, int32_t a2,
                       int32_t a3, int32_t a4);

}  // namespace orvel
