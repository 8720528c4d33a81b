// The event-function table: 259 slots indexed by the function number of a function
// line, each called with the index of the event whose list runs and the line's four
// arguments.
#pragma once
#include <array>
#include <cstdint>

namespace orvel {

struct Engine;

constexpr int32_t kEventFunctionCount = 259;

// What an event function tells the runner about where its list goes on: kNextLine, or
// the value the caller's programCounter is to hold (the line before the one to run
// next: t - 1 for a jump to line t, 50 to end the list), which the runner stores and
// adds 1 to. A function that may rewrite the caller's whole record answers with the
// counter the record then holds. The answer is wider than the counter, so kNextLine is
// no counter value.
using LineStep = int64_t;
inline constexpr LineStep kNextLine = INT64_MIN;

// An event function never changes the size of the event table: the runner keeps its
// records in place for the whole list.
using EventFunction = LineStep (*)(Engine& engine, int32_t caller, int32_t a1, int32_t a2,
                                   int32_t a3, int32_t a4);

// Declares an event function of that signature.
#define ORVEL_EVENT_FUNCTION(name) \
  LineStep name(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4)

// Function 0, and every slot that has no function.
inline LineStep DoNothing(Engine&, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return kNextLine;
}

// Runs a function list for a caller (see RunListLines).
using ListRunner = void (*)(Engine& engine, int32_t caller, int32_t listEvent);

struct EventFunctionState {
  std::array<EventFunction, kEventFunctionCount> eventFunctionTable{};
  // Per function, the body the installed list runner runs without calling the handler;
  // 0: it calls the handler. The values are those of the function rows.
  std::array<uint8_t, kEventFunctionCount> commonLines{};
  // The list runner installed with the table; null: the runner calls every line through
  // the table.
  ListRunner listRunner = nullptr;
  EventFunctionState() { eventFunctionTable.fill(DoNothing); }
};

}  // namespace orvel
