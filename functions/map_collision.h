// Map collision: pushing the caller's hit box out of the solid cells of a map layer
// event's map, and standing it on or hanging it under sloped cells. A map layer event
// argument that is not of kind 12, names no map or a map without a tile size does
// nothing.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// a1 the map layer event; cells with a3 <= value <= a4 are solid. The box is pushed out
// of the solid cells it entered this frame, on the sides it came from; cRetVal := 1 when
// it touched one and variable a2 := the sides it was pushed out on (1 top, 2 right,
// 4 bottom, 8 left). MapCollide also stops the velocity across each of those sides.
LineStep MapCollide(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
LineStep MapCollideKeepVelocity(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                int32_t a4);

// a1 the map layer event, a2 the value of the slope cells, a3 the slope (hundredths of a
// pixel of rise per pixel to the right), a4 the surface's offset in pixels. When the
// probe point lies in a slope cell beyond its surface, the caller stands half a pixel
// above it (floors) or hangs half a pixel below it (ceilings), and cRetVal := 1; else 0.
// The probe is the centre column of the box, or its uphill corner.
LineStep MapSlopeFloor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4);
LineStep MapSlopeFloorCorner(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                             int32_t a4);
LineStep MapSlopeCeiling(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
LineStep MapSlopeCeilingCorner(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                               int32_t a4);

}  // namespace orvel
