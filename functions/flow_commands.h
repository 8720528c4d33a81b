// Flow commands: first-run branches, jumps, loops, calls of other lists, event-state
// tests and the comparisons.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

#define ORVEL_EVENT_FUNCTION(name) \
  LineStep name(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4)

ORVEL_EVENT_FUNCTION(GotoOnFirstRun);             // 1
ORVEL_EVENT_FUNCTION(IfNonZero);                  // 4
ORVEL_EVENT_FUNCTION(Goto);                       // 5
ORVEL_EVENT_FUNCTION(GotoEnd);                    // 8
ORVEL_EVENT_FUNCTION(LoopWhileLess);              // 16
ORVEL_EVENT_FUNCTION(CallFunctionList);           // 20
ORVEL_EVENT_FUNCTION(IfEqual);                    // 39
ORVEL_EVENT_FUNCTION(IfNotEqual);                 // 40
ORVEL_EVENT_FUNCTION(IfLessEqual);                // 41
ORVEL_EVENT_FUNCTION(IfGreaterEqual);             // 42
ORVEL_EVENT_FUNCTION(IfLess);                     // 43
ORVEL_EVENT_FUNCTION(IfGreater);                  // 44
ORVEL_EVENT_FUNCTION(IfEventActive);              // 72
ORVEL_EVENT_FUNCTION(IfInRange);                  // 126
ORVEL_EVENT_FUNCTION(CallFunctionListIfInRange);  // 127
ORVEL_EVENT_FUNCTION(CallFunctionListIf);         // 206
ORVEL_EVENT_FUNCTION(IfEventStopped);             // 233
ORVEL_EVENT_FUNCTION(IfEventSuspended);           // 234

}  // namespace orvel
