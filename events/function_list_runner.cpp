#include "events/function_list_runner.h"

#include <algorithm>

#include "engine/engine.h"

namespace orvel {

constexpr uint16_t kLineSize = fld::lineFunction(1).offset - fld::lineFunction(0).offset;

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
  const size_t bytesNeeded = (std::max(self, list) + 1) * sizeof(Event);
  t.eventTable[self].set(fld::programCounter, 0);
  int32_t line = 0;
  while (true) {
    // Counted down in place (lists this line calls share the budget); the count
    // that would go below zero is put back.
    if (--t.listLinesLeft < 0) {
      t.listLinesLeft = 0;
      return;
    }
    // Line n: the function number and its four arguments, 20 bytes from 0x004 + 20n.
    const uint8_t* p = t.eventTable[list].bytes.data() + fld::lineFunction(0).offset +
                       size_t{kLineSize} * static_cast<uint32_t>(line);
    const int32_t function = plat::LoadLeI32(p);
    if (static_cast<uint32_t>(function) < static_cast<uint32_t>(kEventFunctionCount))
      functions[static_cast<size_t>(function)](engine, caller, plat::LoadLeI32(p + 4),
                                               plat::LoadLeI32(p + 8), plat::LoadLeI32(p + 12),
                                               plat::LoadLeI32(p + 16));
    // The table may have changed size during the call; compared in bytes, so no
    // division by the record size.
    if (t.eventTable.size() * sizeof(Event) < bytesNeeded) return;
    Event& e = t.eventTable[self];
    const int32_t stored = e.get(fld::programCounter);
    if (stored == line) [[likely]] {
      // Most lines do not jump: the next line is known without waiting for the stored
      // value, so its arguments are fetched while this line's work completes.
      e.set(fld::programCounter, ++line);
      if (line == fld::kFunctionLines) return;
    } else {
      const int64_t next = int64_t{stored} + 1;
      e.set(fld::programCounter, static_cast<int32_t>(next));
      if (next < 0 || next >= fld::kFunctionLines) return;
      line = static_cast<int32_t>(next);
    }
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
