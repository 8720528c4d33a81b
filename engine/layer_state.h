// State of the layer drawing: the map draw table and the member list that a depth or
// sorted layer orders while it draws.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace orvel {

struct Engine;

// Where a map layer shows its map: the pixel offset of the first visited cell, the first
// column and row visited (one before the first that shows), and the layer's rectangle.
struct MapView {
  int32_t offsetX = 0, offsetY = 0;
  int64_t firstColumn = 0, firstRow = 0;
  plat::Rect rect;
};

// A map draw type: draws the map of map layer event `eventIndex` as the view says.
using MapDrawFunction = void (*)(Engine& engine, int32_t eventIndex, const MapView& view);
inline void DrawNoMap(Engine&, int32_t, const MapView&) {}

constexpr int kMapDrawTypeCount = 10;

struct LayerState {
  // Filled by the map draw-type installer; until then every slot draws nothing.
  std::array<MapDrawFunction, kMapDrawTypeCount> mapDrawTypeTable{};
  // The members of the layer being drawn, each its drawing key above its event index
  // (the low 31 bits), so that they sort into drawing order, equal keys in index order;
  // reused from frame to frame.
  std::vector<uint64_t> members;
  std::vector<uint64_t> sortScratch;
  std::vector<uint32_t> sortCounts;

  LayerState() { mapDrawTypeTable.fill(DrawNoMap); }
};

}  // namespace orvel
