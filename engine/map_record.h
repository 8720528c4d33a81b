// A tile map of the scene: a rectangle of one-byte cells, with its tiles and tileset.
#pragma once
#include <cstdint>
#include <vector>

namespace orvel {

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

}  // namespace orvel
