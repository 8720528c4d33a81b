// Flow commands: loops, calls of other lists and event-state tests. The jumps, the
// comparisons and the first-run branch are common lines (functions/common_lines.h).
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

ORVEL_EVENT_FUNCTION(IfNonZero);
ORVEL_EVENT_FUNCTION(LoopWhileLess);
ORVEL_EVENT_FUNCTION(CallFunctionList);
ORVEL_EVENT_FUNCTION(IfEventActive);
ORVEL_EVENT_FUNCTION(IfInRange);
ORVEL_EVENT_FUNCTION(CallFunctionListIfInRange);
ORVEL_EVENT_FUNCTION(CallFunctionListIf);
ORVEL_EVENT_FUNCTION(IfEventStopped);
ORVEL_EVENT_FUNCTION(IfEventSuspended);

}  // namespace orvel
