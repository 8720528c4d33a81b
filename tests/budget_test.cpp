// The memory budgets: what game data asks for is refused past them, before anything is
// allocated, with the failure of the load that asked; what lies just within loads.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "draw/surfaces.h"
#include "engine/engine.h"
#include "events/event_table.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "particles/particle_arrays.h"
#include "platform/bitmap.h"
#include "platform/surface.h"
#include "tests/support/draw_engine.h"
#include "tests/support/in_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/test_engine.h"

namespace {

// Bytes of one particle with its trail of trail + 1 points.
uint64_t PerParticle(int32_t trail) {
  return sizeof(orvel::Particle) + (static_cast<uint64_t>(trail) + 1) * sizeof(orvel::TrailPoint);
}

TEST(ParticleBudget, EmittersGetTheirArraysWhileTheScenesBudgetLasts) {
  const uint64_t budget = 100 * PerParticle(3);
  struct Case {
    const char* what;
    std::vector<orvel::Event> emitters;
    std::vector<int32_t> counts;  // the arrays made
  } cases[] = {
      {"just within", {fixture::MakeEmitter(100, 3)}, {100}},
      {"one particle past", {fixture::MakeEmitter(101, 3)}, {0}},
      {"the scene's total",
       {fixture::MakeEmitter(60, 3), fixture::MakeEmitter(60, 3), fixture::MakeEmitter(40, 3)},
       {60, 0, 40}},
      {"a count whose product would overflow", {fixture::MakeEmitter(2147438036, 1073764625)}, {0}},
      {"a negative trail", {fixture::MakeEmitter(10, -1)}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::TestEngine t;
    t.engine.budget.particleBytes = budget;
    orvel::AllocateEventTable(t.engine.events, static_cast<int32_t>(c.emitters.size()));
    for (size_t k = 0; k < c.emitters.size(); ++k) t.engine.events.eventTable[k] = c.emitters[k];
    orvel::AllocateParticleArrays(t.engine);
    for (size_t k = 0; k < c.counts.size(); ++k) {
      const orvel::ParticleArray* a = orvel::ParticleArrayOf(t.engine, static_cast<int32_t>(k));
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->count, c.counts[k]) << k;
      EXPECT_EQ(a->particles.size(), static_cast<size_t>(c.counts[k])) << k;
    }
  }
  // The default budget holds the overflowing count away too.
  support::TestEngine t;
  orvel::AllocateEventTable(t.engine.events, 1);
  t.engine.events.eventTable[0] = fixture::MakeEmitter(2147438036, 1073764625);
  orvel::AllocateParticleArrays(t.engine);
  EXPECT_EQ(orvel::ParticleArrayOf(t.engine, 0)->count, 0);
}

// The surface table's budget covers the screen's own surfaces and every image.
TEST(SurfaceBudget, TheScreenAndImagesWithinTheBudget) {
  const int pad = support::CapturingHost().pitchPadding();
  auto bytes = [&](int w, int h) {
    return static_cast<uint64_t>(plat::Surface::PitchFor(w, plat::PixelFormat::Rgb565, pad)) *
           static_cast<uint64_t>(h);
  };
  // The back buffer and the four internal surfaces.
  const uint64_t screen = 5 * bytes(64, 48);
  EXPECT_FALSE(support::DrawEngine(false, 64, 48, "/nonexistent/", screen - 1).ok);
  fixture::GameFolder dir;
  support::DrawEngine e(false, 64, 48, dir.path() + "/", screen + bytes(32, 32));
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(e.draw().directDraw->memoryInUse(), screen);

  support::InFolder cwd(dir.path());
  fixture::Picture fits{32, 32, std::vector<uint32_t>(32 * 32, 0x00FF00)};
  fixture::Picture larger{32, 33, std::vector<uint32_t>(32 * 33, 0x00FF00)};
  dir.write("larger.bmp", fixture::BmpBytes(larger));
  dir.write("fits.bmp", fixture::BmpBytes(fits));
  EXPECT_EQ(orvel::elDraw::LoadObject(e.engine, "larger.bmp", orvel::PlainSurface, nullptr), 0);
  ASSERT_FALSE(e.host.messages.empty());
  EXPECT_EQ(e.host.messages.back(), "BMPファイルを読み込めません。:larger.bmp:code:0");
  const int index = orvel::elDraw::LoadObject(e.engine, "fits.bmp", orvel::PlainSurface, nullptr);
  EXPECT_GE(index, orvel::kFirstObjectSurface);
  // Released surfaces give their memory back.
  orvel::elDraw::ReleaseObject(e.engine, index);
  EXPECT_EQ(e.draw().directDraw->memoryInUse(), screen);
}

// The opaque runs a surface keeps for its keyed copies are memory it holds: they count
// in the budget while the surface lives, and go back with it.
TEST(SurfaceBudget, KeyedRunTablesCountWhileTheirSurfaceLives) {
  support::CapturingHost host;
  plat::Display display(host);
  auto target = display.createSurface(320, 40, plat::PixelFormat::Xrgb8888);
  ASSERT_TRUE(target);
  const uint64_t before = display.memoryInUse();
  {
    auto source = display.createSurface(300, 40, plat::PixelFormat::Xrgb8888);
    ASSERT_TRUE(source);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 300; ++x) source->setPixelAt(x, y, (x / 7 + y) % 2 ? 0x808080 : 0);
    source->setColorKey(0);
    const uint64_t pixels = display.memoryInUse();
    for (int copy = 0; copy < 3; ++copy)
      ASSERT_EQ(target->bltFast(0, 0, *source, {0, 0, 300, 40}, true), plat::SurfaceResult::Ok);
    ASSERT_GT(source->keyedRuns().bytes(), 0u);
    EXPECT_EQ(display.memoryInUse(), pixels + source->keyedRuns().bytes());
  }
  EXPECT_EQ(display.memoryInUse(), before);
}

// A picture's bits are measured from its header and refused before they are decoded.
TEST(PictureBudget, BmpAndPngBitsPastTheBudgetAreRefused) {
  fixture::Picture p{16, 16, std::vector<uint32_t>(256, 0x204080)};
  const uint64_t rgb = 16 * 16 * 3, rgba = 16 * 16 * 4;
  EXPECT_TRUE(plat::DecodeBmpFile(fixture::BmpBytes(p), rgb));
  EXPECT_FALSE(plat::DecodeBmpFile(fixture::BmpBytes(p), rgb - 1));
  fixture::GameFolder dir;
  dir.write("p.png", fixture::PngBytes(p, 6, 8));
  EXPECT_TRUE(orvel::elDraw::LoadPngBitmap(dir.file("p.png"), rgba));
  EXPECT_FALSE(orvel::elDraw::LoadPngBitmap(dir.file("p.png"), rgba - 1));
}

// A PNG whose header claims width x height, with the picture's data of a small one: the
// header alone decides whether it may be decoded.
plat::Bytes PngClaiming(uint32_t width, uint32_t height) {
  fixture::Picture p{1, 1, {0}};
  plat::Bytes b = fixture::PngBytes(p, 2, 8);
  for (int k = 0; k < 4; ++k) {
    b[16 + static_cast<size_t>(k)] = static_cast<uint8_t>(width >> (24 - 8 * k));
    b[20 + static_cast<size_t>(k)] = static_cast<uint8_t>(height >> (24 - 8 * k));
  }
  const uint32_t crc = static_cast<uint32_t>(crc32(0, b.data() + 12, 17));
  for (int k = 0; k < 4; ++k)
    b[29 + static_cast<size_t>(k)] = static_cast<uint8_t>(crc >> (24 - 8 * k));
  return b;
}

// An RLE8 BMP of a few hundred bytes whose header claims width x height.
plat::Bytes Rle8Claiming(int32_t width, int32_t height) {
  fixture::Picture p{5, 3, std::vector<uint32_t>(15, 0x336699)};
  plat::Bytes b = fixture::BmpBytes(p, {8, 40, false, fixture::BmpCompression::Rle8});
  plat::StoreLe32(b.data() + 18, static_cast<uint32_t>(width));
  plat::StoreLe32(b.data() + 22, static_cast<uint32_t>(height));
  return b;
}

// The hostile games: a few hundred bytes of data that ask for gigabytes. None aborts:
// each ends with its message or plays on.
TEST(HostileData, SmallFilesThatAskForGigabytes) {
  struct Case {
    const char* what;
    std::vector<fixture::SceneEntry> scene;
    int code;
    const char* message;  // in the first message box, or nullptr for none
  } cases[] = {
      {"a 16384 x 16384 screen",
       {{0, 10100, "16384"}, {0, 10110, "16384"}, {0, 10300, "1"}},
       1,
       "スクリーンの初期化に失敗しました。"},
      {"a 16384 x 16384 PNG", {{1, 100, "big.png"}}, 0, "BMPファイルを読み込めません。:big.png"},
      {"a 16384 x 16384 RLE8 BMP",
       {{1, 100, "big.bmp"}},
       0,
       "BMPファイルを読み込めません。:big.bmp"},
      {"emitters whose arrays would overflow their size", {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::GameFolder game;
    std::vector<fixture::SceneEntry> scene = c.scene;
    scene.push_back({1, 600, "s1.evt"});
    game.writeScene(scene);
    fixture::EventFileSpec events;
    events.events = {fixture::MakeSprite(0, 0, 0, 0, 8, 8)};
    for (int k = 0; k < 12; ++k)
      events.events.push_back(fixture::MakeEmitter(2147438036, 1073764625));
    game.write("s1.evt", fixture::EventDataFile(events));
    game.write("big.png", PngClaiming(16384, 16384));
    game.write("big.bmp", Rle8Claiming(16384, 16384));
    auto run = support::RunProgram(game.path(), {"-wm", "window"},
                                   {{"ORVEL_FRAMES", "10"}, {"ORVEL_BASEDIR", game.path()}});
    EXPECT_EQ(run.exitCode, c.code);
    ASSERT_FALSE(run.log.empty());
    EXPECT_EQ(run.log.back(), "exit\t" + std::to_string(c.code));
    const auto boxes = run.lines("messagebox");
    if (c.message) {
      ASSERT_FALSE(boxes.empty());
      bool found = false;
      for (const std::string& box : boxes)
        found = found || box.find(c.message) != std::string::npos;
      EXPECT_TRUE(found) << boxes[0];
    } else {
      EXPECT_TRUE(boxes.empty()) << boxes[0];
    }
  }
}

}  // namespace
