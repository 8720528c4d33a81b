// The 2-D draw types at both depths, each drawn on a headless screen from images made
// in place: digits, wipes, scaled placement and its size test, blends in place, the
// rotating types' store-backs, alternate frames, bitmap text and the debug label, and
// the safe refusals of bad image numbers and frame grids.
#include "draw/draw_types.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "draw/surfaces.h"
#include "events/event_table.h"
#include "tests/support/draw_engine.h"

namespace {

namespace fld = orvel::fld;
using orvel::Event;

enum DrawType : int32_t {
  PlainKeyed = 0,
  ScaledOpaque = 3,
  HalfBlend = 5,
  Rotate = 6,
  RotateZoom = 7,
  KeyedOnEvenFrames = 14,
  KeyedOnOddFrames = 15,
  Digits = 22,
  Wipe = 24,
  RotateZoomAlpha = 29,
  DebugView = 37,
  BitmapText = 38,
};

// A screen of one depth (the parameter: 32-bit) with the draw-type table, the scratch
// surface and the system font, and a scene whose images are made by the tests.
class DrawTypes : public ::testing::TestWithParam<bool> {
 protected:
  DrawTypes() : e(GetParam()) {}
  void SetUp() override {
    ASSERT_TRUE(e.ok);
    orvel::Engine& en = e.engine;
    if (GetParam())
      orvel::InstallDrawTypes32(en);
    else
      orvel::InstallDrawTypes16(en);
    e.addScratchAndSystemFont();
    orvel::AllocateEventTable(en.events, 4);
    en.scene.sceneImageTotal = 2;
    en.scene.imageSurfaces.assign(4, 0);
  }

  orvel::Engine& engine() { return e.engine; }
  plat::Surface& back() { return e.back(); }
  uint32_t pixel(uint32_t colour) const {
    return plat::PixelFromColor(e.engine.draw.backBuffer->format(), colour);
  }
  // The colour of a back-buffer pixel, 0x00BBGGRR.
  uint32_t at(int x, int y) { return plat::ColorFromPixel(back().format(), back().pixelAt(x, y)); }

  // Image k (and its second copy) with pixel colours f(x, y); 0 is the colour key.
  void image(int k, int w, int h, const std::function<uint32_t(int, int)>& f) {
    for (int copy = 0; copy < 2; ++copy) {
      const int index = orvel::elDraw::CreateObject(engine(), w, h, orvel::PlainSurface);
      plat::Surface& s = e.surface(index);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.setPixelAt(x, y, pixel(f(x, y)));
      engine().scene.imageSurfaces[static_cast<size_t>(k + 2 * copy)] = index;
    }
  }

  // Sprite event i of a draw type at (x, y), showing the frame (x1, y1)-(x2, y2) of
  // image 0.
  Event& sprite(int i, int32_t type, float x, float y, int x1, int y1, int x2, int y2) {
    Event& ev = engine().events.eventTable[static_cast<size_t>(i)];
    ev = Event{};
    ev.set(fld::kind, orvel::SpriteEvent);
    ev.set(fld::dDrawFn, type);
    ev.set(fld::dXdwpos, x);
    ev.set(fld::dYdwpos, y);
    ev.set(fld::dDrawX1, x1);
    ev.set(fld::dDrawY1, y1);
    ev.set(fld::dDrawX2, x2);
    ev.set(fld::dDrawY2, y2);
    ev.set(fld::frameWidth, x2 - x1);
    ev.set(fld::frameHeight, y2 - y1);
    ev.set(fld::framesPerRow, 1);
    ev.set(fld::waveSign, 1);
    return ev;
  }
  void draw(int i) {
    orvel::CallDrawType(engine(),
                        engine().events.eventTable[static_cast<size_t>(i)].get(fld::dDrawFn), i);
  }
  // The points of the screen that are not black.
  std::vector<std::pair<int, int>> drawnPoints() {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < back().height(); ++y)
      for (int x = 0; x < back().width(); ++x)
        if (back().pixelAt(x, y) != 0) out.emplace_back(x, y);
    return out;
  }
  bool blank() { return drawnPoints().empty(); }
  void clear() { back().fill(nullptr, 0); }

  support::DrawEngine e;
};

// A colour of its own for each glyph or cell g, distinct at 16 bits too.
uint32_t GlyphColour(int g) {
  return static_cast<uint32_t>(0x800000 | ((g * 23 % 256) << 8) | (255 - g * 9 % 256));
}

TEST_P(DrawTypes, DigitsAreRightAlignedWithTheMinusFurthestLeft) {
  // Glyphs 0..10 of 4 x 5 pixels, four a row.
  image(0, 16, 15, [](int x, int y) { return GlyphColour(y / 5 * 4 + x / 4); });
  struct Case {
    int32_t value;
    std::vector<int> glyphs;  // from x leftwards
  } cases[] = {
      {0, {0}},
      {-47, {7, 4, 10}},
      {1000000000, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {INT32_MIN, {8, 4, 6, 3, 8, 4, 7, 4, 1, 2, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    clear();
    Event& ev = sprite(1, Digits, 600, 20, 0, 0, 4, 5);
    ev.set(fld::framesPerRow, 4);
    ev.set(fld::dGapSz, 2);
    ev.set(fld::l(0), c.value);
    draw(1);
    for (size_t i = 0; i < c.glyphs.size(); ++i)
      for (int dy = 0; dy < 5; ++dy)
        ASSERT_EQ(back().pixelAt(600 - 6 * static_cast<int>(i) + 1, 20 + dy),
                  pixel(GlyphColour(c.glyphs[i])))
            << "glyph " << i;
    EXPECT_EQ(drawnPoints().size(), c.glyphs.size() * 20);
  }
  // No grid, or no image: nothing.
  clear();
  sprite(1, Digits, 600, 20, 0, 0, 4, 5).set(fld::framesPerRow, 0);
  draw(1);
  sprite(2, Digits, 600, 20, 0, 0, 4, 5).set(fld::dBMPID, 2);
  draw(2);
  sprite(3, Digits, 600, 20, 0, 0, 4, 5).set(fld::dBMPID, 1);  // image 1 was never made
  draw(3);
  EXPECT_TRUE(blank());
}

TEST_P(DrawTypes, WipesRevealTheirPieces) {
  image(0, 64, 64, [](int, int) { return 0xFFFFFFu; });
  struct Case {
    const char* what;
    int32_t mode, w, h, amount, strip, lag;
    std::function<bool(int, int)> shown;  // frame pixel (x, y) revealed
  } cases[] = {
      {"mode 3 strips 8, 6, 2", 3, 8, 32, 10, 8, 4,
       [](int, int y) { return y < 8 || (y >= 8 && y < 14) || (y >= 16 && y < 18); }},
      {"mode 3 past the threshold", 3, 8, 32, 25, 8, 4, [](int, int) { return true; }},
      {"mode 2 from the bottom", 2, 8, 32, 10, 8, 4,
       [](int, int y) { return y >= 24 || (y >= 18 && y < 24) || (y >= 14 && y < 16); }},
      {"mode 4 columns", 4, 32, 4, 10, 8, 4,
       [](int x, int) { return x < 14 || (x >= 16 && x < 18); }},
      {"mode 5 columns", 5, 32, 4, 10, 8, 4,
       [](int x, int) { return x >= 18 || (x >= 14 && x < 16); }},
      {"strip 0 draws nothing", 3, 8, 32, 10, 0, 4, [](int, int) { return false; }},
      {"mode 6 halves, odd width", 6, 9, 4, 100, 0, 0, [](int x, int) { return x != 4; }},
      {"mode 1 amount 0", 1, 8, 8, 0, 0, 0, [](int, int) { return false; }},
      {"mode 1 box", 1, 8, 8, 2, 0, 0,
       [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 6; }},
      {"mode 0 edges of a wide frame", 0, 16, 8, 2, 0, 0,
       [](int x, int y) { return x < 2 || x >= 14 || y < 1 || y >= 7; }},
      {"mode 9 band", 9, 4, 8, 1, 0, 0, [](int, int y) { return y == 3 || y == 4; }},
      {"zero-sized frame", 0, 0, 8, 5, 0, 0, [](int, int) { return false; }},
      {"one-pixel frame", 0, 1, 1, 5, 0, 0, [](int, int) { return false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear();
    Event& ev = sprite(1, Wipe, 100, 50, 0, 0, c.w, c.h);
    ev.set(fld::dDwType, c.mode);
    ev.set(fld::dWaveSp, c.amount);  // dDwSize
    ev.set(fld::dWaveMd, c.strip);   // dLineIv
    ev.set(fld::dGapSz, c.lag);
    draw(1);
    int wrong = 0;
    for (int y = 0; y < std::max(c.h, 1) + 1 && wrong < 3; ++y)
      for (int x = 0; x < std::max(c.w, 1) + 1 && wrong < 3; ++x) {
        const bool inFrame = x < c.w && y < c.h;
        if ((at(100 + x, 50 + y) != 0) != (inFrame && c.shown(x, y))) {
          ADD_FAILURE() << "frame pixel " << x << "," << y;
          ++wrong;
        }
      }
  }
}

TEST_P(DrawTypes, ScaledTypesAreCentredAndRefusedBeyondTheConfiguration) {
  image(0, 16, 16, [](int, int) { return 0xFFFFFFu; });
  for (float width : {641.0f, 640.0f}) {
    clear();
    Event& ev = sprite(1, ScaledOpaque, 0, 0, 0, 0, 16, 16);
    ev.set(fld::dSXsiz, width);
    ev.set(fld::dSYsiz, 16.0f);
    draw(1);
    EXPECT_EQ(blank(), width > 640) << width;
  }
  // One pixel narrower than the frame: placed one pixel to the right.
  clear();
  Event& ev = sprite(1, ScaledOpaque, 100.5f, 40, 0, 0, 16, 16);
  ev.set(fld::dSXsiz, 15.0f);
  ev.set(fld::dSYsiz, 16.0f);
  draw(1);
  EXPECT_EQ(at(100, 45), 0u);
  EXPECT_NE(at(101, 45), 0u);
  EXPECT_NE(at(115, 45), 0u);
  EXPECT_EQ(at(116, 45), 0u);
}

TEST_P(DrawTypes, HalfBlendOfWhiteOverBlack) {
  image(0, 8, 8, [](int, int) { return 0xFFFFFFu; });
  clear();
  sprite(1, HalfBlend, 30, 30, 0, 0, 8, 8);
  draw(1);
  EXPECT_EQ(back().pixelAt(33, 33), GetParam() ? 0x7F7F7Fu : 0x7BEFu);
  EXPECT_EQ(back().pixelAt(29, 33), 0u);
  EXPECT_EQ(back().pixelAt(38, 33), 0u);
}

// A frame whose right or bottom edge lies below the int32 range is refused whole: the
// screen under it is not grabbed into the scratch surface, which keeps what it held.
TEST_P(DrawTypes, BlendsInPlaceRefuseFramesBeyondInt32) {
  image(0, 8, 8, [](int, int) { return 0xFFFFFFu; });
  plat::Surface& scratch = e.surface(engine().draw.scratchSurface);
  scratch.fill(nullptr, pixel(0x00FF00));
  for (int32_t type : {4, 5, 20, 21}) {  // AlphaBlend, HalfBlend, AddAlphaBlend, AddBlend
    for (const bool across : {true, false}) {
      Event& ev = sprite(1, type, across ? -3e9f : 0, across ? 0 : -3e9f, 0, 0, 8, 8);
      ev.set(across ? fld::frameWidth : fld::frameHeight, -5);
      draw(1);
    }
  }
  EXPECT_EQ(scratch.pixelAt(0, 0), pixel(0x00FF00));
  EXPECT_EQ(scratch.pixelAt(639, 479), pixel(0x00FF00));
  EXPECT_TRUE(blank());
}

TEST_P(DrawTypes, RotatingTypesStoreTheirAngleAndZoom) {
  image(0, 8, 8, [](int, int) { return 0xFFFFFFu; });
  engine().sceneFile.angleSteps = 256;
  engine().sceneFile.angleMask = 255;
  Event& turned = sprite(1, Rotate, 40, 40, 0, 0, 8, 8);
  turned.set(fld::dAngle, 256 + 1);
  draw(1);
  EXPECT_EQ(turned.get(fld::dAngle), 1);
  EXPECT_FALSE(blank());

  struct Case {
    int32_t type;
    float zoom, stored;
    int draws;  // -1: not looked at
  } cases[] = {
      {RotateZoom, 9999, 100, 1}, {RotateZoom, 0.5f, 1, -1},   {RotateZoom, -3, 1, -1},
      {RotateZoomAlpha, 0, 0, 0}, {RotateZoomAlpha, -3, 0, 0}, {RotateZoomAlpha, 250, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    clear();
    Event& ev = sprite(1, c.type, 40, 40, 0, 0, 8, 8);
    ev.set(fld::dZoom, c.zoom);
    ev.set(fld::dBlend, 100);
    draw(1);
    EXPECT_EQ(ev.get(fld::dZoom), c.stored);
    if (c.draws >= 0) {
      EXPECT_EQ(!blank(), c.draws == 1);
    }
  }
}

TEST_P(DrawTypes, AlternateFrameTypesTakeTurns) {
  image(0, 4, 4, [](int, int) { return 0xFFFFFFu; });
  sprite(1, KeyedOnEvenFrames, 10, 10, 0, 0, 4, 4);
  sprite(2, KeyedOnOddFrames, 20, 10, 0, 0, 4, 4);
  for (int32_t flag : {1, 0, 1}) {
    clear();
    engine().app.alternateFrame = flag;
    draw(1);
    draw(2);
    EXPECT_EQ(at(11, 11) != 0, flag != 0);
    EXPECT_EQ(at(21, 11) != 0, flag == 0);
  }
}

TEST_P(DrawTypes, BitmapTextAndTheDebugLabelFormatL0) {
  // A font of 16 cells a row, 4 x 4 each, every cell its own colour.
  image(0, 64, 24, [](int x, int y) { return GlyphColour(y / 4 * 16 + x / 4); });
  Event& text = sprite(1, BitmapText, 10, 10, 0, 0, 4, 4);
  text.set(fld::framesPerRow, 16);
  text.set(fld::dGapSz, 1);
  text.set(fld::l(0), 12);
  std::memcpy(text.bytes.data() + fld::label, "%d-%d#######", 12);
  draw(1);
  EXPECT_EQ(text.bytes[fld::label + 11], 0);  // terminated at the twelfth byte
  const std::string shown = "12-12######";
  for (size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(back().pixelAt(10 + 5 * static_cast<int>(i) + 2, 12),
              pixel(GlyphColour(shown[i] - 32)))
        << i;
  EXPECT_EQ(at(10 + 5 * static_cast<int>(shown.size()) + 2, 12), 0u);

  // The debug view prints the event index when the label is empty, opaque glyphs from x
  // on, the marker first; its outline is drawn as well.
  clear();
  sprite(3, DebugView, 200, 100, 0, 0, 0, 0);
  draw(3);
  const plat::Surface& font = e.surface(engine().draw.systemFontSurface);
  auto cellMatches = [&](int screenX, int cell) {
    for (int y = 1; y < 8; ++y)
      for (int x = 1; x < 8; ++x)
        if (back().pixelAt(screenX + x, 100 + y) !=
            font.pixelAt(8 * (cell % 16) + x, 8 * (cell / 16) + y))
          return false;
    return true;
  };
  EXPECT_TRUE(cellMatches(200, 127 - 32));
  EXPECT_TRUE(cellMatches(208, '3' - 32));
}

TEST_P(DrawTypes, OutOfRangeTypesAndImagesDrawNothing) {
  image(0, 4, 4, [](int, int) { return 0xFFFFFFu; });
  for (int32_t type : {-1, 35, 40, 48, 49, 1000}) {
    sprite(1, type, 10, 10, 0, 0, 4, 4);
    draw(1);
  }
  for (int32_t id : {-1, 2, INT32_MAX}) {
    for (int32_t type = 0; type < orvel::kDrawTypeCount; ++type) {
      if (type == DebugView) continue;  // draws no image
      Event& ev = sprite(1, type, 10, 10, 0, 0, 4, 4);
      ev.set(fld::dBMPID, id);
      ev.set(fld::dSXsiz, 4.0f);
      ev.set(fld::dSYsiz, 4.0f);
      draw(1);
    }
  }
  EXPECT_TRUE(blank());
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawTypes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Depth32" : "Depth16"; });

}  // namespace
