// The binding of the outside tune library "pxtone.dll", loaded at run time; without it
// pxtone tunes stay silent.
#pragma once
#include <cstdint>

#include "engine/pxtone_state.h"

namespace orvel {

struct Engine;

// The entry-point names, in the order they are looked up.
extern const char* const kPxtoneEntryNames[12];

// Loads the library and its twelve entry points; pxtone stays off when it is missing
// (silently) or an entry point is missing (with a message).
void BindPxtone(Engine& engine);
// Starts the library at game start; a refusal is shown and pxtone stays on.
void StartPxtone(Engine& engine);
// Stops and releases the tune and the library: pxtone is off afterwards.
void ReleasePxtone(Engine& engine);

}  // namespace orvel
