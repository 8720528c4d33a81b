// What the tile-map commands share: the map of a map layer event, and the cell that a
// map position falls in.
#pragma once
#include <cstdint>

#include "engine/engine.h"
#include "engine/layer_map.h"

namespace orvel {

// The column (or row) of a whole map pixel: divided by the tile size toward zero, so the
// pixels just left of the map fall in its first column.
inline int64_t CellOf(int64_t pixel, const MapRecord& map) {
  return pixel / map.tileSize;
}

}  // namespace orvel
