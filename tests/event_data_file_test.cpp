// Event data files and include events: the table, header and trailer they give, and
// the refusals of broken files.
#include "data/event_data_file.h"

#include <gtest/gtest.h>

#include "data/zero_runs.h"
#include "engine/engine.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "tests/support/test_engine.h"

namespace {

using fixture::EventFileSpec;
using fixture::MakeEvent;
using fixture::MakeInclude;
using orvel::fld::cInitX;

// Gives a test its own folder and sends the engine's log there, so refusal messages can be read
// back as text. Declared before the engine in each test, it is destroyed after it.
struct Loaded {
  fixture::GameFolder dir;
  plat::HeadlessConfig config() {
    plat::HeadlessConfig c;
    c.logPath = dir.file("log");
    return c;
  }
};

// The number in cInitX tells the records apart after loading, so a test can see which record
// landed in which slot.
orvel::Event Marked(int32_t x) {
  orvel::Event e = MakeEvent(orvel::SpriteEvent);
  e.set(cInitX, x);
  return e;
}

TEST(EventDataFile, TableHeaderAndTrailer) {
  Loaded l;
  EventFileSpec layout;
  layout.events = {Marked(1), Marked(2), Marked(3)};
  layout.mainEventCount = 2;
  layout.layerEventFirst = 1;
  layout.layerEventCount = 9;  // reaches past the table: clamped
  layout.viewRect = {8, 16, 320, 200};
  layout.colorKeyMode = 2;
  layout.keyRed = 0x11;
  layout.keyGreen = 0x22;
  layout.keyBlue = 0x33;
  EXPECT_EQ(fixture::EventDataBytes({{Marked(1)}}).size(), 1076u);
  l.dir.write("s.evt", fixture::EventDataFile(layout));
  support::TestEngine t(l.config());
  orvel::LoadEventDataFile(t.engine, l.dir.file("s.evt"));
  const orvel::EventTableState& et = t.engine.events;
  EXPECT_EQ(t.engine.app.fatalError, 0);
  ASSERT_EQ(et.eventCount, 3);
  EXPECT_EQ(et.eventTable.size(), 4u);  // and the spare
  EXPECT_EQ(et.eventTable[2].get(cInitX), 3);
  EXPECT_EQ(et.mainEventCount, 2);
  EXPECT_EQ(et.layerEventFirst, 1);
  // Layer events start at 1 in a table of three, so of the nine asked for only events 1 and 2
  // remain.
  EXPECT_EQ(et.layerEventCount, 2);
  EXPECT_EQ(t.engine.scene.sceneViewRect, (plat::Rect{8, 16, 320, 200}));
  EXPECT_EQ(t.engine.scene.sceneColorKeyMode, 2);
  EXPECT_EQ(t.engine.scene.sceneColorKey, 0x332211);
  // The same key moved up one byte, with blue still highest and the colour key mode 2 in the low
  // byte.
  EXPECT_EQ(t.engine.scene.colorKeyWord, 0x33221102u);
}

TEST(EventDataFile, BrokenFilesAreRefusedWithTheOpenMessage) {
  plat::Bytes tooShort = orvel::PackZeroRuns(plat::Bytes(43, 0));
  plat::Bytes countTooLarge = fixture::EventDataBytes({{Marked(1)}});
  // The event count is the first little-endian 32-bit value of the unpacked bytes; 2 claims one
  // record more than the file holds.
  plat::StoreLe32(countTooLarge.data(), 2);
  plat::Bytes negative = fixture::EventDataBytes({{Marked(1)}});
  plat::StoreLe32(negative.data(), static_cast<uint32_t>(-1));
  for (const plat::Bytes& file : {tooShort, orvel::PackZeroRuns(countTooLarge),
                                  orvel::PackZeroRuns(negative), plat::Bytes{1, 2}}) {
    // A new folder and engine for each file keep an earlier case's message or error flag from
    // satisfying the next one's checks.
    Loaded l;
    l.dir.write("s.evt", file);
    support::TestEngine t(l.config());
    orvel::LoadEventDataFile(t.engine, l.dir.file("s.evt"));
    EXPECT_EQ(t.engine.app.fatalError, 1);
    EXPECT_NE(l.dir.readText("log").find("イベントデータファイルが開けませんでした。"),
              std::string::npos);
  }
}

// first and count pick records from an included file of two, marked 100 and 101. The range has to
// fit both that file and the slots from includeAt to the table's end.
struct IncludeCase {
  const char* name;
  int32_t first, count;
  int includeAt;  // index of the include event in a table of 3
  bool refused;
};

TEST(IncludeEvents, RangesAndRefusals) {
  // With includeAt 2, a second record would need slot 3 of a three-event table. With first 1 and
  // count 2, the last record wanted is 1 + 2 - 1 = 2, but the file ends at record 1. A first of -1
  // with count 1 ends at -1, below that limit, so the end alone does not reveal it.
  const IncludeCase cases[] = {
      {"last event, one record", 0, 1, 2, false},
      {"last event, two records", 0, 2, 2, true},
      {"first + count - 1 equals the file's count", 1, 2, 0, true},
      {"negative first", -1, 1, 0, true},
      {"nothing to copy", 0, 0, 0, false},
      {"two records at the start", 1, 1, 0, false},
  };
  for (const IncludeCase& c : cases) {
    Loaded l;
    EventFileSpec inc;
    inc.events = {Marked(100), Marked(101)};
    l.dir.write("inc.evt", fixture::EventDataFile(inc));
    EventFileSpec layout;
    layout.events = {Marked(1), Marked(2), Marked(3)};
    layout.events[static_cast<size_t>(c.includeAt)] =
        MakeInclude(c.first, c.count, l.dir.file("inc.evt"));
    l.dir.write("s.evt", fixture::EventDataFile(layout));
    support::TestEngine t(l.config());
    orvel::LoadEventDataFile(t.engine, l.dir.file("s.evt"));
    orvel::LoadIncludeEvents(t.engine);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.engine.app.fatalError, c.refused ? 1 : 0);
    const std::string log = l.dir.readText("log");
    if (c.refused) {
      // The file name first, then the include message.
      EXPECT_NE(log.find(l.dir.file("inc.evt")), std::string::npos);
      EXPECT_NE(log.find("(インクルードイベント)"), std::string::npos);
    } else if (c.count > 0) {
      // The first copied record replaces the include event itself, so a first of 1 leaves 101 in
      // that slot.
      EXPECT_EQ(t.engine.events.eventTable[static_cast<size_t>(c.includeAt)].get(cInitX),
                100 + c.first);
    }
  }
}

TEST(IncludeEvents, IncludedIncludesExpandOnlyLaterInTheTable) {
  Loaded l;
  EventFileSpec inner;
  inner.events = {Marked(7)};
  l.dir.write("inner.evt", fixture::EventDataFile(inner));
  EventFileSpec outer;  // record 0 includes inner, record 1 is itself an include
  outer.events = {Marked(5), MakeInclude(0, 1, l.dir.file("inner.evt"))};
  l.dir.write("outer.evt", fixture::EventDataFile(outer));
  EventFileSpec layout;
  // Copying two records from slot 0 puts 5 there and overwrites the 9 in slot 1 with outer's own
  // include. The walk then reaches slot 1 and expands it to 7; slot 2 is untouched.
  layout.events = {MakeInclude(0, 2, l.dir.file("outer.evt")), Marked(9), Marked(9)};
  l.dir.write("s.evt", fixture::EventDataFile(layout));
  support::TestEngine t(l.config());
  orvel::LoadEventDataFile(t.engine, l.dir.file("s.evt"));
  orvel::LoadIncludeEvents(t.engine);
  EXPECT_EQ(t.engine.app.fatalError, 0);
  EXPECT_EQ(t.engine.events.eventTable[0].get(cInitX), 5);
  EXPECT_EQ(t.engine.events.eventTable[1].get(cInitX), 7);  // expanded in the same run
  EXPECT_EQ(t.engine.events.eventTable[2].get(cInitX), 9);
}

TEST(IncludeEvents, AMissingFileStopsTheExpansion) {
  Loaded l;
  EventFileSpec layout;
  layout.events = {MakeInclude(0, 1, "missing.evt"), MakeInclude(0, 1, "missing.evt")};
  l.dir.write("s.evt", fixture::EventDataFile(layout));
  support::TestEngine t(l.config());
  orvel::LoadEventDataFile(t.engine, l.dir.file("s.evt"));
  orvel::LoadIncludeEvents(t.engine);
  EXPECT_EQ(t.engine.app.fatalError, 1);
  const std::string log = l.dir.readText("log");
  EXPECT_NE(log.find("(インクルードイベント)"), std::string::npos);
  // The second search starts one byte past the first match. Without a match npos + 1 wraps to 0
  // and this check would pass as well, so it depends on the one above.
  EXPECT_EQ(log.find("(インクルードイベント)", log.find("(インクルードイベント)") + 1),
            std::string::npos);  // one message: the second include stays unexpanded
}

}  // namespace
