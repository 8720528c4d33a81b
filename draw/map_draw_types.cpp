// The map draw types, one row a number: its name, its handler, and its handler with 3-D
// on. The flat types (4, 5) draw the map through the layer's flat with 3-D on, keyed
// without it.
#include "draw/map_draw_types.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "d3d/flat_draw_types.h"
#include "draw/blits.h"
#include "draw/draw_type_support.h"
#include "engine/engine.h"
#include "events/numbered_rows.h"

namespace orvel {
namespace {

// The flat map of the 3-D layer, given the view in its terms: the first cell saturated
// to 32 bits, where only a position far outside any map can leave it.
void DrawMapThroughFlat(Engine& engine, int32_t eventIndex, const MapView& view) {
  const auto narrow = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  const plat::Rect& r = view.rect;
  DrawMapFlat(engine, eventIndex, view.offsetX, view.offsetY, narrow(view.firstColumn),
              narrow(view.firstRow), r.left, r.top, r.right, r.bottom);
}

struct MapDrawTypeRow {
  int32_t number;
  const char* name;
  MapDrawFunction handler;
  MapDrawFunction flat3D;  // null: the 2-D handler serves with a 3-D device too
};

// clang-format off
constexpr std::array<MapDrawTypeRow, kMapDrawTypeCount> kMapDrawTypes{{
    {0, "MapKeyed",             DrawMapKeyed,             nullptr},
    {1, "MapOpaque",            DrawMapOpaque,            nullptr},
    {2, "MapKeyedAlt2",         DrawMapKeyed,             nullptr},
    {3, "MapKeyedAlt3",         DrawMapKeyed,             nullptr},
    {4, "MapFlatAlpha",         DrawMapKeyed,             DrawMapThroughFlat},
    {5, "MapFlatAdd",           DrawMapKeyed,             DrawMapThroughFlat},
    {6, "MapNoDraw",            DrawNoMap,                nullptr},
    {7, "MapKeyedOnEvenFrames", DrawMapKeyedOnEvenFrames, nullptr},
    {8, "MapKeyedOnOddFrames",  DrawMapKeyedOnOddFrames,  nullptr},
    {9, "MapKeyedAlt9",         DrawMapKeyed,             nullptr},
}};
// clang-format on
static_assert(RowsInNumberOrder(kMapDrawTypes));

// a / b rounded down, for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The steps k in [0, count) of a walk from `start` by `size` whose cell [start + k size,
// start + (k + 1) size) reaches into [low, high): the steps that can show a pixel.
elDraw::Span StepsWithin(int64_t start, int64_t size, int64_t count, int64_t low, int64_t high) {
  return {std::max<int64_t>(0, FloorDiv(low - start - size, size) + 1),
          std::min(count, -FloorDiv(start - high, size))};
}

// The tile in column and row of the tileset's grid.
elDraw::WideRect TileRect(int64_t column, int64_t row, int64_t size) {
  return {column * size, row * size, (column + 1) * size, (row + 1) * size};
}

// Visits the rows from firstRow and the columns from firstColumn, one before the first
// that shows and two past the rectangle, the first at one tile above and left of its
// corner less the offset; cells outside the map take the outside value. Steps that lie
// wholly outside the clip rectangle would draw nothing and are not walked.
void DrawMap(Engine& engine, int32_t eventIndex, const MapView& view, bool keyed) {
  const Event* e = EventAt(engine.events, eventIndex);
  if (!e) return;
  const MapRecord* map = MapAt(engine.scene, e->get(fld::b(0)));
  plat::Surface* back = engine.draw.backBuffer;
  if (!map || !map->drawable() || !back) return;
  const int32_t tileset = drawtypes::SceneImage(engine, map->tilesetImage, false);
  if (tileset == 0) return;
  const int64_t size = map->tileSize, perRow = map->tilesPerRow;
  const plat::Rect& r = view.rect;
  const int64_t x0 = int64_t{r.left} - size - view.offsetX;
  const int64_t y0 = int64_t{r.top} - size - view.offsetY;
  const elDraw::WideRect clip = elDraw::ClipWithin(engine.draw, *back);
  const elDraw::Span rows =
      StepsWithin(y0, size, (int64_t{r.bottom} - r.top) / size + 3, clip.top, clip.bottom);
  const elDraw::Span columns =
      StepsWithin(x0, size, (int64_t{r.right} - r.left) / size + 3, clip.left, clip.right);
  // Where the tile of each cell value lies in the tileset, counted out once a call rather
  // than divided out for every cell; a tile outside the tileset is refused by the blit.
  std::array<elDraw::WideRect, 256> tiles;
  for (int64_t v = 0, column = 0, row = 0; v < 256; ++v) {
    tiles[static_cast<size_t>(v)] = TileRect(column, row, size);
    if (++column == perRow) column = 0, ++row;
  }
  const int32_t outside = map->outsideValue;
  const elDraw::WideRect outsideTile = TileRect(outside % perRow, outside / perRow, size);
  for (int64_t k = rows.first; k < rows.end; ++k) {
    const int64_t row = view.firstRow + k, y = y0 + k * size;
    const bool rowInside = row >= 0 && row < map->height;
    const uint8_t* cells = rowInside ? map->cells.data() + row * map->width : nullptr;
    for (int64_t j = columns.first; j < columns.end; ++j) {
      const int64_t c = view.firstColumn + j;
      const bool inside = rowInside && c >= 0 && c < map->width;
      if (inside ? cells[c] == 0 : outside == 0) continue;  // tile 0 is empty
      elDraw::BltFastWide(engine, keyed, x0 + j * size, y, tileset,
                          inside ? tiles[cells[c]] : outsideTile);
    }
  }
}

}  // namespace

void InstallMapDrawTypes(Engine& engine) {
  const bool use3D = engine.d3d.use3D != 0;
  for (const MapDrawTypeRow& row : kMapDrawTypes)
    engine.layers.mapDrawTypeTable[static_cast<size_t>(row.number)] =
        use3D && row.flat3D ? row.flat3D : row.handler;
}

void DrawMapKeyed(Engine& engine, int32_t eventIndex, const MapView& view) {
  DrawMap(engine, eventIndex, view, true);
}

void DrawMapOpaque(Engine& engine, int32_t eventIndex, const MapView& view) {
  DrawMap(engine, eventIndex, view, false);
}

void DrawMapKeyedOnEvenFrames(Engine& engine, int32_t eventIndex, const MapView& view) {
  if (engine.app.alternateFrame != 0) DrawMap(engine, eventIndex, view, true);
}

void DrawMapKeyedOnOddFrames(Engine& engine, int32_t eventIndex, const MapView& view) {
  if (engine.app.alternateFrame == 0) DrawMap(engine, eventIndex, view, true);
}

}  // namespace orvel
