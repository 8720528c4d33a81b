// Save files: their byte layout, the refusals when reading, the chunks, the atomic
// rewrite, and the carry-over between scenes.
#include "data/save_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "events/event_table.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "particles/particle_arrays.h"
#include "tests/support/test_engine.h"

namespace {

using orvel::fld::cInitX;

// An engine holding a loaded scene of the given events, as after a scene load.
struct Scene : support::TestEngine {
  // The events must be in the table before AllocateParticleArrays runs, because the tests expect
  // an array for each emitter as soon as the scene is built. The view and colour key values differ
  // from one another, so that fields written in the wrong order show up in the bytes.
  explicit Scene(std::vector<orvel::Event> events) {
    orvel::EventTableState& t = engine.events;
    orvel::AllocateEventTable(t, static_cast<int32_t>(events.size()));
    std::copy(events.begin(), events.end(), t.eventTable.begin());
    t.mainEventCount = t.eventCount;
    engine.scene.loadedScene = engine.app.currentScene = 3;
    engine.scene.sceneViewRect = {1, 2, 300, 200};
    engine.scene.colorKeyWord = 0x01020301;
    orvel::AllocateParticleArrays(engine);
  }
};

// The x serves as a mark: the tests read cInitX back to tell which record arrived, or that none
// did.
orvel::Event Sprite(int32_t x) {
  orvel::Event e = fixture::MakeEvent(orvel::SpriteEvent);
  e.set(cInitX, x);
  return e;
}

TEST(SaveFile, ByteLayoutWithoutParticlesOrMaps) {
  Scene s({Sprite(11), Sprite(22)});
  s.engine.vars.globalVariables[0] = 5;
  s.engine.vars.globalVariables[99] = -7;
  const plat::Bytes b = orvel::BuildSaveFile(s.engine);
  // 428 is 4 bytes of scene number, 100 globals of 4 bytes and 24 bytes of header. Two records of
  // 1032 follow, then 20 bytes for the view's four numbers and the colour key. The last 2 are the
  // letters SM, written even without maps, so the file has 2514 bytes.
  ASSERT_EQ(b.size(), 428u + 2 * 1032 + 20 + 2);
  EXPECT_EQ(plat::LoadLeI32(b.data()), 3);
  EXPECT_EQ(plat::LoadLeI32(b.data() + 4), 5);
  EXPECT_EQ(plat::LoadLeI32(b.data() + 4 + 99 * 4), -7);
  EXPECT_EQ(plat::LoadLeI32(b.data() + 404), 2);              // eventCount
  // Record 1 starts at 428 + 1032 = 1460 and cInitX lies 4 bytes into it, so the 22 is read at
  // 1464.
  EXPECT_EQ(plat::LoadLeI32(b.data() + 428 + 1032 + 4), 22);  // second record's cInitX
  EXPECT_EQ(plat::LoadLeI32(b.data() + 428 + 2064), 1);       // view left
  EXPECT_EQ(plat::LoadLe32(b.data() + 428 + 2064 + 16), 0x01020301u);
  EXPECT_EQ(b[b.size() - 2], 'S');
  EXPECT_EQ(b[b.size() - 1], 'M');
}

TEST(SaveFile, ParticleAndMapChunks) {
  Scene s({Sprite(1), fixture::MakeEmitter(2, 3)});
  orvel::ParticleArray* a = orvel::ParticleArrayOf(s.engine, 1);
  ASSERT_NE(a, nullptr);
  a->particles[1].age = 9;
  a->particles[1].x = 4.5f;
  orvel::MapRecord map;
  map.width = 2;
  map.height = 1;
  map.cells = {7, 8};
  map.tilesetImage = 1;
  s.engine.scene.maps.push_back(map);
  const plat::Bytes b = orvel::BuildSaveFile(s.engine);
  // The chunks start at 428 + 2064 + 20 = 2512. The particle chunk has two letters, two 4-byte
  // numbers and 40 bytes for each of the two particles, the age first; particle 1 is therefore at
  // 2512 + 10 + 40 = 2562.
  const size_t chunks = 428 + 2 * 1032 + 20;
  EXPECT_EQ(b[chunks], 'S');
  EXPECT_EQ(b[chunks + 1], 'P');
  EXPECT_EQ(plat::LoadLeI32(b.data() + chunks + 2), 1);
  EXPECT_EQ(plat::LoadLeI32(b.data() + chunks + 6), 2);
  EXPECT_EQ(plat::LoadLeI32(b.data() + chunks + 10 + 40), 9);
  // The map chunk starts at 2512 + 90 = 2602. After its letters come 32 bytes that begin with the
  // width, then one byte per cell, so two cells end the file at 2602 + 36 = 2638.
  const size_t m = chunks + 10 + 80;
  EXPECT_EQ(b[m], 'S');
  EXPECT_EQ(b[m + 1], 'M');
  EXPECT_EQ(plat::LoadLeI32(b.data() + m + 2), 2);
  EXPECT_EQ(b[m + 2 + 32], 7);
  EXPECT_EQ(b.size(), m + 2 + 32 + 2);
}

TEST(SaveFile, RoundTripRestoresEverything) {
  fixture::GameFolder dir;
  const std::string file = dir.file("slot.dat");
  Scene first({Sprite(1), fixture::MakeEmitter(2, 3)});
  first.engine.vars.globalVariables[4] = 44;
  // Only the particle is given a position, not its trail, so the trail checked at the end has to
  // come from that position.
  orvel::ParticleArrayOf(first.engine, 1)->particles[0] = {3, 1.5f, 2.5f};
  orvel::MapRecord map;
  map.width = map.height = 1;
  map.cells = {5};
  first.engine.scene.maps = {map};
  ASSERT_EQ(orvel::WriteSaveFile(first.engine, file.c_str()), 1);

  // The second scene has the same shape but other contents: equal event count, emitter and map
  // size, since a different count is refused and chunks of another size are dropped. The zeros in
  // the sprite and the cell make the restored values visible.
  Scene second({Sprite(0), fixture::MakeEmitter(2, 3)});
  map.cells = {0};
  second.engine.scene.maps = {map};
  ASSERT_EQ(orvel::ReadSaveFile(second.engine, file.c_str()), 1);
  EXPECT_EQ(second.engine.app.currentScene, 3);
  EXPECT_EQ(second.engine.vars.globalVariables[4], 44);
  EXPECT_EQ(second.engine.events.eventTable[0].get(cInitX), 1);
  EXPECT_EQ(second.engine.scene.maps[0].cells[0], 5);
  orvel::ParticleArray* a = orvel::ParticleArrayOf(second.engine, 1);
  EXPECT_EQ(a->particles[0].age, 3);
  EXPECT_EQ(a->trail(0)[2].x, 1.5f);  // every trail point at the particle's position
  EXPECT_EQ(a->trail(0)[3].x, 0.0f);  // the extra point is not written
}

TEST(SaveFile, ChunksThatDoNotMatchAreDropped) {
  Scene first({fixture::MakeEmitter(2, 1)});
  orvel::ParticleArrayOf(first.engine, 0)->particles[0].age = 5;
  orvel::MapRecord map;
  map.width = 2;
  map.height = 1;
  map.cells = {1, 1};
  first.engine.scene.maps = {map};
  plat::Bytes b = orvel::BuildSaveFile(first.engine);
  // The record read says 3 particles, its chunk holds 2.
  plat::StoreLe32(b.data() + 428 + orvel::fld::particleCount.offset, 3);

  // This table's own emitter has 2 particles, just as the chunk does. A reader that matched the
  // chunk against the old table would therefore accept it and bring the age 5 back.
  Scene second({fixture::MakeEmitter(2, 1)});
  map.width = 1;
  map.cells = {9};
  second.engine.scene.maps = {map};  // the map's size changed
  // A dropped chunk is no refusal: the read still returns 1 and the records count, which is why
  // the array has 3 particles, all new.
  ASSERT_EQ(orvel::ReadSaveBytes(second.engine, b), 1);
  ASSERT_EQ(orvel::ParticleArrayOf(second.engine, 0)->count, 3);
  EXPECT_EQ(orvel::ParticleArrayOf(second.engine, 0)->particles[0].age, 0);
  EXPECT_EQ(second.engine.scene.maps[0].cells[0], 9);
}

// The chunks are matched against the records the file brings, so an emitter whose
// count or kind the table had changed (a record load, say) gets its particles back.
TEST(SaveFile, ChunksMatchTheRecordsRead) {
  Scene first({fixture::MakeEmitter(2, 1), fixture::MakeEmitter(1, 0)});
  orvel::ParticleArrayOf(first.engine, 0)->particles[1].age = 5;
  orvel::ParticleArrayOf(first.engine, 1)->particles[0].age = 7;
  const plat::Bytes b = orvel::BuildSaveFile(first.engine);

  // Both events differ from the file: event 0 has 3 particles instead of 2, and event 1 is a
  // sprite instead of an emitter. The arrays therefore have to be renewed after the records are
  // read and before the chunks are applied. The ages 5 and 7 differ so that chunks given to the
  // wrong event are noticed.
  Scene second({fixture::MakeEmitter(3, 1), Sprite(4)});
  ASSERT_EQ(orvel::ReadSaveBytes(second.engine, b), 1);
  ASSERT_EQ(orvel::ParticleArrayOf(second.engine, 0)->count, 2);
  EXPECT_EQ(orvel::ParticleArrayOf(second.engine, 0)->particles[1].age, 5);
  ASSERT_NE(orvel::ParticleArrayOf(second.engine, 1), nullptr);
  EXPECT_EQ(orvel::ParticleArrayOf(second.engine, 1)->particles[0].age, 7);
}

TEST(SaveFile, ReadingRefusesFilesThatDoNotFit) {
  fixture::GameFolder dir;
  const std::string file = dir.file("slot.dat");
  Scene first({Sprite(1), Sprite(2)});
  ASSERT_EQ(orvel::WriteSaveFile(first.engine, file.c_str()), 1);
  const plat::Bytes whole = *plat::ReadFileBytes(file);

  Scene fewer({Sprite(0)});  // another event count
  EXPECT_EQ(orvel::ReadSaveFile(fewer.engine, file.c_str()), 0);
  // A refused read must leave the running scene's table as it was.
  EXPECT_EQ(fewer.engine.events.eventTable[0].get(cInitX), 0);

  // The whole file has 2514 bytes. The cuts end inside the scene number, one byte short of the
  // first record, and at 2493, one byte into the 20 that follow the records.
  for (size_t cut : {size_t{3}, size_t{427}, whole.size() - 21}) {
    dir.write("cut.dat", plat::Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)));
    // The event count fits the file here, so the refusal can only come from the length.
    Scene s({Sprite(0), Sprite(0)});
    EXPECT_EQ(orvel::ReadSaveFile(s.engine, dir.file("cut.dat").c_str()), 0) << cut;
  }
  EXPECT_EQ(orvel::ReadSaveFile(fewer.engine, dir.file("none.dat").c_str()), 0);
}

// The new contents go to a file beside the old one first, so a failure there must return 0 before
// the old file is touched.
TEST(SaveFile, AFailedWriteKeepsTheOldFile) {
  fixture::GameFolder dir;
  const std::string file = dir.file("slot.dat");
  dir.writeText("slot.dat", "old");
  std::filesystem::create_directory(file + ".tmp");  // the temporary cannot be made
  Scene s({Sprite(1)});
  EXPECT_EQ(orvel::WriteSaveFile(s.engine, file.c_str()), 0);
  EXPECT_EQ(dir.readText("slot.dat"), "old");
}

TEST(SaveFileName, SlotsAndTheScenesNames) {
  support::TestEngine t;
  t.engine.sceneFile.records.resize(2);
  std::strcpy(t.engine.sceneFile.records[1].value.data(), "second.sav");
  std::strcpy(t.engine.sceneFile.records[0].value.data(), "first.sav");
  // A slot is an index into this list, whose entry in turn picks the scene file record holding the
  // name. Slots 3 and -1 are outside the two entries and get the numbered default name; a name
  // passed in wins over both.
  t.engine.scene.saveSlotRecords = {0, 1};
  EXPECT_EQ(orvel::SaveFileName(t.engine, nullptr, 1), "second.sav");
  EXPECT_EQ(orvel::SaveFileName(t.engine, nullptr, 3), "save3.dat");
  EXPECT_EQ(orvel::SaveFileName(t.engine, nullptr, -1), "save-1.dat");
  EXPECT_EQ(orvel::SaveFileName(t.engine, "given.bin", 0), "given.bin");
}

TEST(CarryOver, BanksAndDataTablesByIndex) {
  // Only an event with cDataCp set hands its values on, and a data table does so by its state. The
  // third event has neither, so its 1 must not reach the new scene.
  orvel::Event carrier = Sprite(0);
  carrier.set(orvel::fld::cDataCp, 1);
  carrier.set(orvel::fld::b(3), 33);
  carrier.set(orvel::fld::l(31), 77);
  orvel::Event table = fixture::MakeEvent(orvel::DataTableEvent, orvel::EventCarriedTable);
  table.set(orvel::fld::dataValue(0), 2.5f);
  orvel::Event plain = Sprite(0);
  plain.set(orvel::fld::b(3), 1);
  Scene old({carrier, table, plain});
  // This has to run while the old table is still there, because the new scene's table replaces it
  // in the same engine.
  orvel::SaveCarryOverData(old.engine);

  orvel::Event receiver = Sprite(0);  // its own cDataCp is not tested
  orvel::Event newTable = fixture::MakeEvent(orvel::DataTableEvent, orvel::EventActive);
  orvel::Event other = Sprite(0);
  other.set(orvel::fld::b(3), 5);
  orvel::Event beyond = Sprite(0);
  orvel::EventTableState& t = old.engine.events;
  orvel::AllocateEventTable(t, 4);
  // Events are paired by index alone. Index 3 had no event in the old scene, so restoring also has
  // to cope with a table longer than what was carried.
  t.eventTable[0] = receiver;
  t.eventTable[1] = newTable;
  t.eventTable[2] = other;
  t.eventTable[3] = beyond;
  orvel::RestoreCarryOverData(old.engine);
  EXPECT_EQ(t.eventTable[0].get(orvel::fld::b(3)), 33);
  EXPECT_EQ(t.eventTable[0].get(orvel::fld::l(31)), 77);
  EXPECT_EQ(t.eventTable[1].get(orvel::fld::dataValue(0)), 2.5f);
  // The table's values are carried but its state is not: it stays EventActive and does not turn
  // into EventCarriedTable.
  EXPECT_EQ(t.eventTable[1].get(orvel::fld::state), orvel::EventActive);
  EXPECT_EQ(t.eventTable[2].get(orvel::fld::b(3)), 5);  // nothing carried for it
}

}  // namespace
