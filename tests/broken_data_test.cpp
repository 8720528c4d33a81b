// Broken data files: every reader is fed cut and bit-flipped copies of good files and
// must refuse them cleanly or read what fits, never read or write outside what it holds
// (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/event_data_file.h"
#include "data/map_file.h"
#include "data/save_file.h"
#include "data/scene_file.h"
#include "data/text_file.h"
#include "data/zero_runs.h"
#include "draw/surfaces.h"
#include "engine/engine.h"
#include "events/event_table.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "particles/particle_arrays.h"
#include "platform/bitmap.h"
#include "tests/support/in_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/test_engine.h"

namespace {

// Cut copies at every length up to a bound, then copies with random bytes changed.
template <typename F>
void ForEachBrokenCopy(const plat::Bytes& good, F&& read) {
  // Every shorter length is tried here, so a cut falls after each of the first bytes, including
  // inside any header field. The full length is left out, since a whole file is not a broken one.
  for (size_t n = 0; n < good.size() && n < 600; ++n)
    read(plat::Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(n)));
  // Longer files are sampled to keep the number of reads small: 10000 bytes give 600 short cuts
  // and then ten more, at 600, 1597 and so on up to 9573.
  for (size_t n = 600; n < good.size(); n += 997)
    read(plat::Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(n)));
  plat::CrtRandom random;
  for (int round = 0; round < 300; ++round) {
    plat::Bytes b = good;
    const int changes = 1 + random.next() % 8;
    // The check for an empty copy guards the remainder below, which would otherwise divide by
    // zero.
    for (int c = 0; c < changes && !b.empty(); ++c) {
      const size_t at = static_cast<size_t>(random.next()) * 32768u % b.size();
      // One draw picks the kind of change and, on an odd value, a second supplies the byte, cut to
      // its low eight bits: 18467 is 0x4823 and stores 0x23. The other half store 0xFF, which in
      // the top byte of a length or count makes it huge or negative.
      b[at] = static_cast<uint8_t>(random.next() & 1 ? random.next() : 0xFF);
    }
    read(b);
  }
}

// Results are mostly ignored, because refusing a copy and reading part of it are both fine; only
// an accepted map has something to check.
TEST(BrokenData, SceneEventMapAndTextFiles) {
  ForEachBrokenCopy(fixture::SceneFileBytes({{0, 10100, "320"}, {1, 600, "a.evt"}}),
                    [](const plat::Bytes& b) {
                      std::vector<orvel::SceneRecord> records;
                      orvel::ParseSceneFile(b, records);
                    });
  fixture::EventFileSpec events;
  events.events = {fixture::MakeEvent(orvel::SpriteEvent),
                   fixture::MakeFunctionList({{14, 500, 0, 100, 0}})};
  ForEachBrokenCopy(fixture::EventDataFile(events),
                    [](const plat::Bytes& b) { orvel::ParseEventData(b); });
  ForEachBrokenCopy(fixture::MapFile(5, 4, std::vector<uint8_t>(20, 3)), [](const plat::Bytes& b) {
    orvel::MapRecord map;
    // Damage may leave a map that is still accepted, perhaps with another width or height. Its
    // cells must then match the size it states, as 5 x 4 goes with 20.
    if (orvel::ParseMapFile(b, map)) {
      EXPECT_EQ(map.cells.size(), static_cast<size_t>(map.width) * map.height);
    }
  });
  ForEachBrokenCopy(fixture::TextFile({"abc", "def"}, true),
                    [](const plat::Bytes& b) { orvel::SplitTextFile(b); });
}

TEST(BrokenData, SaveFilesAreRefusedOrReadWithinTheTable) {
  support::TestEngine t;
  orvel::Engine& e = t.engine;
  orvel::AllocateEventTable(e.events, 2);
  orvel::Event emitter = fixture::MakeEvent(orvel::ParticleEmitterEvent);
  // The emitter must be in the table before the particle arrays are allocated, since they are
  // sized from the events' counts.
  emitter.set(orvel::fld::particleCount, 2);
  e.events.eventTable[1] = emitter;
  orvel::MapRecord map;
  map.width = map.height = 2;
  map.cells = {1, 2, 3, 4};
  e.scene.maps = {map};
  orvel::AllocateParticleArrays(e);
  // Built once, before any broken copy is read, because the reads below all go into this same
  // engine and may change it.
  const plat::Bytes good = orvel::BuildSaveFile(e);
  fixture::GameFolder dir;
  ForEachBrokenCopy(good, [&](const plat::Bytes& b) {
    dir.write("s.dat", b);
    orvel::ReadSaveFile(e, dir.file("s.dat").c_str());
    // The table asked for 2 events and has 3 slots; no count in a damaged save may resize it.
    EXPECT_EQ(e.events.eventTable.size(), 3u);
    EXPECT_EQ(e.scene.maps[0].cells.size(), 4u);
  });
}

TEST(BrokenData, Images) {
  // A width of 5 makes BMP rows need padding to four bytes: 3 bytes at 8 bits a pixel, 1 at 24.
  fixture::Picture p{5, 3, std::vector<uint32_t>(15, 0x336699)};
  // A second colour at the end of the first row keeps that row from being a single run in the RLE
  // files.
  p.pixels[4] = 0xFFFFFF;
  for (const plat::Bytes& good :
       {fixture::BmpBytes(p, {8}), fixture::BmpBytes(p, {24}),
        fixture::BmpBytes(p, {8, 40, false, fixture::BmpCompression::Rle8}),
        fixture::BmpBytes(p, {4, 40, false, fixture::BmpCompression::Rle4})})
    ForEachBrokenCopy(good, [](const plat::Bytes& b) { plat::DecodeBmpFile(b); });

  fixture::GameFolder dir;
  support::InFolder cwd(dir.path());
  // PNG colour types: 2 is RGB, 3 is palette, 6 is RGB with alpha.
  for (int type : {2, 3, 6}) {
    ForEachBrokenCopy(fixture::PngBytes(p, type, 8), [&](const plat::Bytes& b) {
      dir.write("i.png", b);
      orvel::elDraw::LoadPngBitmap("i.png");
    });
  }
}

}  // namespace

namespace {

// The demo with one of its files cut or damaged: the program says what it must and ends
// or plays on, never crashes or hangs; it ends with 1 exactly when a message ended it.
TEST(BrokenData, TheDemoWithADamagedFile) {
  fixture::GameFolder pristine;
  // Without the demo there would be no names to loop over and the test would pass having run
  // nothing.
  ASSERT_EQ(std::system((std::string(MAKE_DEMO) + " " + pristine.path()).c_str()), 0);
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(pristine.path()))
    names.push_back(f.path().filename().string());
  plat::CrtRandom random;
  for (const std::string& name : names) {
    // Variant 0 keeps the first half of the file; variant 1 keeps the length and overwrites up to
    // six bytes.
    for (int variant = 0; variant < 2; ++variant) {
      fixture::GameFolder game;
      for (const std::string& n : names) std::filesystem::copy_file(pristine.file(n), game.file(n));
      plat::Bytes b = *plat::ReadFileBytes(game.file(name));
      if (variant == 0) {
        b.resize(b.size() / 2);
      } else {
        for (int c = 0; c < 6 && !b.empty(); ++c)
          b[static_cast<size_t>(random.next()) * 32768u % b.size()] =
              static_cast<uint8_t>(random.next());
      }
      game.write(name, b);
      auto run = support::RunProgram(game.path(), {"-wm", "window"},
                                     {{"ORVEL_BASEDIR", game.path()}, {"ORVEL_FRAMES", "40"}});
      // Only a box with the closing sentence counts as an end. Other boxes may appear while the
      // game plays on, and the exit code must then be 0.
      bool ended = false;
      for (const std::string& box : run.lines("messagebox"))
        ended = ended || box.find("アプリケーションを終了します。") != std::string::npos;
      EXPECT_EQ(run.exitCode, ended ? 1 : 0) << name << " variant " << variant;
      // Stops here on an empty log, since back() needs an element.
      ASSERT_FALSE(run.log.empty());
      EXPECT_EQ(run.log.back(), "exit\t" + std::to_string(run.exitCode)) << name;
    }
  }
}

}  // namespace
