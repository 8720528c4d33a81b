// Tile-map commands: reading, setting and replacing the cells of a map layer event's map,
// its size, and switching the caller's state when it leaves the map's area or the view.
// A map layer event argument that is not of kind 12, or names no map, does nothing.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// Map and view areas. The caller is inside while its frame overlaps the area widened by
// the margin; side bits (1 above, 2 right, 4 below, 8 left) say where it lies beyond it,
// and a side mask of 0 means every side. The map area of map layer event a1 is the
// map's areaWidth x areaHeight cells from the layer's rectangle corner (or 0, 0),
// moved by the layer's position; the view area of event a1 (any kind, 0 = event 0) is
// its rectangle, or the scene's view, moved by its position.
//
// Test: a1 area, a2 margin, a3 what leaving on a masked side does to an active caller
// (1 suspend, 2 stop, 3 stop and reset), a4 mask. Inside: state 400 and cRetVal 1;
// outside: cRetVal 0.
LineStep MapAreaTest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);
LineStep ViewAreaTest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
// Leave: a1 area, a2 reset flag, a3 margin, a4 mask. Beyond a masked side: stopped (and
// reset with the flag) and cRetVal 1; else cRetVal 0.
LineStep MapAreaLeave(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
LineStep ViewAreaLeave(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4);
// a1 area, a2 margin, a3 mask: beyond a masked side the caller is suspended.
LineStep MapAreaSuspend(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4);

// Cell (variable a2) of a1's map := variable a4 when nonzero, else a3, its low 8 bits;
// an index outside the map does nothing.
LineStep MapSetCell(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
// The cell of a2's map at (variable a3, variable a4) in map pixels: variable a1 := its
// index and cRetVal := its value; outside the map nothing changes.
LineStep MapGetCell(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
// The same cell := the low 8 bits of variable a1.
LineStep MapSetCellAt(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
// Every cell of a1's map (0 = the caller's) holding variable a2 := the low 8 bits of
// variable a3.
LineStep MapReplaceValue(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
// Variables a2, a3, a4 := width, height and tile size of a1's map.
LineStep MapGetSize(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);

}  // namespace orvel
