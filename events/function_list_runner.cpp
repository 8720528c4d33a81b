/*
 * Runs a function list for an event, through the runner installed in the engine or else through
 * the shared loop over the function table. A list may call another list on the same event, and the
 * counter of the outer list is then saved around the inner run.
 */
#include "events/function_list_runner.h"

#include "engine/engine.h"
#include "events/function_list_loop.h"

namespace orvel {
namespace {

// Every line a call through the table.
struct TableLines {
  // The loop has already checked function against kEventFunctionCount, so it indexes the table
  // directly.
  static LineStep Run(Engine& engine, int32_t caller, Event&, int32_t function,
                      const uint8_t* line) {
    return engine.functions.eventFunctionTable[static_cast<size_t>(function)](
        engine, caller, LineArgument(line, 1), LineArgument(line, 2), LineArgument(line, 3),
        LineArgument(line, 4));
  }
};

}  // namespace

void RunListLines(Engine& engine, int32_t caller, int32_t listEvent) {
  if (ListRunner runner = engine.functions.listRunner) return runner(engine, caller, listEvent);
  RunListLinesWith<TableLines>(engine, caller, listEvent);
}

void CallListInside(Engine& engine, int32_t caller, int32_t listEvent) {
  EventTableState& t = engine.events;
  if (t.listDepth > kMaxListNesting || !EventHasKind(t, listEvent, FunctionListEvent)) return;
  Event* self = EventAt(t, caller);
  if (!self) return;
  // The inner run sets the same programCounter to 0 and advances it, so without this copy the
  // outer position would be lost.
  const int32_t saved = self->get(fld::programCounter);
  RunListLines(engine, caller, listEvent);
  if (Event* e = EventAt(t, caller)) e->set(fld::programCounter, saved);
}

}  // namespace orvel
