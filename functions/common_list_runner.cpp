/*
 * Runs the lines of an event's list, giving lines::Run both the common line and the table handler
 * installed for each line's function.
 */
#include "functions/common_list_runner.h"

#include "events/function_list_loop.h"
#include "functions/common_lines.h"

namespace orvel {
namespace {

struct CommonLines {
  static LineStep Run(Engine& engine, int32_t caller, Event& self, int32_t function,
                      const uint8_t* line) {
    const EventFunctionState& s = engine.functions;
    // The cast checks no range, so function must already be a valid row number.
    const size_t f = static_cast<size_t>(function);
    return lines::Run(static_cast<CommonLine>(s.commonLines[f]), s.eventFunctionTable[f], engine,
                      caller, self, line);
  }
};

}  // namespace

void RunListLinesWithCommonLines(Engine& engine, int32_t caller, int32_t listEvent) {
  RunListLinesWith<CommonLines>(engine, caller, listEvent);
}

}  // namespace orvel
