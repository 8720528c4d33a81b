/*
 * Formats script variables as text and prints them with the system font. Each command looks up an
 * event first and prints nothing when there is none. The two that show another event's variable
 * read it through ReadVariableAs, which switches the engine's current event for the length of one
 * read. The two that show the caller's own variable can also present the screen at once.
 */
#include "functions/debug_commands.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "draw/present.h"
#include "draw/system_font_print.h"
#include "engine/engine.h"
#include "functions/arguments.h"
#include "vars/variables.h"

namespace orvel {
namespace {

// Room for the longest line the formats make: an index, a name and a float in full.
constexpr size_t kLineSize = 128;

// Variable number of event t read while t is the current event, so that the variables
// that answer for the current event answer for t.
float ReadVariableAs(Engine& engine, Event& e, int32_t t, int32_t number) {
  EventTableState& table = engine.events;
  const int32_t running = table.currentEvent;
  table.currentEvent = t;
  const float value = ReadVariable(engine, e, number);
  // Put back at once, so that whatever runs after the read finds the same current event as before.
  table.currentEvent = running;
  return value;
}

// "index)name=value" at (x, y).
void PrintNamedValue(Engine& engine, int32_t x, int32_t y, int32_t index, int32_t number,
                     float value) {
  const std::string_view name = VariableName(number);
  char line[kLineSize];
  // A string_view need not end in a terminator, so the name's length is passed as the precision.
  std::snprintf(line, sizeof line, "%d)%.*s=%.2f", index, static_cast<int>(name.size()),
                name.data(), static_cast<double>(value));
  elDraw::PrintSystemFont(engine, x, y, line);
}

}  // namespace

LineStep DebugPrintValue(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  char line[kLineSize];
  std::snprintf(line, sizeof line, "%.2f", static_cast<double>(ReadVariable(engine, *self, a1)));
  elDraw::PrintSystemFont(engine, a2, a3, line);
  if (a4 != 0) elDraw::Present(engine);
  return kNextLine;
}

LineStep DebugPrintVar(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  PrintNamedValue(engine, a2, a3, caller, a1, ReadVariable(engine, *self, a1));
  if (a4 != 0) elDraw::Present(engine);
  return kNextLine;
}

LineStep DebugPrintVarOf(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  const int32_t t = EventOrCaller(a4, caller);
  Event* e = EventAt(engine.events, t);
  if (!e) return kNextLine;
  PrintNamedValue(engine, a2, a3, t, a1, ReadVariableAs(engine, *e, t, a1));
  return kNextLine;
}

LineStep DebugPrintBits(Engine& engine, int32_t, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* e = EventAt(engine.events, a4);
  if (!e) return kNextLine;
  // The fraction is dropped first; a negative value shows the low 24 bits of its two's complement,
  // so -1 prints as all ones.
  const auto bits = static_cast<uint32_t>(plat::TruncToInt32(ReadVariableAs(engine, *e, a4, a1)));
  const std::string_view name = VariableName(a1);
  std::string line = std::to_string(a4) + ")" + std::string(name) + "=";
  // Highest bit first, with a space after bits 16 and 8: 257 prints as 00000000 00000001 00000001.
  for (int bit = 23; bit >= 0; --bit) {
    line += (bits >> bit & 1) ? '1' : '0';
    if (bit == 16 || bit == 8) line += ' ';
  }
  elDraw::PrintSystemFont(engine, a2, a3, line);
  return kNextLine;
}

}  // namespace orvel
