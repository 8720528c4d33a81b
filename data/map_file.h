// Tile-map files: a header and a rectangle of one-byte cells.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bytes.h"

namespace orvel {

struct Engine;

constexpr size_t kMapHeaderSize = 32;

struct MapRecord {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> cells;  // width x height, row by row from the top
  int32_t tileSize = 0;
  int32_t tilesetImage = 0;
  int32_t tilesPerRow = 0;
  int32_t outsideValue = 0;
  int32_t areaWidth = 0;
  int32_t areaHeight = 0;

  bool inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // The cell at (x, y); positions outside the map read outsideValue.
  int32_t cell(int64_t x, int64_t y) const {
    return inside(x, y) ? cells[static_cast<size_t>(y * width + x)] : outsideValue;
  }
  // A map that can draw or collide: tiles have a size and the tileset has columns.
  bool drawable() const { return tileSize > 0 && tilesPerRow > 0; }
};

// The map a file's bytes hold; false when the header or the cells do not fit.
bool ParseMapFile(const plat::Bytes& bytes, MapRecord& map);
// Reads a map; a missing or broken file shows the map message, sets fatalError and
// gives an empty map.
MapRecord LoadMapFile(Engine& engine, const std::string& cp932Name);

}  // namespace orvel
