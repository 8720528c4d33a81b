// The list runner installed with the event-function table: the functions whose rows
// name a common line run in its loop, the others through the table.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

void RunListLinesWithCommonLines(Engine& engine, int32_t caller, int32_t listEvent);

}  // namespace orvel
