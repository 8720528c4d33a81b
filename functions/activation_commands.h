// Event activation commands: suspending, stopping, starting and resetting events,
// stopping many, pausing and resuming motion, and finding and counting sprites.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// Suspend, stop and start: target a1 (0 the caller), or variable a3 when nonzero; a2 the
// restart or reset flag.
LineStep EventSuspend(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
LineStep EventStop(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
LineStep EventStart(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
// The caller's authored initial state becomes its live state.
LineStep EventReset(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);

// Stops the active sprites of range a1..a2, at most a3 of them (0 or less: all); a4 the
// restart flag.
LineStep EventStopMany(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4);
// Pause and resume: target a1, or variable a2 when nonzero; 0 means every event but the
// caller.
LineStep EventPause(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
LineStep EventResume(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);

// cRetVal := the first suspended (stopped) sprite of range a1..a2, 0 for none.
LineStep EventFindSuspended(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t a4);
LineStep EventFindStopped(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4);
// cRetVal (and variable a3 when nonzero) := the number of active sprites of a1..a2.
LineStep EventCountActive(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4);
// cRetVal := the active sprite of a1..a2 whose centre is nearest the caller's, the lowest
// index among equals, never the index that variable a3 holds; 0 for none.
LineStep EventFindNearest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4);
// The same among the sprites of layer a3 (or variable a4 when nonzero), skipping none.
LineStep EventFindNearestInLayer(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                 int32_t a4);

}  // namespace orvel
