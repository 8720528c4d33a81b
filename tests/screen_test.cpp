// Screen set-up: the pixel format values, the degree sine table and the display-mode
// chain of exclusive mode.
#include "draw/screen.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "engine/engine.h"
#include "tests/support/test_engine.h"

namespace {

TEST(PixelFormat, DerivedValuesOfBothScreenFormats) {
  // For Rgb565 the half mask is built from half of each channel maximum: 15 << 11 | 31 << 5 | 15 =
  // 0x7BEF. The 32-bit mask repeats it for two pixels side by side. The fill colour has each
  // channel at its maximum.
  struct Case {
    plat::PixelFormat format;
    uint32_t rMax, gMax, bMax;
    uint16_t rShift, gShift, bShift, prShift, pgShift, pbShift;
    uint32_t half16, half32, fill;
  } cases[] = {
      {plat::PixelFormat::Rgb565, 31, 63, 31, 11, 5, 0, 11, 6, 0, 0x7BEF, 0x7BEF7BEF, 0xFFFF},
      {plat::PixelFormat::Xrgb8888, 255, 255, 255, 16, 8, 0, 16, 8, 0, 0x7F7F7F, 0x7F7F7F7F,
       0xFFFFFF},
  };
  for (const Case& c : cases) {
    orvel::DrawState d;
    orvel::ReadPixelFormat(d, plat::MasksOf(c.format));
    EXPECT_EQ(d.channels.redMax, c.rMax);
    EXPECT_EQ(d.channels.greenMax, c.gMax);
    EXPECT_EQ(d.channels.blueMax, c.bMax);
    EXPECT_EQ(d.channels.redShift, c.rShift);
    EXPECT_EQ(d.channels.greenShift, c.gShift);
    EXPECT_EQ(d.channels.blueShift, c.bShift);
    // The pack shifts are values of their own: for Rgb565 green has shift 5 but pack shift 6.
    // Elsewhere in the table the two sets agree.
    EXPECT_EQ(d.packRedShift, c.prShift);
    EXPECT_EQ(d.packGreenShift, c.pgShift);
    EXPECT_EQ(d.packBlueShift, c.pbShift);
    EXPECT_EQ(d.halfColorMask16, c.half16);
    EXPECT_EQ(d.halfColorMask32, c.half32);
    EXPECT_EQ(d.fillColor, c.fill);
  }
}

TEST(SineTable360, TruncatedDegreeSines) {
  orvel::DrawState d;
  orvel::BuildSineTable360(d);
  EXPECT_EQ(d.sineTable360[0], 0);
  // Sines are scaled by 360 and truncated, not rounded. The computed sine of 30 degrees falls just
  // short of 0.5, so the entry is 179 and not 180.
  EXPECT_EQ(d.sineTable360[30], 179);
  EXPECT_EQ(d.sineTable360[90], 360);
  // 449 is 359 + 90: the table runs past a full turn, so any degree plus a quarter turn can be
  // looked up without wrapping.
  EXPECT_EQ(d.sineTable360[449], d.sineTable360[89]);
  EXPECT_EQ(d.sineTable360[89], 359);
  EXPECT_EQ(d.sineTable360[270], -360);
}

// One request and its outcome. A result of 0 means that no mode was found; the expected depth and
// client size of such a row are not checked.
struct ChainCase {
  int width, height;
  bool color32;
  const char* modes;  // what the display accepts
  // expected
  int result, depth, clientWidth, clientHeight;
};

TEST(ScreenModeChain, FallbacksAndClientSizes) {
  const ChainCase cases[] = {
      {640, 480, false, "", 1, 16, 640, 480},
      {640, 480, true, "", 1, 32, 640, 480},
      // 32-bit refused: 24 is never a mode, so the 800 x 600 fallback at 32 bits.
      {640, 480, true, "640x480x16,800x600x32", 1, 32, 640, 480},
      {320, 240, false, "640x480x16", 1, 16, 640, 480},
      {320, 240, false, "800x600x16", 1, 16, 640, 480},
      {512, 384, false, "800x600x16", 1, 16, 512, 384},
      {256, 192, false, "1024x768x16", 1, 16, 1024, 768},
      {400, 300, false, "800x600x16", 1, 16, 800, 600},
      {401, 300, false, "800x600x16", 1, 16, 401, 300},
      {1024, 768, false, "800x600x16", 0, 16, 1024, 768},
  };
  for (const ChainCase& c : cases) {
    plat::HeadlessConfig config;
    config.modes = plat::ParseModeList(c.modes);
    support::TestEngine t(config);
    orvel::Engine& e = t.engine;
    e.app.exclusiveMode = 1;
    e.app.fullScreenChosen = 1;
    e.app.colorDepth32 = c.color32;
    e.sceneFile.configWidth = c.width;
    e.sceneFile.configHeight = c.height;
    ASSERT_TRUE(orvel::CreateGameWindow(e));
    // Set after the window is created and before Screen runs, which takes its first depth and its
    // alternate from these two fields.
    if (c.color32) {
      e.draw.displayBitDepth = 32;
      e.draw.alternateDepth1 = 24;
    }
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.modes);
    // In these rows the client area is the largest whole multiple of the screen that fits the
    // accepted mode. 400 x 300 doubles to exactly 800 x 600, while 401 x 300 would need 802 and
    // stays as it is; 256 x 192 grows four times to 1024 x 768.
    EXPECT_EQ(orvel::elDraw::Screen(e, c.width, c.height, 1), c.result);
    if (!c.result) continue;
    EXPECT_EQ(e.draw.displayBitDepth, c.depth);
    EXPECT_EQ(e.app.clientWidth, c.clientWidth);
    EXPECT_EQ(e.app.clientHeight, c.clientHeight);
    // The back buffer keeps the screen size and the format of the colour choice.
    EXPECT_EQ(e.draw.backBuffer->width(), c.width);
    EXPECT_EQ(e.draw.backBuffer->format(),
              c.color32 ? plat::PixelFormat::Xrgb8888 : plat::PixelFormat::Rgb565);
  }
}

TEST(Screen, WindowedTakesTheDesktopDepthAndMakesTheInternalSurfaces) {
  plat::HeadlessConfig config;
  // The desktop mode has to be in the config before the engine is built from it; its 32 bits are
  // the depth expected below.
  plat::ParseMode("1280x1024x32", config.desktop);
  support::TestEngine t(config);
  orvel::Engine& e = t.engine;
  e.app.exclusiveMode = 0;
  e.app.startScreenWidth = 320;
  e.app.startScreenHeight = 200;
  ASSERT_TRUE(orvel::CreateGameWindow(e));
  ASSERT_EQ(orvel::elDraw::Screen(e, 320, 200, 1), 1);
  EXPECT_EQ(e.draw.displayBitDepth, 32);
  for (int i = 0; i < 4; ++i) {
    // Slots 0 to 3 are the internal surfaces, each as large as the screen. A non-empty objectName
    // marks a slot as taken; a released one has it cleared.
    const orvel::SurfaceRecord& r = e.draw.surfaces[static_cast<size_t>(i)];
    ASSERT_TRUE(r.surface);
    EXPECT_EQ(r.surfaceWidth, 320);
    EXPECT_EQ(r.surfaceHeight, 200);
    EXPECT_FALSE(r.objectName.empty());
  }
  // The right and bottom clip edges equal the width and height, so they lie one past the last
  // pixel.
  EXPECT_EQ(e.draw.clipRight, 320);
  EXPECT_EQ(e.draw.clipBottom, 200);
  EXPECT_EQ(e.draw.presentSrcRect, (plat::Rect{0, 0, 320, 200}));
  EXPECT_EQ(e.draw.hardwareStretch, 1);
}

}  // namespace
