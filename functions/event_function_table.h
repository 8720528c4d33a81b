// Filling and calling the event-function table, from one listing that gives every
// function number its name and its handler.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/function_table_state.h"
#include "functions/common_lines.h"

namespace orvel {

struct Engine;

// What a function needs in order to be installed; without it its slot does nothing.
enum class EventFunctionNeeds : uint8_t {
  Nothing,
  SoundDevice,  // the sound device started
};

struct EventFunctionRow {
  int32_t number;
  std::string_view name;
  EventFunction handler;
  EventFunctionNeeds needs = EventFunctionNeeds::Nothing;
  // The body the list runner runs in its loop; None: it calls the handler.
  CommonLine line = CommonLine::None;
};

// The row of a function whose handler is the body of a common line.
constexpr EventFunctionRow CommonRow(int32_t number, std::string_view name, CommonLine line) {
  return {number, name, lines::HandlerOf(line), EventFunctionNeeds::Nothing, line};
}

// Every slot gets its row's handler and common line, or DoNothing when what the row
// needs is missing; the list runner that runs the common lines is installed with them.
void InstallEventFunctions(Engine& engine);
// The name of a function number, for debug output; empty outside 0..258.
std::string_view EventFunctionName(int32_t function);
// One function called outside a list run: the counter it answers is stored in the
// caller's programCounter, as the runner stores it. A number outside 0..258 does
// nothing.
void CallEventFunction(Engine& engine, int32_t function, int32_t caller, int32_t a1, int32_t a2,
                       int32_t a3, int32_t a4);

}  // namespace orvel
