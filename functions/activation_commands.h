// Event activation commands: suspending, stopping, starting and resetting events.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// Suspend, stop and start: target a1 (0 the caller), or variable a3 when nonzero; a2 the
// restart or reset flag.
LineStep EventSuspend(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
LineStep EventStop(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
LineStep EventStart(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
// The caller's authored initial state becomes its live state.
LineStep EventReset(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);

}  // namespace orvel
