// The map of a map layer event: the lookup that the map commands and the particles'
// tile collision share.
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
// The same for the code that divides by the tile size: null unless it is positive.
inline MapRecord* TiledMapOfLayer(Engine& engine, int32_t index) {
  MapRecord* map = MapOfLayer(engine, index);
  return map && map->tileSize > 0 ? map : nullptr;
}

}  // namespace orvel
