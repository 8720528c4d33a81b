// The loop of the function-list runner, over a policy that runs one line: the runner of
// this folder calls every function through the event-function table; the one installed
// with the table runs the commonest functions in the loop itself.
//
// Lines::Run(engine, caller, record, function, line) runs function number `function`
// (within the table) on the caller's record with the arguments of the line (see
// LineArgument) and answers where the list goes on.
#pragma once
#include <cstdint>

#include "engine/engine.h"

namespace orvel {

// Argument n (1 to 4) of a line: line n holds the function number and its four
// arguments, 20 bytes from 0x004 + 20n.
inline int32_t LineArgument(const uint8_t* line, int n) {
  return plat::LoadLeI32(line + 4 * n);
}

template <class Lines>
void RunListLinesWith(Engine& engine, int32_t caller, int32_t listEvent) {
  constexpr uint16_t kLineSize = fld::lineFunction(1).offset - fld::lineFunction(0).offset;
  EventTableState& t = engine.events;
  const size_t self = static_cast<size_t>(caller), list = static_cast<size_t>(listEvent);
  if (caller < 0 || listEvent < 0 || self >= t.eventTable.size() || list >= t.eventTable.size())
    return;
  // listDepth counts the runs in progress; the outermost one sets the budget.
  struct RunDepth {
    int32_t& depth;
    ~RunDepth() { --depth; }
  } depth{t.listDepth};
  if (depth.depth++ == 0) t.listLinesLeft = kListLineBudget;
  // No event function changes the size of the table, so both records stay where they
  // are for the whole run.
  Event& record = t.eventTable[self];
  const uint8_t* lines = t.eventTable[list].bytes.data() + fld::lineFunction(0).offset;
  record.set(fld::programCounter, 0);
  int32_t line = 0;
  while (true) {
    // Counted down in place (lists this line calls share the budget); the count
    // that would go below zero is put back.
    if (--t.listLinesLeft < 0) {
      t.listLinesLeft = 0;
      return;
    }
    const uint8_t* p = lines + size_t{kLineSize} * static_cast<uint32_t>(line);
    const int32_t function = plat::LoadLeI32(p);
    LineStep step = kNextLine;
    if (static_cast<uint32_t>(function) < static_cast<uint32_t>(kEventFunctionCount))
      step = Lines::Run(engine, caller, record, function, p);
    // The function answers where the list goes on, so the next line is known without
    // reading the counter back from the record.
    const int64_t next = step == kNextLine ? int64_t{line} + 1 : step + 1;
    record.set(fld::programCounter, static_cast<int32_t>(next));
    if (next < 0 || next >= fld::kFunctionLines) return;
    line = static_cast<int32_t>(next);
  }
}

}  // namespace orvel
