// The tile-map commands on an in-memory game: collisions push the box out of the cells
// it entered (the corner rule and the velocity it keeps or loses), slopes lift and hang
// it, cells are read, set and replaced in map pixels truncated toward zero, and leaving
// a map's area or the view stops, suspends or resets the caller.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/script_engine.h"

namespace {

namespace fld = orvel::fld;
using support::Line;
using support::VB0;
using support::VRetVal;

enum Function : int32_t {
  MapAreaTest = 30,
  MapAreaLeave = 31,
  MapAreaSuspend = 38,
  MapSetCell = 52,
  MapCollide = 76,
  MapSlopeFloor = 92,
  MapGetCell = 128,
  MapSetCellAt = 129,
  ViewAreaTest = 177,
  ViewAreaLeave = 178,
  MapReplaceValue = 196,
  MapSlopeCeiling = 215,
  MapGetSize = 216,
  MapCollideKeepVelocity = 227,
  MapSlopeFloorCorner = 228,
  MapSlopeCeilingCorner = 229,
};
constexpr int32_t kLayer = 1, kSelf = 2;
constexpr int32_t kVX = 500, kVY = 501, kVValue = 502;  // g0, g1, g2

// A map layer event (1) over a map of 16-pixel tiles, and a 16 x 16 sprite (2) that
// calls the commands.
class MapCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    orvel::Event& l = s.at(kLayer);
    l.set(fld::kind, orvel::MapLayerEvent);
    l.set(fld::state, orvel::EventActive);
    setMap(8, 12, {});
    orvel::Event& e = s.sprite(kSelf);
    e.set(fld::cHitX2, 15);
    e.set(fld::cHitY2, 15);
    e.set(fld::frameWidth, 16);
    e.set(fld::frameHeight, 16);
  }
  // A width x height map whose listed cells hold their values, the rest 0.
  struct Cell {
    int c, r, v;
  };
  orvel::MapRecord& setMap(int w, int h, const std::vector<Cell>& cells) {
    orvel::MapRecord m;
    m.width = w;
    m.height = h;
    m.cells.assign(static_cast<size_t>(w * h), 0);
    for (const Cell& c : cells)
      m.cells[static_cast<size_t>(c.r * w + c.c)] = static_cast<uint8_t>(c.v);
    m.tileSize = 16;
    m.tilesPerRow = 8;
    s.engine.scene.maps = {m};
    return s.engine.scene.maps[0];
  }
  uint8_t cell(int c, int r) {
    const orvel::MapRecord& m = s.engine.scene.maps[0];
    return m.cells[static_cast<size_t>(r * m.width + c)];
  }
  orvel::Event& self() { return s.at(kSelf); }
  // The caller was at (x0, y0) when the frame began and is at (x, y) moving by (dx, dy).
  void moved(float x0, float y0, float x, float y, float dx, float dy) {
    self().set(fld::cXpos, x0);
    self().set(fld::cYpos, y0);
    self().set(fld::cXnpos, x);
    self().set(fld::cYnpos, y);
    self().set(fld::cXadd, dx);
    self().set(fld::cYadd, dy);
  }
  float x() { return self().get(fld::cXnpos); }
  float y() { return self().get(fld::cYnpos); }
  int32_t retVal() { return self().get(fld::cRetVal); }
  void call(int32_t f, int32_t a1, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0) {
    s.call(kSelf, {f, a1, a2, a3, a4});
  }

  support::ScriptEngine s;
};

TEST_F(MapCommands, AFallingBoxRestsHalfAPixelAboveTheSolidRow) {
  std::vector<Cell> floor;
  for (int c = 0; c < 8; ++c) floor.push_back({c, 10, 1});
  setMap(8, 12, floor);
  for (int32_t f : {MapCollide, MapCollideKeepVelocity}) {
    SCOPED_TRACE(f);
    moved(16, 140, 16, 146, 0, 6);  // bottom from row 9 into row 10 (y 160)
    call(f, kLayer, VB0, 1, 1);
    EXPECT_FLOAT_EQ(y(), 144.5f);  // bottom 159.5
    EXPECT_FLOAT_EQ(self().get(fld::cYadd), f == MapCollide ? 0 : 6);
    EXPECT_EQ(retVal(), 1);
    EXPECT_FLOAT_EQ(s.var(kSelf, VB0), 4);
  }
  // Cells outside lo..hi are not solid; a box that already covered the row is not
  // pushed out of it.
  moved(16, 140, 16, 146, 0, 6);
  call(MapCollide, kLayer, VB0, 2, 9);
  EXPECT_EQ(retVal(), 0);
  EXPECT_FLOAT_EQ(y(), 146);
  moved(16, 150, 16, 152, 0, 2);
  call(MapCollide, kLayer, VB0, 1, 1);
  EXPECT_EQ(retVal(), 0);
  EXPECT_FLOAT_EQ(s.var(kSelf, VB0), 0);
  EXPECT_FLOAT_EQ(y(), 152);
}

TEST_F(MapCommands, CornersPushByTheNeighbouringCellsOrAcrossTheSlowerAxis) {
  // From cell (1, 1) down and right into cells of column 2 or row 2.
  struct Case {
    std::vector<Cell> solid;
    float dx, dy;
    int32_t sides;
    float x, y;
  };
  const float kStay = 19, kStayY = 17, kLeft = 16.5f, kUp = 16.5f;
  for (const Case& c : {
           Case{{{2, 2, 1}}, 3, 1, 4, kStay, kUp},                // lone corner: on top
           Case{{{2, 2, 1}}, 1, 3, 2, kLeft, kStayY},             // lone corner: left of it
           Case{{{1, 2, 1}, {2, 1, 1}}, 3, 1, 6, kLeft, kUp},     // floor and wall
           Case{{{1, 2, 1}, {2, 2, 1}}, 1, 3, 4, kStay, kUp},     // floor only
           Case{{{2, 1, 1}, {2, 2, 1}}, 3, 1, 2, kLeft, kStayY},  // wall only
       }) {
    SCOPED_TRACE(c.sides);
    setMap(8, 12, c.solid);
    moved(16, 16, 19, 17, c.dx, c.dy);
    call(MapCollide, kLayer, VB0, 1, 1);
    EXPECT_EQ(retVal(), 1);
    EXPECT_FLOAT_EQ(s.var(kSelf, VB0), c.sides);
    EXPECT_FLOAT_EQ(x(), c.x);
    EXPECT_FLOAT_EQ(y(), c.y);
    EXPECT_FLOAT_EQ(self().get(fld::cXadd), c.sides & 2 ? 0 : c.dx);
    EXPECT_FLOAT_EQ(self().get(fld::cYadd), c.sides & 4 ? 0 : c.dy);
  }
  // Keeping the velocity still compares it for a lone corner.
  setMap(8, 12, {{2, 2, 1}});
  moved(16, 16, 19, 17, 1, 3);
  call(MapCollideKeepVelocity, kLayer, VB0, 1, 1);
  EXPECT_FLOAT_EQ(s.var(kSelf, VB0), 2);
  EXPECT_FLOAT_EQ(self().get(fld::cXadd), 1);
  // Up and left, onto the upper and left edges of the cells it came from.
  setMap(8, 12, {{3, 2, 1}, {2, 3, 1}});
  moved(48, 48, 45, 45, -3, -3);
  call(MapCollide, kLayer, VB0, 1, 1);
  EXPECT_FLOAT_EQ(s.var(kSelf, VB0), 9);
  EXPECT_FLOAT_EQ(x(), 48);
  EXPECT_FLOAT_EQ(y(), 48);
}

TEST_F(MapCommands, CommandsOnAnEventThatIsNoMapLayerOrAMapWithoutTilesChangeNothing) {
  setMap(8, 12, {{1, 10, 1}});
  for (auto [kind, tileSize] : {std::pair{orvel::SpriteEvent, 16}, {orvel::MapLayerEvent, 0}}) {
    s.at(kLayer).set(fld::kind, kind);
    s.engine.scene.maps[0].tileSize = tileSize;
    self().set(fld::cRetVal, 7);
    s.setVar(kSelf, VB0, 9);
    moved(16, 140, 16, 146, 0, 6);
    for (int32_t f : {MapCollide, MapCollideKeepVelocity, MapSlopeFloor, MapSlopeCeiling,
                      MapSlopeFloorCorner, MapSlopeCeilingCorner}) {
      call(f, kLayer, VB0, 1, 1);
      EXPECT_EQ(retVal(), 7) << f;
    }
    s.setVar(kSelf, kVX, 20);
    s.setVar(kSelf, kVY, 164);
    call(MapGetCell, VB0, kLayer, kVX, kVY);
    EXPECT_EQ(retVal(), 7);
    EXPECT_FLOAT_EQ(s.var(kSelf, VB0), 9);
    EXPECT_FLOAT_EQ(y(), 146);
  }
  // A layer whose b0 names no map.
  s.at(kLayer).set(fld::kind, orvel::MapLayerEvent);
  s.at(kLayer).set(fld::b(0), 1);
  call(MapCollide, kLayer, VB0, 1, 1);
  call(MapGetSize, kLayer, kVX, kVY, kVValue);
  EXPECT_EQ(retVal(), 7);
  EXPECT_FLOAT_EQ(s.var(kSelf, kVX), 20);
}

TEST_F(MapCommands, SlopesLiftTheBoxOntoTheirSurfaceOrHangItBelow) {
  // Cell (1, 2) is a floor slope (5), cell (1, 0) a ceiling slope (6).
  setMap(8, 12, {{1, 2, 5}, {1, 0, 6}});
  struct Case {
    int32_t function;
    float x, y;
    int32_t value, slope, offset;
    int32_t lifted;
    float to;
  };
  self().set(fld::centreOffsetX, 8);
  for (const Case& c : {
           // The centre at x 24 (8 into the cell) and the bottom at 35, in row 2.
           Case{MapSlopeFloor, 16, 20, 5, 0, 0, 1, 16.5f},   // the cell's top, half above
           Case{MapSlopeFloor, 16, 20, 5, 50, 0, 1, 12.5f},  // 4 higher 8 to the right
           Case{MapSlopeFloor, 16, 20, 5, 0, 2, 1, 18.5f},   // the offset lowers it
           Case{MapSlopeFloor, 16, 18, 5, 0, 4, 0, 18},      // above the surface
           Case{MapSlopeFloor, 16, 20, 4, 0, 0, 0, 20},      // another value
           Case{MapSlopeFloor, 16, 36, 5, 0, 0, 0, 36},      // passed into row 3
           // The uphill corner: the right edge (25, 9 in) for a rising slope, the left
           // edge (20, 4 in) for a falling one.
           Case{MapSlopeFloorCorner, 10, 20, 5, 100, 0, 1, 7.5f},
           Case{MapSlopeFloorCorner, 10, 20, 5, -100, 0, 0, 20},  // the left edge is in column 0
           Case{MapSlopeFloorCorner, 20, 22, 5, -100, 0, 1, 20.5f},
           // The top at 10 in row 0, the surface 16 down: hangs half a pixel below.
           Case{MapSlopeCeiling, 16, 10, 6, 0, 16, 1, 16.5f},
           Case{MapSlopeCeiling, 16, 10, 6, 0, 8, 0, 10},               // already below it
           Case{MapSlopeCeilingCorner, 20, 10, 6, 100, 16, 1, 12.5f},   // left edge, 4 in
           Case{MapSlopeCeilingCorner, 10, 10, 6, -100, 16, 1, 25.5f},  // right edge, 9 in
       }) {
    SCOPED_TRACE(testing::Message() << c.function << " " << c.slope << " " << c.x);
    moved(c.x, c.y, c.x, c.y, 0, 1);
    self().set(fld::cRetVal, 7);
    call(c.function, kLayer, c.value, c.slope, c.offset);
    EXPECT_EQ(retVal(), c.lifted);
    EXPECT_FLOAT_EQ(y(), c.to);
    EXPECT_FLOAT_EQ(self().get(fld::cYadd), 1);
  }
}

TEST_F(MapCommands, CellsAreReadAndWrittenInMapPixelsTruncatedTowardZero) {
  orvel::MapRecord& m =
      setMap(3, 2, {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {0, 1, 4}, {1, 1, 5}, {2, 1, 6}});
  // x, y, the index found (-1: none) and its value.
  for (auto [px, py, index, value] : {std::tuple{40, 20, 5, 6},
                                      {-5, 20, 3, 4},
                                      {-15, 0, 0, 1},
                                      {-16, 20, -1, 0},
                                      {48, 0, -1, 0},
                                      {0, 32, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << px << "," << py);
    s.setVar(kSelf, kVX, static_cast<float>(px));
    s.setVar(kSelf, kVY, static_cast<float>(py));
    s.setVar(kSelf, VB0, -2);
    self().set(fld::cRetVal, 99);
    call(MapGetCell, VB0, kLayer, kVX, kVY);
    EXPECT_FLOAT_EQ(s.var(kSelf, VB0), index < 0 ? -2 : index);
    EXPECT_EQ(retVal(), index < 0 ? 99 : value);
  }
  // Set at a position: the low 8 bits; outside the map nothing.
  s.setVar(kSelf, kVX, 40);
  s.setVar(kSelf, kVY, 20);
  s.setVar(kSelf, kVValue, 300);
  call(MapSetCellAt, kVValue, kLayer, kVX, kVY);
  EXPECT_EQ(cell(2, 1), 300 % 256);
  s.setVar(kSelf, kVX, -16);
  call(MapSetCellAt, kVValue, kLayer, kVX, kVY);
  // Set by index: the literal, or the value variable when given; an index outside the
  // map writes nothing.
  s.setVar(kSelf, VB0, 4);
  call(MapSetCell, kLayer, VB0, 9, 0);
  EXPECT_EQ(cell(1, 1), 9);
  call(MapSetCell, kLayer, VB0, 9, kVValue);
  EXPECT_EQ(cell(1, 1), 44);
  const std::vector<uint8_t> before = m.cells;
  for (float index : {-1.0f, 6.0f, 1e9f}) {
    s.setVar(kSelf, VB0, index);
    call(MapSetCell, kLayer, VB0, 9, 0);
  }
  EXPECT_EQ(m.cells, before);
  // Replace: every cell of the value; a value outside 0..255 matches nothing.
  s.setVar(kSelf, kVX, 300);
  s.setVar(kSelf, kVY, 7);
  call(MapReplaceValue, kLayer, kVX, kVY);
  EXPECT_EQ(m.cells, before);
  m.cells = {1, 2, 1, 2, 1, 2};
  s.setVar(kSelf, kVX, 2);
  call(MapReplaceValue, kLayer, kVX, kVY);
  EXPECT_EQ(m.cells, (std::vector<uint8_t>{1, 7, 1, 7, 1, 7}));
  // 0 names the caller, which is no map layer here.
  s.setVar(kSelf, kVX, 1);
  call(MapReplaceValue, 0, kVX, kVY);
  EXPECT_EQ(m.cells, (std::vector<uint8_t>{1, 7, 1, 7, 1, 7}));
  call(MapGetSize, kLayer, kVX, kVY, kVValue);
  EXPECT_FLOAT_EQ(s.var(kSelf, kVX), 3);
  EXPECT_FLOAT_EQ(s.var(kSelf, kVY), 2);
  EXPECT_FLOAT_EQ(s.var(kSelf, kVValue), 16);
}

TEST_F(MapCommands, LeavingTheMapAreaOnAMaskedSideStopsSuspendsOrResetsTheCaller) {
  // The area: 10 x 5 cells of 16 pixels from the layer's rectangle corner (100, 0),
  // moved by the layer's position (20, 0): x 120 to 280, y 0 to 80.
  orvel::MapRecord& m = setMap(8, 12, {});
  m.areaWidth = 10;
  m.areaHeight = 5;
  orvel::Event& l = s.at(kLayer);
  l.set(fld::dDwType, 1);
  l.set(fld::dDrawX1, 100);
  l.set(fld::cXnpos, 20.0f);
  self().set(fld::cInitX, 5);
  struct Case {
    float x;
    int32_t type, mask, state, retVal;
    float after;  // cXnpos afterwards
  };
  for (const Case& c : {
           Case{290, 0, 0, 400, 0, 290},  // type 0 only reports
           Case{290, 1, 0, 100, 0, 290},  // beyond the right edge, every side masked
           Case{290, 2, 2, 300, 0, 290},  // the right side masked
           Case{290, 3, 2, 300, 0, 5},    // stopped and reset
           Case{290, 3, 8, 400, 0, 290},  // only the left side masked
           Case{280, 2, 0, 400, 0, 280},  // on the boundary: neither inside nor beyond
           Case{105, 2, 0, 400, 1, 105},  // its frame overlaps the area: inside
           Case{104, 2, 0, 400, 0, 104},  // on the left boundary
           Case{103, 2, 8, 300, 0, 103},  // beyond the left edge, less the frame's width
       }) {
    SCOPED_TRACE(testing::Message() << c.x << " type " << c.type << " mask " << c.mask);
    self().set(fld::state, orvel::EventActive);
    moved(c.x, 40, c.x, 40, 0, 0);
    call(MapAreaTest, kLayer, 0, c.type, c.mask);
    EXPECT_EQ(self().get(fld::state), c.state);
    EXPECT_EQ(retVal(), c.retVal);
    EXPECT_FLOAT_EQ(x(), c.after);
  }
  // A stopped caller back inside runs again; the margin widens the area.
  self().set(fld::state, orvel::EventStopped);
  moved(290, 40, 290, 40, 0, 0);
  call(MapAreaTest, kLayer, 11, 2, 0);
  EXPECT_EQ(self().get(fld::state), orvel::EventActive);
  EXPECT_EQ(retVal(), 1);

  // Leave: stopped whatever the state, reset with the flag.
  self().set(fld::state, orvel::EventSuspended);
  call(MapAreaLeave, kLayer, 0, 0, 0);
  EXPECT_EQ(self().get(fld::state), orvel::EventStopped);
  EXPECT_EQ(retVal(), 1);
  EXPECT_FLOAT_EQ(x(), 290);
  call(MapAreaLeave, kLayer, 1, 0, 2);
  EXPECT_FLOAT_EQ(x(), 5);
  moved(290, 40, 290, 40, 0, 0);
  self().set(fld::state, orvel::EventActive);
  call(MapAreaLeave, kLayer, 1, 0, 1);  // only the top masked
  EXPECT_EQ(self().get(fld::state), orvel::EventActive);
  EXPECT_EQ(retVal(), 0);
  // Suspend: a2 the margin, a3 the mask; cRetVal untouched.
  self().set(fld::cRetVal, 7);
  call(MapAreaSuspend, kLayer, 20, 0);
  EXPECT_EQ(self().get(fld::state), orvel::EventActive);
  call(MapAreaSuspend, kLayer, 0, 2);
  EXPECT_EQ(self().get(fld::state), orvel::EventSuspended);
  EXPECT_EQ(retVal(), 7);
}

TEST_F(MapCommands, TheViewAreaIsThatOfAnyEventOrTheSceneView) {
  s.engine.scene.sceneViewRect = {0, 0, 320, 240};
  // Event 0 (a1 0), a function list, with no rectangle: the scene's view, moved by its
  // position.
  s.at(0).set(fld::cYnpos, 100.0f);
  moved(50, 345, 50, 345, 0, 0);
  call(ViewAreaTest, 0, 0, 2, 0);
  EXPECT_EQ(self().get(fld::state), orvel::EventStopped);
  EXPECT_EQ(retVal(), 0);
  moved(50, 335, 50, 335, 0, 0);
  call(ViewAreaTest, 0, 0, 2, 0);
  EXPECT_EQ(self().get(fld::state), orvel::EventActive);
  EXPECT_EQ(retVal(), 1);
  // An event's own rectangle.
  orvel::Event& a = s.at(3);
  a.set(fld::dDwType, 1);
  a.set(fld::dDrawX2, 100);
  a.set(fld::dDrawY2, 100);
  call(ViewAreaLeave, 3, 1, 0, 4);
  EXPECT_EQ(self().get(fld::state), orvel::EventStopped);
  EXPECT_EQ(retVal(), 1);
  EXPECT_FLOAT_EQ(y(), 0);  // reset to its initial place
}

}  // namespace
