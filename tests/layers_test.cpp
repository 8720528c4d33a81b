// The layer events at both depths on a headless screen: a map layer draws its map at tile
// steps, scrolled by its position and with the outside value around it; a camera layer
// places its sprites relative to its truncated position; depth and sorted layers draw
// their sprites in key order, equal keys in index order, and leave no links behind.
#include "draw/layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "app/dispatch_tables.h"
#include "data/scene_file.h"
#include "draw/primitives.h"
#include "draw/surfaces.h"
#include "events/event_table.h"
#include "tests/support/draw_engine.h"

namespace {

namespace fld = orvel::fld;
using orvel::Event;

constexpr int kEvents = 12;
constexpr int32_t kPaused = 4;  // a motion type that does nothing
constexpr int32_t kPlainKeyed = 0, kFlatAlpha = 35;

// Colours whose pixels stay distinct at 16 bits; entry 0 is black, the colour key.
constexpr uint32_t kColours[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0x000084, 0x840000};
constexpr int kRed = 1, kGreen = 2;

class Layers : public ::testing::TestWithParam<bool> {
 protected:
  Layers() : e(GetParam(), 320, 240) {}
  void SetUp() override {
    ASSERT_TRUE(e.ok);
    orvel::SetAngleSteps(engine().sceneFile, 256);
    orvel::InstallDispatchTables(engine());
    orvel::AllocateEventTable(engine().events, kEvents);
    engine().events.mainEventCount = kEvents;
    engine().events.layerEventFirst = 0;
    engine().events.layerEventCount = kEvents;
    engine().scene.sceneViewRect = {0, 0, 320, 240};
    orvel::elDraw::ResetClipToView(engine());
    engine().scene.sceneImageTotal = 3;
    engine().scene.imageSurfaces.assign(6, 0);
    // Image 0: a tileset of 4 x 2 tiles of 16 pixels, tile t in colour t; images 1 and
    // 2: 8 x 8 blocks, red and green.
    image(0, 64, 32, [](int x, int y) { return kColours[y / 16 * 4 + x / 16]; });
    image(1, 8, 8, [](int, int) { return kColours[kRed]; });
    image(2, 8, 8, [](int, int) { return kColours[kGreen]; });
  }

  orvel::Engine& engine() { return e.engine; }
  plat::Surface& back() { return e.back(); }
  Event& at(int i) { return engine().events.eventTable[static_cast<size_t>(i)]; }
  uint32_t pixel(int colour) const {
    return plat::PixelFromColor(e.engine.draw.backBuffer->format(), kColours[colour]);
  }
  // The colour number shown at (x, y); -1 for none of them.
  int shown(int x, int y) {
    for (int c = 0; c < static_cast<int>(std::size(kColours)); ++c)
      if (back().pixelAt(x, y) == pixel(c)) return c;
    return -1;
  }
  void clear() { back().fill(nullptr, 0); }

  void image(int k, int w, int h, const std::function<uint32_t(int, int)>& f) {
    const int index = orvel::elDraw::CreateObject(engine(), w, h, orvel::PlainSurface);
    plat::Surface& s = e.surface(index);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.setPixelAt(x, y, plat::PixelFromColor(s.format(), f(x, y)));
    engine().scene.imageSurfaces[static_cast<size_t>(k)] = index;
  }

  // The 3 x 2 map 1 2 3 / 4 5 6 of 16-pixel tiles, so that cell (2, 1) holds 6.
  void addMap(int32_t outside = 0) {
    orvel::MapRecord map;
    map.width = 3;
    map.height = 2;
    map.cells = {1, 2, 3, 4, 5, 6};
    map.tileSize = 16;
    map.tilesPerRow = 4;
    map.outsideValue = outside;
    engine().scene.maps = {map};
  }
  Event& layer(int i, int32_t kind, float x = 0, float y = 0) {
    Event& l = at(i);
    l = Event{};
    l.set(fld::kind, kind);
    l.set(fld::state, orvel::EventActive);
    l.set(fld::moveType, kPaused);
    l.set(fld::dLayer, 1);
    l.set(fld::cXnpos, x);
    l.set(fld::cYnpos, y);
    l.set(fld::dZoom, 100.0f);
    return l;
  }
  // An active 8 x 8 sprite of layer 1 showing image 1 + colour - kRed.
  Event& sprite(int i, int colour, float x, float y) {
    Event& s = at(i);
    s = Event{};
    s.set(fld::kind, orvel::SpriteEvent);
    s.set(fld::state, orvel::EventActive);
    s.set(fld::dLayer, 1);
    s.set(fld::dDrawFn, kPlainKeyed);
    s.set(fld::dBMPID, colour == kRed ? 1 : 2);
    s.set(fld::cXnpos, x);
    s.set(fld::cYnpos, y);
    s.set(fld::dDrawX2, 8);
    s.set(fld::dDrawY2, 8);
    s.set(fld::frameWidth, 8);
    s.set(fld::frameHeight, 8);
    s.set(fld::dZoom, 100.0f);
    return s;
  }
  void run(int i) {
    engine().events.currentEvent = i;
    orvel::CallEventKind(engine(), at(i).get(fld::kind), i);
  }

  support::DrawEngine e;
};

TEST_P(Layers, AMapLayerDrawsItsCellsAtTileStepsAndTheOutsideValueAround) {
  addMap();
  layer(1, orvel::MapLayerEvent);
  run(1);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(shown(16 * c, 16 * r), r * 3 + c + 1) << c << "," << r;
      EXPECT_EQ(shown(16 * c + 15, 16 * r + 15), r * 3 + c + 1) << c << "," << r;
    }
  EXPECT_EQ(shown(48, 0), 0);  // outside value 0: nothing
  EXPECT_EQ(shown(0, 32), 0);

  clear();
  addMap(7);
  run(1);
  EXPECT_EQ(shown(40, 24), 6);
  for (auto [x, y] : {std::pair{48, 0}, {319, 239}, {0, 32}, {200, 100}})
    EXPECT_EQ(shown(x, y), 7) << x << "," << y;
  // Map types 1 and 4 draw as well (opaque, and keyed without 3-D); 6 draws nothing, and
  // neither does a type outside the table.
  for (auto [type, draws] : {std::pair{1, true}, {4, true}, {6, false}, {10, false}, {-1, false}}) {
    clear();
    at(1).set(fld::dDrawFn, type);
    run(1);
    EXPECT_EQ(shown(40, 24), draws ? 6 : 0) << type;
  }
}

TEST_P(Layers, TheLayerPositionScrollsTheMapAndNegativePositionsRoundDown) {
  addMap();
  // Where cell (0, 0) begins on the screen for a layer at x: x - 1 pixels fall to its
  // left, the first column visited staying -1 from -15 to 15.
  for (auto [x, begins] : {std::pair{0.0f, 0},
                           {1.0f, -1},
                           {15.0f, -15},
                           {-5.0f, 5},
                           {-5.5f, 6},
                           {-15.0f, 15},
                           {-16.0f, 16},
                           {-17.0f, 17}}) {
    SCOPED_TRACE(x);
    clear();
    layer(1, orvel::MapLayerEvent, x, 0);
    run(1);
    if (begins > 0) {
      EXPECT_EQ(shown(begins - 1, 4), 0);
    }
    EXPECT_EQ(shown(std::max(begins, 0), 4), 1);
    EXPECT_EQ(shown(begins + 15, 4), 1);
    EXPECT_EQ(shown(begins + 16, 4), 2);
  }
}

TEST_P(Layers, NoStripStaysUndrawnWhenTheViewIsNotAWholeNumberOfTiles) {
  orvel::MapRecord map;
  map.width = map.height = 40;
  map.cells.assign(1600, 3);
  map.tileSize = 16;
  map.tilesPerRow = 4;
  engine().scene.maps = {map};
  engine().scene.sceneViewRect = {0, 0, 312, 232};
  orvel::elDraw::ResetClipToView(engine());
  layer(1, orvel::MapLayerEvent, 15, 15);
  run(1);
  EXPECT_EQ(shown(0, 0), 3);
  EXPECT_EQ(shown(311, 231), 3);
  EXPECT_EQ(shown(312, 231), 0);  // the view cuts the edge
  EXPECT_EQ(shown(311, 232), 0);
}

TEST_P(Layers, AMapLayerClipsToItsRectangleAndThenToTheView) {
  addMap();
  Event& l = layer(1, orvel::MapLayerEvent, 0, 0);
  l.set(fld::dDwType, 1);
  l.set(fld::dDrawX1, 8);
  l.set(fld::dDrawY1, 4);
  l.set(fld::dDrawX2, 30);
  l.set(fld::dDrawY2, 20);
  run(1);
  // The map stays where the layer's position puts it; the rectangle only cuts it.
  EXPECT_EQ(shown(8, 4), 1);
  EXPECT_EQ(shown(15, 4), 1);
  EXPECT_EQ(shown(16, 4), 2);
  EXPECT_EQ(shown(29, 19), 5);
  EXPECT_EQ(shown(30, 4), 0);
  EXPECT_EQ(shown(8, 20), 0);
  EXPECT_EQ(shown(7, 4), 0);
  const orvel::DrawState& d = engine().draw;
  EXPECT_EQ((plat::Rect{d.clipLeft, d.clipTop, d.clipRight, d.clipBottom}),
            (plat::Rect{0, 0, 320, 240}));
}

TEST_P(Layers, AMapThatCannotBeDrawnDrawsNothing) {
  const auto blank = [this] {
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x)
        if (back().pixelAt(x, y) != 0) return false;
    return true;
  };
  layer(1, orvel::MapLayerEvent);
  const std::vector<std::function<void(orvel::MapRecord&)>> breaks = {
      [](orvel::MapRecord& m) { m.tileSize = 0; },
      [](orvel::MapRecord& m) { m.tileSize = -16; },
      [](orvel::MapRecord& m) { m.tilesPerRow = 0; },
      [](orvel::MapRecord& m) { m.tilesetImage = 3; },                    // no such image
      [](orvel::MapRecord& m) { m.cells = {9, 200, 255, 9, 200, 255}; },  // outside the tileset
  };
  for (const auto& broken : breaks) {
    clear();
    addMap();
    broken(engine().scene.maps[0]);
    run(1);
    EXPECT_TRUE(blank());
  }
  clear();
  addMap();
  at(1).set(fld::b(0), 1);  // no map 1
  run(1);
  EXPECT_TRUE(blank());
}

TEST_P(Layers, ACameraLayerPlacesItsSpritesByItsTruncatedPosition) {
  // Camera x, sprite x, the sprite's dXdwpos.
  for (auto [camera, x, placed] : {std::tuple{100.5f, 150.0f, 50.0f},
                                   {-0.5f, 0.0f, 1.0f},
                                   {10.0f, 5.5f, -5.499f},
                                   {0.0f, 20.25f, 20.25f}}) {
    SCOPED_TRACE(camera);
    clear();
    layer(1, orvel::ZoomLayerEvent, camera, 0);
    sprite(2, kRed, x, 30);
    run(1);
    EXPECT_FLOAT_EQ(at(2).get(fld::dXdwpos), placed);
    EXPECT_FLOAT_EQ(at(2).get(fld::dYdwpos), 30);
    const int left = static_cast<int>(placed);
    if (left >= 0) {
      EXPECT_EQ(shown(left, 30), kRed);
      EXPECT_EQ(shown(left + 8, 30), 0);
    }
  }
}

TEST_P(Layers, ZoomingFlatsArePlacedByTheLayerZoomAndKeepTheirOwn) {
  Event& l = layer(1, orvel::ZoomLayerEvent, 10, 0);
  l.set(fld::dZoom, 200.0f);
  l.set(fld::centreOffsetX, 160);
  Event& s = sprite(2, kRed, 50, 0);
  s.set(fld::dDrawFn, kFlatAlpha);
  s.set(fld::centreOffsetX, 8);
  run(1);
  // ((8 + 50) - (160 + 10)) x 2 + 160 - 8
  EXPECT_FLOAT_EQ(at(2).get(fld::dXdwpos), -72);
  EXPECT_FLOAT_EQ(at(2).get(fld::dZoom), 100);
  // Depth parallax: placed by its own zoomed size, 50 % x 2 = 1, where a negative place
  // is lowered to the pixel below.
  l.set(fld::dFallSp, 1);
  s.set(fld::dZoom, 50.0f);
  s.set(fld::cXnpos, -100.0f);
  run(1);
  EXPECT_FLOAT_EQ(at(2).get(fld::dXdwpos), -110.999f);
  EXPECT_FLOAT_EQ(at(2).get(fld::dZoom), 50);
}

TEST_P(Layers, SortedAndDepthLayersDrawLargerKeysInFrontAndEqualKeysInIndexOrder) {
  struct Case {
    int32_t kind;
    float frontKey, backKey;  // of sprites 2 (green) and 3 (red)
    int front;
    int32_t frontHit = 8, backHit = 8;  // their cHitY2
  };
  // Sorted: trunc(cYnpos) + cHitY2; depth: cZnpos. 10.9 and 10.1 make one key.
  for (const Case& c :
       {Case{orvel::SortedLayerEvent, 12, 11, kGreen},
        Case{orvel::SortedLayerEvent, 10.9f, 10.1f, kRed},
        Case{orvel::DepthLayerEvent, 5, -5, kGreen}, Case{orvel::DepthLayerEvent, 3, 3, kRed},
        // Keys 512 apart; the two zeros as one; negative depths.
        Case{orvel::SortedLayerEvent, 20, 20, kGreen, 520, 8},
        Case{orvel::DepthLayerEvent, 0.0f, -0.0f, kRed},
        Case{orvel::DepthLayerEvent, -1, -2, kGreen},
        Case{orvel::DepthLayerEvent, -1e30f, -1e-30f, kRed}}) {
    SCOPED_TRACE(c.frontKey);
    clear();
    layer(1, c.kind);
    const orvel::F32Field key = c.kind == orvel::SortedLayerEvent ? fld::cYnpos : fld::cZnpos;
    sprite(2, kGreen, 20, 20).set(key, c.frontKey);
    sprite(3, kRed, 24, 20).set(key, c.backKey);
    // Stale links from a file cannot lead the drawing astray.
    at(2).set(fld::layerNext, 3);
    at(3).set(fld::layerNext, 2);
    at(2).set(fld::cHitY2, c.frontHit);
    at(3).set(fld::cHitY2, c.backHit);
    run(1);
    const int y = static_cast<int>(at(2).get(fld::dYdwpos));
    EXPECT_EQ(shown(25, y), c.front);  // where they overlap
    EXPECT_EQ(shown(21, y), kGreen);
    EXPECT_EQ(at(2).get(fld::layerNext), 0);
    EXPECT_EQ(at(3).get(fld::layerNext), 0);
  }
}

TEST_P(Layers, OnlyActiveSpritesOfTheLayerInTheLayerRangeAreDrawn) {
  for (int32_t kind : {orvel::ZoomLayerEvent, orvel::DepthLayerEvent, orvel::SortedLayerEvent}) {
    SCOPED_TRACE(kind);
    clear();
    engine().events.layerEventFirst = 0;
    engine().events.layerEventCount = 6;
    layer(11, kind);
    sprite(0, kRed, 0, 0);  // event 0 ends a list: only a camera draws it
    sprite(2, kRed, 10, 0);
    sprite(3, kRed, 20, 0).set(fld::dLayer, 2);
    sprite(4, kRed, 30, 0).set(fld::state, orvel::EventStopped);
    sprite(5, kRed, 40, 0);
    sprite(6, kRed, 50, 0);  // beyond the layer range
    run(11);
    EXPECT_EQ(shown(0, 0), kind == orvel::ZoomLayerEvent ? kRed : 0);
    EXPECT_EQ(shown(10, 0), kRed);
    EXPECT_EQ(shown(20, 0), 0);
    EXPECT_EQ(shown(30, 0), 0);
    EXPECT_EQ(shown(40, 0), kRed);
    EXPECT_EQ(shown(50, 0), 0);
  }
}

TEST_P(Layers, ALateFrameOrAStoppedLayerDrawsNothing) {
  engine().app.skipDrawing = 1;
  layer(1, orvel::SortedLayerEvent, 0, 0);
  sprite(2, kRed, 10, 0);
  addMap();
  layer(3, orvel::MapLayerEvent);
  run(1);
  run(3);
  EXPECT_EQ(shown(10, 0), 0);
  EXPECT_EQ(shown(0, 0), 0);
  engine().app.skipDrawing = 0;
  at(1).set(fld::state, orvel::EventStopped);
  at(3).set(fld::state, orvel::EventStopped);
  run(1);
  run(3);
  EXPECT_EQ(shown(10, 0), 0);
  EXPECT_EQ(shown(0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, Layers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Depth32" : "Depth16"; });

}  // namespace
