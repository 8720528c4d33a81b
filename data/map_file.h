// Tile-map files: a header and a rectangle of one-byte cells.
#pragma once
#include <cstddef>
#include <string>

#include "engine/map_record.h"
#include "platform/bytes.h"

namespace orvel {

struct Engine;

constexpr size_t kMapHeaderSize = 32;

// The map a file's bytes hold; false when the header or the cells do not fit.
bool ParseMapFile(const plat::Bytes& bytes, MapRecord& map);
// Reads a map; a missing or broken file shows the map message, sets fatalError and
// gives an empty map.
MapRecord LoadMapFile(Engine& engine, const std::string& cp932Name);

}  // namespace orvel
