// Flow commands: first-run branches, jumps, loops, calls of other lists, event-state
// tests and the comparisons.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

ORVEL_EVENT_FUNCTION(GotoOnFirstRun);
ORVEL_EVENT_FUNCTION(IfNonZero);
ORVEL_EVENT_FUNCTION(Goto);
ORVEL_EVENT_FUNCTION(GotoEnd);
ORVEL_EVENT_FUNCTION(LoopWhileLess);
ORVEL_EVENT_FUNCTION(CallFunctionList);
ORVEL_EVENT_FUNCTION(IfEqual);
ORVEL_EVENT_FUNCTION(IfNotEqual);
ORVEL_EVENT_FUNCTION(IfLessEqual);
ORVEL_EVENT_FUNCTION(IfGreaterEqual);
ORVEL_EVENT_FUNCTION(IfLess);
ORVEL_EVENT_FUNCTION(IfGreater);
ORVEL_EVENT_FUNCTION(IfEventActive);
ORVEL_EVENT_FUNCTION(IfInRange);
ORVEL_EVENT_FUNCTION(CallFunctionListIfInRange);
ORVEL_EVENT_FUNCTION(CallFunctionListIf);
ORVEL_EVENT_FUNCTION(IfEventStopped);
ORVEL_EVENT_FUNCTION(IfEventSuspended);

}  // namespace orvel
