// The script commands that change scenes, quit, save and load, and use save files as a
// store of single globals and records.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/startup.h"
#include "data/save_cache.h"
#include "data/save_file.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "particles/particle_arrays.h"
#include "tests/support/in_folder.h"
#include "tests/support/script_engine.h"
#include "tests/support/test_engine.h"

namespace {

using support::Line;

enum : int32_t {
  kSceneChange = 36,
  kSceneQuit = 37,
  kSaveRequest = 137,
  kSaveLoadRequest = 138,
  kSavePeek = 139,
  kSaveWriteGlobal = 176,
  kSaveLoadEvent = 182,
  kSaveStoreEvent = 183,
};

// A script engine in a folder of its own, with a save file of scene 4 in slot 2.
struct SaveGame : support::ScriptEngine {
  SaveGame() : ScriptEngine(4), cwd(dir.path()) {
    engine.scene.loadedScene = 4;
    engine.vars.globalVariables[7] = 70;
    at(2).set(orvel::fld::kind, orvel::SpriteEvent);
    at(2).set(orvel::fld::cInitX, 222);
    orvel::WriteSaveFile(engine, "save2.dat");
  }
  // One call as a frame of its own: the frame's changes reach the disk after it.
  void call(int32_t caller, const Line& l) {
    ScriptEngine::call(caller, l);
    orvel::FlushSaveFiles(engine);
  }
  orvel::SaveMain file(const std::string& name) {
    return *orvel::ParseSaveMain(*plat::ReadFileBytes(dir.file(name)));
  }
  fixture::GameFolder dir;
  support::InFolder cwd;
};

TEST(SceneCommands, ChangeAndQuit) {
  support::ScriptEngine s(2);
  s.call(0, {kSceneChange, 0, 0});
  EXPECT_EQ(s.engine.app.sceneLoadPending, 0);  // 0 or less does nothing
  s.setVar(0, support::VB0, 3);
  s.call(0, {kSceneChange, 9, support::VB0});  // the variable wins
  EXPECT_EQ(s.engine.app.currentScene, 3);
  EXPECT_EQ(s.engine.app.sceneLoadPending, 1);
  s.call(0, {kSceneQuit});
  EXPECT_EQ(s.engine.app.fatalError, 1);
}

TEST(SaveCommands, RequestsAreServedByTheFrame) {
  SaveGame g;
  g.call(0, {kSaveRequest, 5});
  EXPECT_EQ(g.engine.app.saveGameRequest, 1);
  EXPECT_EQ(g.engine.app.saveSlot, 5);

  g.call(0, {kSaveLoadRequest, 9});  // no such file: nothing happens
  EXPECT_EQ(g.engine.app.loadGameRequest, 0);
  g.call(0, {kSaveLoadRequest, 2});
  EXPECT_EQ(g.engine.app.loadGameRequest, 1);
  EXPECT_EQ(g.engine.app.currentScene, 4);
  EXPECT_EQ(g.engine.app.sceneLoadPending, 1);
  EXPECT_EQ(g.engine.app.saveSlot, 2);
  EXPECT_EQ(g.engine.app.loadGameFileName, "save2.dat");
}

TEST(SaveCommands, PeekReadsSceneAndOneGlobal) {
  SaveGame g;
  g.setVar(1, support::VB0, -5);
  g.call(1, {kSavePeek, 9, 0, support::VB0, 507});
  EXPECT_EQ(g.var(1, support::VRetVal), 0);
  EXPECT_EQ(g.var(1, support::VB0), -5);  // unchanged without a file
  g.call(1, {kSavePeek, 2, 0, support::VB0, 507});
  EXPECT_EQ(g.var(1, support::VRetVal), 4);
  EXPECT_EQ(g.var(1, support::VB0), 70);
  g.call(1, {kSavePeek, 2, 0, support::VB0, 600});  // not a global: only the scene
  EXPECT_EQ(g.var(1, support::VB0), 70);
}

TEST(SaveCommands, WriteGlobalCreatesOrRewritesTheFile) {
  SaveGame g;
  g.setVar(0, support::VB0, 12.9f);
  g.call(0, {kSaveWriteGlobal, 6, 0, 503, support::VB0});
  EXPECT_EQ(g.var(0, support::VRetVal), 1);
  const plat::Bytes created = *plat::ReadFileBytes(g.dir.file("save6.dat"));
  ASSERT_EQ(created.size(), 404u);
  EXPECT_EQ(plat::LoadLeI32(created.data()), -1);
  EXPECT_EQ(plat::LoadLeI32(created.data() + 4 + 3 * 4), 12);
  // A load request on it does nothing: its scene is -1.
  g.call(0, {kSaveLoadRequest, 6});
  EXPECT_EQ(g.engine.app.loadGameRequest, 0);

  g.call(0, {kSaveWriteGlobal, 2, 0, 500, support::VB0});
  orvel::SaveMain m = g.file("save2.dat");
  EXPECT_EQ(m.scene, 4);
  EXPECT_EQ(m.globals[0], 12);
  EXPECT_EQ(m.globals[7], 70);
  EXPECT_EQ(m.records.size(), 4u);
  // Rewritten files keep no chunks.
  EXPECT_EQ(plat::ReadFileBytes(g.dir.file("save2.dat"))->size(), 428u + 4 * 1032 + 20);
}

TEST(SaveCommands, LoadAndStoreSingleRecords) {
  SaveGame g;
  g.call(0, {kSaveLoadEvent, 2, 0, 1, 2});  // record 2 of the file into event 1
  EXPECT_EQ(g.var(0, support::VRetVal), 4);
  EXPECT_EQ(g.at(1).get(orvel::fld::cInitX), 222);
  g.call(0, {kSaveLoadEvent, 2, 0, 1, 9});  // no record 9
  EXPECT_EQ(g.var(0, support::VRetVal), 0);
  g.call(0, {kSaveLoadEvent, 2, 0, 4, 0});  // event 4 is the spare: not of the table
  EXPECT_EQ(g.var(0, support::VRetVal), 0);

  g.at(3).set(orvel::fld::cInitX, 333);
  g.call(0, {kSaveStoreEvent, 2, 0, 0, 3});  // event 3 into record 0
  EXPECT_EQ(g.var(0, support::VRetVal), 1);
  EXPECT_EQ(g.file("save2.dat").records[0].get(orvel::fld::cInitX), 333);
  g.call(0, {kSaveStoreEvent, 2, 0, 99, 3});  // beyond the file: rewritten unchanged
  EXPECT_EQ(g.var(0, support::VRetVal), 1);
  EXPECT_EQ(g.file("save2.dat").records.size(), 4u);
  g.call(0, {kSaveStoreEvent, 8, 0, 0, 3});  // no file
  EXPECT_EQ(g.var(0, support::VRetVal), 0);
}

TEST(SaveCommands, LoadingAParticleRecordRenewsEveryArray) {
  SaveGame g;
  orvel::Event emitter = fixture::MakeEvent(orvel::ParticleEmitterEvent);
  emitter.set(orvel::fld::particleCount, 3);
  g.at(0) = emitter;
  g.at(3) = emitter;
  orvel::AllocateParticleArrays(g.engine);
  g.engine.events.eventTable[0].set(orvel::fld::state, orvel::EventActive);
  orvel::ParticleArrayOf(g.engine, 0)->particles[0].age = 5;
  g.call(0, {kSaveStoreEvent, 2, 0, 1, 3});  // an emitter record into the file
  g.call(0, {kSaveLoadEvent, 2, 0, 2, 1});   // and back into event 2
  EXPECT_EQ(orvel::ParticleArrayOf(g.engine, 0)->particles[0].age, 0);
  ASSERT_NE(orvel::ParticleArrayOf(g.engine, 2), nullptr);
  EXPECT_EQ(orvel::ParticleArrayOf(g.engine, 2)->count, 3);
}

// A save made after a record load turned a sprite into an emitter brings that emitter's
// particles back into a scene whose table still holds the sprite.
TEST(SaveCommands, ParticlesOfALoadedEmitterComeBackWithTheSave) {
  SaveGame g;
  orvel::Event emitter = fixture::MakeEvent(orvel::ParticleEmitterEvent);
  emitter.set(orvel::fld::particleCount, 3);
  g.at(3) = emitter;
  orvel::AllocateParticleArrays(g.engine);
  g.call(0, {kSaveStoreEvent, 2, 0, 1, 3});
  g.call(0, {kSaveLoadEvent, 2, 0, 2, 1});  // event 2, a sprite, becomes the emitter
  orvel::ParticleArrayOf(g.engine, 2)->particles[1].age = 6;
  const plat::Bytes save = orvel::BuildSaveFile(g.engine);

  SaveGame fresh;
  ASSERT_EQ(fresh.at(2).get(orvel::fld::kind), orvel::SpriteEvent);
  ASSERT_EQ(orvel::ReadSaveBytes(fresh.engine, save), 1);
  ASSERT_NE(orvel::ParticleArrayOf(fresh.engine, 2), nullptr);
  EXPECT_EQ(orvel::ParticleArrayOf(fresh.engine, 2)->particles[1].age, 6);
}

}  // namespace

namespace {

// A game of one scene whose sprite runs a list every frame, played in-process for a
// number of presents in a folder of its own; the engine stays for inspection.
struct LoopingGame {
  explicit LoopingGame(const std::vector<std::array<int32_t, 5>>& lines) : cwd(dir.path()) {
    dir.writeScene({{0, 10100, "64"}, {0, 10110, "48"}, {1, 600, "s1.evt"}});
    fixture::EventFileSpec events;
    events.events = fixture::ScriptedSprite(lines);
    dir.write("s1.evt", fixture::EventDataFile(events));
  }
  void play(int presents) {
    t.host.setFrameLimit(presents);
    EXPECT_EQ(orvel::WinMain(t.engine), 0);
  }
  int32_t global(int g) const { return t.engine.vars.globalVariables[static_cast<size_t>(g)]; }

  fixture::GameFolder dir;
  support::InFolder cwd;
  support::TestEngine t{{}, "-wm window"};
};

enum : int32_t { kG0 = 500, kG1 = 501, kG2 = 502, kI0 = 200, kI1 = 201 };

// Every frame: g1 counts the frame, then 1,000 rounds of g0 += 1, i1 := g0 and the
// commands.
std::vector<std::array<int32_t, 5>> LoopOf(const std::vector<std::array<int32_t, 5>>& commands) {
  std::vector<std::array<int32_t, 5>> l = {
      {14, kG1, 0, 100, 0}, {6, kI0, 0, 0, 0}, {14, kG0, 0, 100, 0}, {6, kI1, kG0, 0, 0}};
  l.insert(l.end(), commands.begin(), commands.end());
  const int32_t last = static_cast<int32_t>(l.size()) + 3;
  l.push_back({14, kI0, 0, 100, 0});
  l.push_back({43, kI0, 0, 100000, last});  // i0 < 1000, else the last line
  l.push_back({5, 2, 0, 0, 0});
  l.push_back({8, 0, 0, 0, 0});
  return l;
}

// A save file of scene 1 with two records and its chunks.
plat::Bytes SceneSave() {
  orvel::SaveMain m;
  m.scene = 1;
  m.header.eventCount = 2;
  m.records.resize(2);
  plat::Bytes b;
  orvel::AppendSaveMain(b, m);
  b.push_back('S');
  b.push_back('M');
  return b;
}

// A looping list of each file command costs one write per changed file and at most one
// folder read a frame, and leaves the files as one write per call would have.
TEST(FileCommandsInALoop, OneWritePerFileAndOneFolderReadPerFrame) {
  struct Case {
    const char* what;
    std::vector<std::array<int32_t, 5>> commands;
    bool writes;
  } cases[] = {
      {"SaveWriteGlobal", {{176, 1, 0, 503, kG0}}, true},
      {"SaveStoreEvent", {{183, 2, 0, 1, 0}}, true},
      {"SaveWriteGlobal, then SavePeek of it",
       {{176, 1, 0, 503, kG0}, {139, 1, 0, kG2, 503}},
       true},
      {"SavePeek of a missing slot", {{139, 9, 0, kG2, 503}}, false},
      {"SaveLoadRequest of a missing slot", {{138, 9, 0, 0, 0}}, false},
      {"SaveLoadEvent of a missing slot", {{182, 9, 0, 0, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopingGame g(LoopOf(c.commands));
    g.dir.write("save2.dat", SceneSave());
    g.play(12);
    const int32_t frames = g.global(1);
    ASSERT_GT(frames, 2);
    EXPECT_EQ(g.global(0), 1000 * frames);
    const plat::FileLayer& files = g.t.engine.fileCache.files;
    EXPECT_EQ(files.writes, c.writes ? frames : 0);
    EXPECT_LE(files.folders.folderReads, frames);
    EXPECT_FALSE(std::filesystem::exists(g.dir.file("save9.dat")));
  }
}

TEST(FileCommandsInALoop, TheFilesHoldWhatTheLastCallWrote) {
  LoopingGame g(LoopOf({{176, 1, 0, 503, kG0}, {139, 1, 0, kG2, 503}, {183, 2, 0, 1, 0}}));
  g.dir.write("save2.dat", SceneSave());
  g.play(8);
  const plat::Bytes global = *plat::ReadFileBytes(g.dir.file("save1.dat"));
  ASSERT_EQ(global.size(), 404u);
  EXPECT_EQ(plat::LoadLeI32(global.data()), -1);
  for (int k = 0; k < 100; ++k)
    EXPECT_EQ(plat::LoadLeI32(global.data() + 4 + 4 * k), k == 3 ? g.global(0) : 0) << k;
  EXPECT_EQ(g.global(2), g.global(0));  // every peek saw the write before it

  const plat::Bytes store = *plat::ReadFileBytes(g.dir.file("save2.dat"));
  ASSERT_EQ(store.size(), 428u + 2 * 1032 + 20);  // rewritten without its chunks
  const orvel::SaveMain m = *orvel::ParseSaveMain(store);
  EXPECT_EQ(m.records[1].get(orvel::fld::i(1)), g.global(0));
  EXPECT_EQ(m.records[1].get(orvel::fld::kind), orvel::SpriteEvent);
  EXPECT_EQ(m.records[0].bytes, orvel::Event{}.bytes);
}

// A save over a read-only file fails as a failed write does and leaves it as it was.
TEST(SaveCommands, AReadOnlySaveFileIsKept) {
  SaveGame g;
  const plat::Bytes before = *plat::ReadFileBytes(g.dir.file("save2.dat"));
  std::filesystem::permissions(g.dir.file("save2.dat"), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read |
                                                            std::filesystem::perms::others_read);
  g.setVar(0, support::VB0, 5);
  g.call(0, {kSaveWriteGlobal, 2, 0, 500, support::VB0});
  EXPECT_EQ(g.var(0, support::VRetVal), 0);
  g.call(0, {kSaveStoreEvent, 2, 0, 0, 3});
  EXPECT_EQ(g.var(0, support::VRetVal), 0);
  g.engine.app.saveSlot = 2;
  EXPECT_EQ(orvel::WriteSaveFile(g.engine, nullptr), 0);
  EXPECT_EQ(*plat::ReadFileBytes(g.dir.file("save2.dat")), before);
  g.call(0, {kSavePeek, 2, 0, support::VB0, 507});  // it still reads
  EXPECT_EQ(g.var(0, support::VRetVal), 4);
}

// Save names of the scene that would leave the game's folder are refused: a save to
// them fails, a load or a peek finds nothing. Subfolders work as before.
TEST(SaveCommands, SaveNamesThatLeaveTheFolderAreRefused) {
  fixture::GameFolder outer;
  outer.write("game/saves/.keep", {});
  support::ScriptEngine s(2);
  support::InFolder cwd(outer.file("game"));
  const std::string absolute = outer.file("abs.dat");
  const std::vector<std::string> names = {"..\\name.dat", "saves\\..\\..\\up.dat", absolute,
                                          "saves\\slot.dat"};
  s.engine.sceneFile.records.resize(names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    std::strcpy(s.engine.sceneFile.records[k].value.data(), names[k].c_str());
    s.engine.scene.saveSlotRecords.push_back(static_cast<int32_t>(k));
  }
  s.engine.scene.loadedScene = 1;
  outer.write("peek.dat", SceneSave());
  for (int32_t slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(names[static_cast<size_t>(slot)]);
    s.call(0, {kSaveWriteGlobal, slot, 0, 500, support::VB0});
    EXPECT_EQ(s.var(0, support::VRetVal), 0);
    s.engine.app.saveSlot = slot;
    EXPECT_EQ(orvel::WriteSaveFile(s.engine, nullptr), 0);
    EXPECT_EQ(orvel::ReadSaveFile(s.engine, nullptr), 0);
    orvel::FlushSaveFiles(s.engine);
  }
  std::strcpy(s.engine.sceneFile.records[0].value.data(), "..\\peek.dat");
  s.call(0, {kSavePeek, 0, 0, support::VB0, 500});
  EXPECT_EQ(s.var(0, support::VRetVal), 0);
  s.call(0, {kSaveLoadRequest, 0, 0, 0, 0});
  EXPECT_EQ(s.engine.app.loadGameRequest, 0);
  // Nothing appeared outside the game's folder; the subfolder's slot works.
  for (const char* name : {"name.dat", "up.dat", "abs.dat"})
    EXPECT_FALSE(std::filesystem::exists(outer.file(name))) << name;
  s.call(0, {kSaveWriteGlobal, 3, 0, 500, support::VB0});
  EXPECT_EQ(s.var(0, support::VRetVal), 1);
  orvel::FlushSaveFiles(s.engine);
  EXPECT_TRUE(std::filesystem::exists(outer.file("game/saves/slot.dat")));
}

}  // namespace
