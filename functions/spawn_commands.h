// Spawning: stopped sprites of a range come to life at the caller, one by one, at an
// offset, as a fan of shots or as the caller's children. Each spawned event starts from
// its authored state (reset), is active and remembers the caller in cActEvt.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// Range a1..a2 scanned up (Down: from a2 down), at most a3 events (0 or less: all), placed
// by mode a4: 1 at the caller, 2 also with its velocity, 3 centre on centre, 4 also with
// its velocity; any other mode activates them where they stand, without a reset.
LineStep EventSpawn(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
LineStep EventSpawnDown(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4);
// As EventSpawn, among events without a parent; they keep their own depth, and modes 2
// and 4 take over only the caller's x and y velocity.
LineStep EventSpawnUnparented(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4);
// Placed at the caller's position plus the offset in variables a4, a4 + 1, at rest.
LineStep EventSpawnAtOffset(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t a4);
LineStep EventSpawnAtOffsetDown(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                int32_t a4);
// A fan: the four variables from a3 give count, first direction, speed and direction
// step; each shot is placed at the offset in a4, a4 + 1 and flies along its direction.
// At least one shot is fired.
LineStep EventSpawnFan(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4);
// Children: reset where they were authored, with the caller as parent.
LineStep EventSpawnChildren(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t a4);
LineStep EventSpawnChildrenDown(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                int32_t a4);

}  // namespace orvel
