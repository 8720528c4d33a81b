#include "events/function_list_runner.h"

#include "app/engine.h"

namespace orvel {

void RunListLines(Engine& engine, int32_t caller, int32_t listEvent) {
  EventTableState& t = engine.events;
  const auto& functions = engine.functions.eventFunctionTable;
  const size_t self = static_cast<size_t>(caller), list = static_cast<size_t>(listEvent);
  if (caller < 0 || listEvent < 0 || self >= t.eventTable.size() || list >= t.eventTable.size())
    return;
  // listDepth counts the runs in progress; the outermost one sets the budget.
  struct RunDepth {
    int32_t& depth;
    ~RunDepth() { --depth; }
  } depth{t.listDepth};
  if (depth.depth++ == 0) t.listLinesLeft = kListLineBudget;
  t.eventTable[self].set(fld::programCounter, 0);
  int64_t line = 0;
  while (line >= 0 && line < fld::kFunctionLines && t.listLinesLeft > 0) {
    --t.listLinesLeft;
    const Event& l = t.eventTable[list];
    const int32_t n = static_cast<int32_t>(line);
    const int32_t function = l.get(fld::lineFunction(n));
    const int32_t a1 = l.get(fld::lineArgument(n, 1)), a2 = l.get(fld::lineArgument(n, 2));
    const int32_t a3 = l.get(fld::lineArgument(n, 3)), a4 = l.get(fld::lineArgument(n, 4));
    if (static_cast<uint32_t>(function) < static_cast<uint32_t>(kEventFunctionCount))
      functions[static_cast<size_t>(function)](engine, caller, a1, a2, a3, a4);
    if (self >= t.eventTable.size() || list >= t.eventTable.size()) return;
    Event& e = t.eventTable[self];
    line = int64_t{e.get(fld::programCounter)} + 1;
    e.set(fld::programCounter, static_cast<int32_t>(line));
  }
}

void CallListInside(Engine& engine, int32_t caller, int32_t listEvent) {
  EventTableState& t = engine.events;
  if (t.listDepth > kMaxListNesting || !EventHasKind(t, listEvent, FunctionListEvent)) return;
  Event* self = EventAt(t, caller);
  if (!self) return;
  const int32_t saved = self->get(fld::programCounter);
  RunListLines(engine, caller, listEvent);
  if (Event* e = EventAt(t, caller)) e->set(fld::programCounter, saved);
}

}  // namespace orvel
