// Debug display: values, names and bit patterns of script variables printed with the
// system font.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// The caller's variable a1 at (a2, a3); a4 nonzero presents the screen at once.
LineStep DebugPrintValue(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
// The same with the caller's index and the variable's name.
LineStep DebugPrintVar(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4);
// Variable a1 of event a4 (0 the caller), with its index and name.
LineStep DebugPrintVarOf(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
// Bits 23 to 0 of variable a1 of event a4 (0 is event 0), in three groups of eight.
LineStep DebugPrintBits(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4);

}  // namespace orvel
