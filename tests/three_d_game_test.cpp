// A tiny 3-D game played headless, its frames captured: a flat turned a quarter, one at
// half size, a masked texture, and the screen fade over them; and the same game with
// "-no3d", which draws none of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "draw/surfaces.h"
#include "engine/event_record.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "tests/support/run_program.h"

namespace {

namespace fld = orvel::fld;

constexpr int32_t kVarSet = 6, kScreenFade = 92;

// Runs the game with the fade level and the arguments; the last captured frame.
plat::Bitmap Play(int32_t fade, const std::vector<std::string>& extra = {}) {
  fixture::GameFolder game;
  game.writeScene({{0, 10100, "320"},
                   {0, 10110, "240"},
                   {0, 10300, "1"},
                   {1, 100, "grey.bmp"},
                   {1, 110, "marker.bmp"},
                   {1, 110, "wide.bmp"},
                   {1, 110, "masked.bmp"},
                   {1, 600, "s1.evt"}});
  fixture::Picture grey{8, 8, std::vector<uint32_t>(64, 0x808080)};
  fixture::Picture marker{16, 16, {}}, wide{64, 32, std::vector<uint32_t>(64 * 32, 0xFFFFFF)};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) marker.pixels.push_back(x < 4 && y < 4 ? 0x0000FF : 0xFFFFFF);
  fixture::Picture masked{8, 8, std::vector<uint32_t>(64, 0xFFFFFF)}, mask{8, 8, {}};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) mask.pixels.push_back(x < 4 ? 0 : 0xFFFFFF);
  game.write("grey.bmp", fixture::BmpBytes(grey));
  game.write("marker.bmp", fixture::BmpBytes(marker));
  game.write("wide.bmp", fixture::BmpBytes(wide));
  game.write("masked.bmp", fixture::BmpBytes(masked));  // 24-bit
  game.write("masked.bmpa.png", fixture::PngBytes(mask, 2, 8));
  auto flat = [](int32_t image, int32_t x, int32_t y, int32_t w, int32_t h) {
    orvel::Event e = fixture::MakeSprite(35, image, x, y, w, h);
    e.set(fld::dZoom, 100.0f);
    e.set(fld::dBlend, 100);
    return e;
  };
  orvel::Event turned = flat(1, 100, 100, 16, 16);
  turned.set(fld::dAngle, 64);
  orvel::Event half = flat(2, 160, 40, 64, 32);
  half.set(fld::dZoom, 50.0f);
  fixture::EventFileSpec layout;
  layout.viewRect = {0, 0, 320, 240};
  layout.events = {fixture::MakeSprite(1, 0, 0, 0, 8, 8), turned, half, flat(3, 40, 160, 8, 8)};
  auto script = fixture::ScriptedSprite({{kVarSet, kScreenFade, 0, fade * 100, 0}});
  script[0].set(fld::state, orvel::EventStopped);
  layout.events.insert(layout.events.end(), script.begin(), script.end());
  layout.events[4].set(fld::functionListEvent, 5);
  game.write("s1.evt", fixture::EventDataFile(layout));
  std::filesystem::create_directories(game.file("frames"));
  std::vector<std::string> args = {"-wm", "window"};
  args.insert(args.end(), extra.begin(), extra.end());
  auto run = support::RunProgram(game.path(), args,
                                 {{"ORVEL_FRAMES", "16"},
                                  {"ORVEL_BASEDIR", game.path()},
                                  {"ORVEL_CAPTURE", game.file("frames")}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.lines("messagebox").empty()) << run.lines("messagebox")[0];
  auto shot = orvel::elDraw::LoadPngBitmap(support::CaptureFile(game.file("frames"), 16));
  EXPECT_TRUE(shot);
  return shot ? *shot : plat::Bitmap{};
}

TEST(ThreeDGame, FlatsTurnZoomAndTakeTheirMasks) {
  const plat::Bitmap shot = Play(0);
  ASSERT_EQ(shot.width, 320);
  // dAngle 64 of 256: the red corner turned from the top left to the top right.
  EXPECT_EQ(shot.colorAt(114, 101), 0x0000FFu);
  EXPECT_EQ(shot.colorAt(101, 101), 0xFFFFFFu);
  EXPECT_EQ(shot.colorAt(101, 114), 0xFFFFFFu);
  // dZoom 50: 32 x 16 centred where the 64 x 32 frame would be.
  EXPECT_EQ(shot.colorAt(176, 48), 0xFFFFFFu);
  EXPECT_EQ(shot.colorAt(207, 63), 0xFFFFFFu);
  EXPECT_EQ(shot.colorAt(175, 48), 0u);
  EXPECT_EQ(shot.colorAt(208, 63), 0u);
  EXPECT_EQ(shot.colorAt(176, 64), 0u);
  // The mask: transparent where it is black.
  EXPECT_EQ(shot.colorAt(41, 162), 0u);
  EXPECT_EQ(shot.colorAt(45, 162), 0xFFFFFFu);
  EXPECT_EQ(shot.colorAt(4, 4), 0x808080u);
}

TEST(ThreeDGame, TheFadeAddsWhiteOrTakesAwayLight) {
  const struct {
    int32_t fade;
    uint32_t black, grey, white;
  } cases[] = {{50, 0x7F7F7F, 0xFFFFFF, 0xFFFFFF}, {-50, 0, 0x404040, 0x808080}, {-100, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fade);
    const plat::Bitmap shot = Play(c.fade);
    EXPECT_EQ(shot.colorAt(300, 200), c.black);
    EXPECT_EQ(shot.colorAt(4, 4), c.grey);
    EXPECT_EQ(shot.colorAt(190, 55), c.white);
  }
}

TEST(ThreeDGame, WithoutThreeDTheSceneRunsWithItsTwoDimensionalPartsOnly) {
  const plat::Bitmap shot = Play(-50, {"-no3d"});
  ASSERT_EQ(shot.width, 320);
  EXPECT_EQ(shot.colorAt(4, 4), 0x808080u);  // no fade
  EXPECT_EQ(shot.colorAt(190, 55), 0u);      // no flats
  EXPECT_EQ(shot.colorAt(105, 105), 0u);
}

}  // namespace
