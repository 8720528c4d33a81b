// The function-list runner: runs the 50 lines of a function-list event for an event,
// one call of the event-function table per line, steered by programCounter.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// Runs list event listEvent's lines for caller from line 0, in caller's
// programCounter. A top-level run may execute kListLineBudget lines in all (lists it
// calls included); a negative programCounter after a call ends the run.
void RunListLines(Engine& engine, int32_t caller, int32_t listEvent);

// Runs another list inside the running one, keeping the caller's programCounter;
// calls nested kMaxListNesting deep do nothing. A list event of another kind does
// nothing.
void CallListInside(Engine& engine, int32_t caller, int32_t listEvent);

}  // namespace orvel
