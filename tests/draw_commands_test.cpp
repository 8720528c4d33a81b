// The drawing and debug commands at both depths on a headless screen: screen fills,
// the primitive colour, figures seen from the caller as camera and clipped by its
// rectangle, source rectangles, colour keys, and the debug prints' texts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/dispatch_tables.h"
#include "draw/surfaces.h"
#include "draw/system_font_print.h"
#include "events/event_table.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "functions/event_function_table.h"
#include "tests/support/draw_engine.h"
#include "tests/support/run_program.h"
#include "vars/variables.h"

namespace {

namespace fld = orvel::fld;
using orvel::Event;

enum : int32_t {
  FDrawClearScreen = 12,
  FDebugPrintValue = 27,
  FDrawPresent = 142,
  FDrawFillScreen = 145,
  FDrawSetSourceRect = 197,
  FDebugPrintVar = 198,
  FDrawSetColorKey = 214,
  FDrawSetColor = 218,
  FDrawLine = 219,
  FDrawBox = 220,
  FDrawFilledBox = 221,
  FDrawEllipse = 222,
  FDebugPrintVarOf = 230,
  FDebugPrintBits = 235,
  FDrawLineAdd = 241,
  FFlatSetColor = 245,
  FFlatSetColorBottomRight = 250,
};
enum : int32_t { VEvtID = 9, VB0 = 100, VI0 = 200, VF0 = 400 };

// A 640 x 480 screen of one depth (the parameter: 32-bit) with the scripts' tables, the
// scratch surface, the system font and a table of eight blank events; event 1 calls.
class DrawCommands : public ::testing::TestWithParam<bool> {
 protected:
  DrawCommands() : e(GetParam()) {}
  void SetUp() override {
    ASSERT_TRUE(e.ok);
    orvel::Engine& en = engine();
    orvel::InstallDispatchTables(en);
    e.addScratchAndSystemFont();
    orvel::AllocateEventTable(en.events, 8);
    caller() = Event{};
    caller().set(fld::kind, orvel::SpriteEvent);
    clear();
  }

  orvel::Engine& engine() { return e.engine; }
  plat::Surface& back() { return e.back(); }
  Event& at(int i) { return engine().events.eventTable[static_cast<size_t>(i)]; }
  Event& caller() { return at(1); }
  void call(int32_t function, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0) {
    engine().events.currentEvent = 1;
    orvel::CallEventFunction(engine(), function, 1, a1, a2, a3, a4);
  }
  void setVar(int32_t number, float v) { orvel::WriteVariable(engine(), caller(), number, v); }
  // The figure between two points held by the caller's f0..f3.
  void draw(int32_t function, float x1, float y1, float x2, float y2) {
    setVar(VF0, x1);
    setVar(VF0 + 1, y1);
    setVar(VF0 + 2, x2);
    setVar(VF0 + 3, y2);
    call(function, VF0, VF0 + 1, VF0 + 2, VF0 + 3);
  }

  uint32_t pixel(uint32_t colour) { return plat::PixelFromColor(back().format(), colour); }
  bool lit(int x, int y) { return back().pixelAt(x, y) != 0; }
  using Points = std::initializer_list<std::pair<int, int>>;
  // Whether the points on are drawn and the points off are not.
  ::testing::AssertionResult lights(Points on, Points off) {
    for (auto [x, y] : on)
      if (!lit(x, y)) return ::testing::AssertionFailure() << x << "," << y << " is not drawn";
    for (auto [x, y] : off)
      if (lit(x, y)) return ::testing::AssertionFailure() << x << "," << y << " is drawn";
    return ::testing::AssertionSuccess();
  }
  void clear() { back().fill(nullptr, 0); }
  std::vector<uint32_t> screen() {
    std::vector<uint32_t> out;
    for (int y = 0; y < back().height(); ++y)
      for (int x = 0; x < back().width(); ++x) out.push_back(back().pixelAt(x, y));
    return out;
  }
  // Whether the screen shows exactly the text printed at (x, y) with the system font,
  // and nothing else; the screen is cleared.
  ::testing::AssertionResult shows(int x, int y, const std::string& text) {
    const std::vector<uint32_t> shown = screen();
    clear();
    orvel::elDraw::PrintSystemFont(engine(), x, y, text);
    const std::vector<uint32_t> expected = screen();
    clear();
    if (shown == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen does not show \"" << text << "\"";
  }
  std::string name(int32_t number) { return std::string(orvel::VariableName(number)); }

  support::DrawEngine e;
};

TEST_P(DrawCommands, FillScreenChannelsAndWhite) {
  const bool d32 = GetParam();
  struct Case {
    int32_t r, g, b;
    uint32_t pixel16, pixel32;
  } cases[] = {
      {0, 0, 0, 0xFFFF, 0xFFFFFF},      // all zero: white
      {-5, 0, -1, 0xFFFF, 0xFFFFFF},    // all zero or less: white
      {255, 0, 0, 0xF800, 0xFF0000},    // full red
      {0, 255, 0, 62u << 5, 0x00FF00},  // green 62 of 63 on 5-6-5
      {0, 0, 255, 0x001F, 0x0000FF},    // full blue
      {300, -7, 0, 0xF800, 0xFF0000},   // channels clamped first
      {0, 0, 1, 0x0000, 0x000001},      // too faint for five bits
      {128, 64, 32, 15u << 11 | 7u << 6 | 3u, 0x804020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    clear();
    call(FDrawFillScreen, c.r, c.g, c.b);
    const uint32_t expected = d32 ? c.pixel32 : c.pixel16;
    EXPECT_EQ(back().pixelAt(0, 0), expected);
    EXPECT_EQ(back().pixelAt(639, 479), expected);
  }
  call(FDrawClearScreen);
  EXPECT_EQ(back().pixelAt(320, 240), 0u);
}

TEST_P(DrawCommands, SetColorTakesTheLowByteOfEachChannel) {
  struct Case {
    float r, g, b;
    int32_t colour;
  } cases[] = {
      {256, 0, 0, 0x000000},
      {255, 128.9f, 1, 0x0180FF},
      {-1, 0, 511, 0xFF00FF},
      {std::numeric_limits<float>::quiet_NaN(), 3e9f, 7, 0x070000},
  };
  for (const Case& c : cases) {
    setVar(VF0, c.r);
    setVar(VF0 + 1, c.g);
    setVar(VF0 + 2, c.b);
    call(FDrawSetColor, VF0, VF0 + 1, VF0 + 2);
    EXPECT_EQ(engine().app.primitiveColor, c.colour) << c.r << "," << c.g << "," << c.b;
  }
}

TEST_P(DrawCommands, FiguresAreSeenFromTheCaller) {
  engine().app.primitiveColor = 0xFFFFFF;
  struct Case {
    float camera;
    int first;  // the leftmost pixel of the line from 100 to 150 on row 10
  } cases[] = {{0, 100}, {100, 0}, {-0.5f, 101}, {99.5f, 1}, {-100, 200}};
  for (const Case& c : cases) {
    clear();
    caller().set(fld::cXnpos, c.camera);
    draw(FDrawLine, 100, 10, 150, 10);
    EXPECT_TRUE(
        lights({{c.first, 10}, {c.first + 50, 10}}, {{c.first - 1, 10}, {c.first + 51, 10}}))
        << c.camera;
  }
  // The camera's y likewise; a point just left of 0 lands on -1, off the screen.
  clear();
  caller().set(fld::cXnpos, 0.0f);
  caller().set(fld::cYnpos, 20.0f);
  draw(FDrawLine, 3, 30, 3, 35);
  draw(FDrawLine, -0.25f, 30, -0.25f, 35);
  EXPECT_TRUE(lights({{3, 10}, {3, 14}}, {{0, 10}, {0, 14}, {3, 15}, {3, 30}}));
}

TEST_P(DrawCommands, BoxesIncludeTheirCorners) {
  engine().app.primitiveColor = 0x00FF00;
  draw(FDrawBox, 10, 10, 20, 15);
  EXPECT_TRUE(
      lights({{10, 10}, {20, 10}, {10, 15}, {20, 15}, {15, 10}, {10, 12}}, {{15, 12}, {21, 15}}));
  EXPECT_EQ(back().pixelAt(20, 15), pixel(0x00FF00));
  // x1 = x2: one vertical line, both ends drawn.
  clear();
  draw(FDrawBox, 30, 20, 30, 10);
  for (int y = 10; y <= 20; ++y) EXPECT_TRUE(lit(30, y)) << y;
  EXPECT_TRUE(lights({}, {{29, 15}, {31, 15}, {30, 21}, {30, 9}}));
  // The filled box covers its corners too; the ellipse touches its box's sides.
  clear();
  draw(FDrawFilledBox, 40, 40, 43, 42);
  EXPECT_TRUE(lights({{40, 40}, {43, 42}}, {{44, 42}, {43, 43}}));
  clear();
  draw(FDrawEllipse, 100, 100, 110, 106);
  EXPECT_TRUE(lights({{100, 103}, {110, 103}, {105, 100}, {105, 106}}, {{105, 103}}));
}

TEST_P(DrawCommands, AdditiveLinesAddThePrimitiveColour) {
  back().fill(nullptr, pixel(0x000080));
  engine().app.primitiveColor = 0x0000A0;
  draw(FDrawLineAdd, 0, 5, 9, 5);
  EXPECT_EQ(back().pixelAt(4, 5), pixel(0x0000FF));  // red clamped at full
  EXPECT_EQ(back().pixelAt(4, 6), pixel(0x000080));
}

TEST_P(DrawCommands, TheCallersClipRectangleHoldsForOneCallOnly) {
  orvel::Engine& en = engine();
  en.scene.sceneViewRect = {5, 0, 600, 400};
  en.app.primitiveColor = 0xFFFFFF;
  caller().set(fld::dDwType, 1);
  caller().set(fld::dDrawX1, 0);
  caller().set(fld::dDrawY1, 0);
  caller().set(fld::dDrawX2, 20);
  caller().set(fld::dDrawY2, 480);
  auto clip = [&] {
    const orvel::DrawState& d = en.draw;
    return std::array{d.clipLeft, d.clipTop, d.clipRight, d.clipBottom};
  };
  const std::array view{5, 0, 600, 400};
  // Row 50 from 0 to 100: the part from 5 (the scene's view) to 19 (the caller's) shows.
  for (int32_t function : {FDrawLine, FDrawBox, FDrawFilledBox, FDrawLineAdd}) {
    clear();
    draw(function, 0, 50, 100, 50);
    EXPECT_TRUE(lights({{5, 50}, {19, 50}}, {{4, 50}, {20, 50}})) << function;
    EXPECT_EQ(clip(), view) << function;
  }
  // The circle round (10, 50) loses its left point to the view, and a pixel of radius
  // to the caller's right edge.
  clear();
  draw(FDrawEllipse, 0, 40, 20, 60);
  EXPECT_TRUE(lights({{19, 50}, {10, 40}}, {{1, 50}, {20, 50}}));
  EXPECT_EQ(clip(), view);
  // Without its flag the rectangle is not used: the clip in force holds, and it is set
  // back all the same.
  caller().set(fld::dDwType, 0);
  en.draw.clipLeft = 0;
  en.draw.clipRight = 30;
  clear();
  draw(FDrawLine, 0, 50, 100, 50);
  EXPECT_TRUE(lights({{0, 50}, {29, 50}}, {{30, 50}}));
  EXPECT_EQ(clip(), view);
  // Points at the edges of the integers end at once, drawing what lies inside.
  clear();
  draw(FDrawLine, -2.1e9f, 60, 2.1e9f, 60);
  draw(FDrawLineAdd, -3e9f, 70, 100, 70);  // beyond int32: the lowest integer
  draw(FDrawEllipse, -2.1e9f, -2.1e9f, 2.1e9f, 2.1e9f);
  draw(FDrawBox, -2.1e9f, -2.1e9f, 2.1e9f, 2.1e9f);
  EXPECT_TRUE(lights({{5, 60}, {599, 60}, {5, 70}, {100, 70}}, {{101, 70}}));
}

TEST_P(DrawCommands, SourceRectanglesOfSpritesAndEmitters) {
  Event& sprite = at(3);
  sprite.set(fld::kind, orvel::SpriteEvent);
  sprite.set(fld::initRectLeft, 8);
  sprite.set(fld::cAnimY, 16);
  sprite.set(fld::initRectRight, 40);
  sprite.set(fld::initRectBottom, 48);
  auto rect = [](const Event& ev, auto field) {
    return std::vector<int32_t>{ev.get(field(0)), ev.get(field(1)), ev.get(field(2)),
                                ev.get(field(3))};
  };
  auto source = [](int k) {
    return std::array{fld::dDrawX1, fld::dDrawY1, fld::dDrawX2, fld::dDrawY2}[k];
  };
  setVar(VF0, 3);
  setVar(VF0 + 1, 4.9f);
  setVar(VI0, 10);
  setVar(VI0 + 1, 2);
  struct Case {
    int32_t a2, a3, a4;
    std::vector<int32_t> expected;
  } cases[] = {
      {0, 0, 0, {8, 16, 40, 48}},  // the authored frame
      {VF0, VI0, VI0 + 1, {3, 4, 13, 6}},
      {VF0, 0, 0, {3, 4, 35, 36}},
      {0, VI0, 0, {8, 16, 18, 48}},
  };
  for (const Case& c : cases) {
    call(FDrawSetSourceRect, 3, c.a2, c.a3, c.a4);
    EXPECT_EQ(rect(sprite, source), c.expected) << c.a2 << " " << c.a3 << " " << c.a4;
  }
  // 0 is the caller.
  caller().set(fld::initRectRight, 5);
  call(FDrawSetSourceRect, 0, 0, 0, 0);
  EXPECT_EQ(rect(caller(), source), (std::vector<int32_t>{0, 0, 5, 0}));
  // An emitter's clip rectangle in force, its authored one the default.
  Event& emitter = at(4);
  emitter.set(fld::kind, orvel::ParticleEmitterEvent);
  for (int k = 0; k < 4; ++k) emitter.set(fld::clipRect(k), std::array{1, 2, 31, 22}[k]);
  call(FDrawSetSourceRect, 4, 0, VI0, 0);
  EXPECT_EQ(rect(emitter, fld::activeClipRect), (std::vector<int32_t>{1, 2, 11, 22}));
  call(FDrawSetSourceRect, 4, VF0, 0, VI0 + 1);
  EXPECT_EQ(rect(emitter, fld::activeClipRect), (std::vector<int32_t>{3, 4, 33, 6}));
  EXPECT_EQ(rect(emitter, source), (std::vector<int32_t>{0, 0, 0, 0}));
  // A target outside the table is left alone.
  for (int32_t t : {9, 100, -1}) call(FDrawSetSourceRect, t, VF0, VI0, VI0 + 1);
  EXPECT_EQ(rect(sprite, source), (std::vector<int32_t>{8, 16, 18, 48}));
}

TEST_P(DrawCommands, ColourKeysOfEveryImageAndTheScratchSurface) {
  orvel::Engine& en = engine();
  const int first = orvel::elDraw::CreateObject(en, 4, 4, orvel::PlainSurface);
  const int copy = orvel::elDraw::CreateObject(en, 4, 4, orvel::SystemMemorySurface);
  e.surface(first).setPixelAt(0, 0, pixel(0x0000FF));
  e.surface(copy).setPixelAt(0, 0, pixel(0x00FF00));
  // The second image did not load: its entries hold 0.
  en.scene.imageSurfaces = {first, 0, copy, 0};
  en.scene.imageCount = en.scene.sceneImageTotal = 2;
  orvel::elDraw::SetObjectColorKey(en, 0, 0x123456);
  const int scratch = en.draw.scratchSurface;
  auto keyOf = [&](int index) { return en.draw.surfaces[static_cast<size_t>(index)].colorKey; };
  auto keyPixel = [&](int index) { return e.surface(index).colorKey(); };

  call(FDrawSetColorKey, 2, 255 + 256, 0, 255);  // low bytes: magenta
  for (int index : {first, copy, scratch}) {
    EXPECT_EQ(keyOf(index), 0xFF00FF) << index;
    EXPECT_EQ(keyPixel(index), pixel(0xFF00FF)) << index;
  }
  call(FDrawSetColorKey, 1, 1, 2, 3);
  EXPECT_EQ(keyOf(first), -1);
  EXPECT_EQ(keyPixel(first), pixel(0x0000FF));
  EXPECT_EQ(keyOf(copy), -1);
  EXPECT_EQ(keyPixel(copy), pixel(0x00FF00));
  EXPECT_EQ(keyOf(scratch), 0x030201);
  call(FDrawSetColorKey, 3, 9, 9, 9);  // no such mode: nothing changes
  EXPECT_EQ(keyOf(first), -1);
  EXPECT_EQ(keyOf(scratch), 0x030201);
  call(FDrawSetColorKey, 0, 9, 9, 9);
  for (int index : {first, copy, scratch}) {
    EXPECT_EQ(keyOf(index), 0) << index;
    EXPECT_EQ(keyPixel(index), 0u) << index;
  }
  EXPECT_EQ(keyOf(0), 0x123456);  // the internal surface behind the entries of 0
}

TEST_P(DrawCommands, DebugPrintsTheirFixedFormats) {
  orvel::Engine& en = engine();
  setVar(VB0, 5);
  call(FDebugPrintValue, VB0, 16, 24);
  EXPECT_TRUE(shows(16, 24, "5.00"));
  call(FDebugPrintVar, VB0, 16, 24);
  EXPECT_TRUE(shows(16, 24, "1)" + name(VB0) + "=5.00"));
  // The variable of another event, read while it is the current event.
  call(FDebugPrintVarOf, VEvtID, 0, 100, 6);
  EXPECT_TRUE(shows(0, 100, "6)" + name(VEvtID) + "=6.00"));
  EXPECT_EQ(en.events.currentEvent, 1);
  // With 0, the caller: as the plain print.
  call(FDebugPrintVarOf, VB0, 16, 24, 0);
  EXPECT_TRUE(shows(16, 24, "1)" + name(VB0) + "=5.00"));
  // A number outside the variables has no name and reads 0.
  call(FDebugPrintVar, 700, 0, 0);
  EXPECT_TRUE(shows(0, 0, "1)=0.00"));
  // Values that are no numbers print as the C library prints them.
  struct Special {
    float value;
    const char* text;
  } specials[] = {{std::numeric_limits<float>::infinity(), "inf"},
                  {-std::numeric_limits<float>::infinity(), "-inf"},
                  {std::numeric_limits<float>::quiet_NaN(), "nan"},
                  {-std::numeric_limits<float>::quiet_NaN(), "-nan"},
                  {-1.005f, "-1.00"}};
  for (const Special& s : specials) {
    setVar(VF0, s.value);
    call(FDebugPrintValue, VF0, 8, 8);
    EXPECT_TRUE(shows(8, 8, s.text)) << s.text;
  }
  // An event outside the table prints nothing.
  call(FDebugPrintVarOf, VB0, 0, 0, 9);
  call(FDebugPrintBits, VB0, 0, 0, -2);
  EXPECT_EQ(screen(), std::vector<uint32_t>(640 * 480, 0));
}

TEST_P(DrawCommands, BitsPrintInThreeGroupsOfEight) {
  struct Case {
    float value;
    const char* bits;
  } cases[] = {
      {5, "00000000 00000000 00000101"},
      {16777216, "00000000 00000000 00000000"},  // bit 24 is not shown
      {-1, "11111111 11111111 11111111"},
      {0x00A5F00F, "10100101 11110000 00001111"},
  };
  for (const Case& c : cases) {
    // Event 0 is event 0, not the caller.
    orvel::WriteVariable(engine(), at(0), VB0, c.value);
    call(FDebugPrintBits, VB0, 4, 40, 0);
    EXPECT_TRUE(shows(4, 40, "0)" + name(VB0) + "=" + c.bits)) << c.value;
  }
}

TEST_P(DrawCommands, PresentsAtOnceWhenAsked) {
  const int before = e.host.presentCount();
  call(FDrawPresent);
  EXPECT_EQ(e.host.presentCount(), before + 1);
  call(FDebugPrintValue, VB0, 0, 0, 0);
  call(FDebugPrintVar, VB0, 0, 0, 0);
  call(FDebugPrintVarOf, VB0, 0, 0, 1);  // never presents
  EXPECT_EQ(e.host.presentCount(), before + 1);
  call(FDebugPrintValue, VB0, 0, 0, 1);
  call(FDebugPrintVar, VB0, 0, 0, -3);
  EXPECT_EQ(e.host.presentCount(), before + 3);
}

TEST_P(DrawCommands, EveryRecordStartsWithoutAFlat) {
  orvel::EventTableState& t = engine().events;
  EXPECT_EQ(t.eventFlats, std::vector<int32_t>(t.eventTable.size(), 0));
  // Without a flat the flat colours change nothing.
  setVar(VB0, 3);
  const Event before = caller();
  call(FFlatSetColor, 10000, 5000, 0, 0);
  call(FFlatSetColorBottomRight, VB0, VB0, VB0, VB0);
  EXPECT_EQ(caller().bytes, before.bytes);
  orvel::FreeEventTable(t);
  EXPECT_TRUE(t.eventFlats.empty());
  EXPECT_TRUE(t.eventTable.empty());
}

// A game whose script fills the screen with (0, 0, 0) and draws a red box: white with the
// box from its first game frame on, after the boot present and the loading presents.
TEST(DrawCommandsGame, TheFirstGameFrameIsWhiteWithTheBox) {
  for (const char* depth : {"0", "1"}) {
    SCOPED_TRACE(depth);
    fixture::GameFolder game;
    game.writeScene({{0, 10100, "320"}, {0, 10110, "240"}, {0, 10300, depth}, {1, 600, "s1.evt"}});
    Event sprite = fixture::MakeEvent(orvel::SpriteEvent);
    sprite.set(fld::moveType, 1);
    sprite.set(fld::functionListEvent, 1);
    const int32_t values[] = {255, 0, 0, 10, 10, 19, 19};  // colour, then the box
    for (int k = 0; k < 7; ++k) sprite.set(fld::b(k), values[k]);
    fixture::EventFileSpec layout;
    layout.events = {
        sprite, fixture::MakeFunctionList({{FDrawFillScreen, 0, 0, 0, 0},
                                           {FDrawSetColor, VB0, VB0 + 1, VB0 + 2, 0},
                                           {FDrawFilledBox, VB0 + 3, VB0 + 4, VB0 + 5, VB0 + 6}})};
    game.write("s1.evt", fixture::EventDataFile(layout));
    std::filesystem::create_directories(game.file("frames"));
    auto run = support::RunProgram(game.path(), {"-wm", "window"},
                                   {{"ORVEL_FRAMES", "8"}, {"ORVEL_CAPTURE", game.file("frames")}});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.lines("messagebox").empty()) << run.lines("messagebox")[0];
    // The boot present, then one for each loading step: all steps, the one record, the
    // search that finds no more.
    constexpr int kFirstGameFrame = 6;
    for (int frame = 1; frame <= 8; ++frame) {
      SCOPED_TRACE(frame);
      const auto shot =
          orvel::elDraw::LoadPngBitmap(support::CaptureFile(game.file("frames"), frame));
      ASSERT_TRUE(shot);
      const bool gameFrame = frame >= kFirstGameFrame;
      EXPECT_EQ(shot->colorAt(0, 0), gameFrame ? 0xFFFFFFu : 0u);
      EXPECT_EQ(shot->colorAt(319, 239), gameFrame ? 0xFFFFFFu : 0u);
      EXPECT_EQ(shot->colorAt(10, 10), gameFrame ? 0x0000FFu : 0u);
      EXPECT_EQ(shot->colorAt(19, 19), gameFrame ? 0x0000FFu : 0u);
      EXPECT_EQ(shot->colorAt(20, 19), gameFrame ? 0xFFFFFFu : 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawCommands, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Bits32" : "Bits16"; });

}  // namespace
