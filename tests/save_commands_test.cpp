// The script commands that change scenes, quit, save and load, and use save files as a
// store of single globals and records.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/save_file.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "particles/particle_arrays.h"
#include "tests/support/in_folder.h"
#include "tests/support/script_engine.h"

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

}  // namespace
