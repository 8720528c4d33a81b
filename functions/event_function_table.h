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
void DoNothing(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);

struct EventFunctionState {
  std::array<EventFunction, kEventFunctionCount> eventFunctionTable{};
  EventFunctionState() { eventFunctionTable.fill(DoNothing); }
};

// Slot 0 and every function not yet built do nothing.
void InstallEventFunctions(Engine& engine);
// A number outside 0..258 does nothing.
void CallEventFunction(Engine& engine, int32_t function, int32_t caller, int32_t a1, int32_t a2,
                       int32_t a3, int32_t a4);

}  // namespace orvel
