// The message window: a text of the scene typed a step at a call into the calling event's
// image, with %-tags for pages, stops, waits, colours, fonts, glyph sizes, variables,
// jumps, inline images and choices; its state lives in a run of 61 script variables.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

LineStep MsgWindow(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);

}  // namespace orvel
