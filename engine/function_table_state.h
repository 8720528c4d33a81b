// The event-function table: 259 slots indexed by the function number of a function
// line, each called with the index of the event whose list runs and the line's four
// arguments.
#pragma once
#include <array>
#include <cstdint>

namespace orvel {

struct Engine;

constexpr int32_t kEventFunctionCount = 259;

using EventFunction = void (*)(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                               int32_t a4);

// Function 0, and every slot that has no function.
inline void DoNothing(Engine&, int32_t, int32_t, int32_t, int32_t, int32_t) {}

struct EventFunctionState {
  std::array<EventFunction, kEventFunctionCount> eventFunctionTable{};
  EventFunctionState() { eventFunctionTable.fill(DoNothing); }
};

}  // namespace orvel
