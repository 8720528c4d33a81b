// What the tile-map commands share: the map of a map layer event, and the cell that a
// map position falls in.
#pragma once
#include <cstdint>

#include "engine/engine.h"

namespace orvel {

// The map of map layer event `index` (kind 12, its map numbered by b0); null when the
// index names no map layer event or b0 names no map.
inline MapRecord* MapOfLayer(Engine& engine, int32_t index) {
  const Event* e = EventAt(engine.events, index);
  if (!e || e->get(fld::kind) != MapLayerEvent) return nullptr;
  return MapAt(engine.scene, e->get(fld::b(0)));
}
// The same for the commands that divide by the tile size: null unless it is positive.
inline MapRecord* TiledMapOfLayer(Engine& engine, int32_t index) {
  MapRecord* map = MapOfLayer(engine, index);
  return map && map->tileSize > 0 ? map : nullptr;
}

// The column (or row) of a whole map pixel: divided by the tile size toward zero, so the
// pixels just left of the map fall in its first column.
inline int64_t CellOf(int64_t pixel, const MapRecord& map) {
  return pixel / map.tileSize;
}

}  // namespace orvel
