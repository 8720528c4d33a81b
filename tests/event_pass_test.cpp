/*
 * Runs whole event passes and single motion functions on small scripted tables and checks what
 * they leave in the events. The pass tests observe order through two channels: a function list
 * that stamps each event it runs for with a rising count, and a draw function that appends the
 * event's index to the global variables. Comparing stamps with the draw record separates events
 * that ran from events that were drawn. The motion tests call one function for one event, frame by
 * frame, so state carries over from call to call.
 */
#include <gtest/gtest.h>

#include "events/event_pass.h"
#include "support/script_engine.h"

namespace {

using orvel::Event;
using support::Line;
using support::ScriptEngine;
namespace fld = orvel::fld;

enum : int32_t { FVarSet = 6, FVarAdd = 14 };
enum : int32_t { VState = 8, VScrCnt = 6, VLayer = 56, B0 = 100, B1 = 101, G0 = 500 };
constexpr int32_t kDrawType = 5;

// Draws by writing the event index into g10, g11, ... in order.
void RecordDraw(orvel::Engine& engine, int32_t i) {
  auto& g = engine.vars.globalVariables;
  // g[9] is the number of draws so far: at 2, the index goes to g[12] and the count becomes 3.
  // drawn() relies on the same layout.
  g[10 + g[9]++] = i;
}

// Each event of the pass runs list 0, which stamps the event's b0 with a running count.
struct PassFixture : ScriptEngine {
  PassFixture() : ScriptEngine(10) {
    // The operand 100 adds one to G0, so the second event to run is stamped 2. An event that runs
    // twice keeps only its later stamp.
    list(0, {{FVarAdd, G0, 0, 100}, {FVarSet, B0, G0}});
    engine.events.drawTypeTable[kDrawType] = RecordDraw;
  }
  Event& scripted(int32_t i) {
    Event& e = sprite(i, 0);
    e.set(fld::dDrawFn, kDrawType);
    return e;
  }
  int32_t stamp(int32_t i) { return at(i).get(fld::b(0)); }
  std::vector<int32_t> drawn() {
    auto& g = engine.vars.globalVariables;
    return std::vector<int32_t>(g.begin() + 10, g.begin() + 10 + g[9]);
  }
};

TEST(EventPass, LayerRangeFirstThenMainRangeThenMovement) {
  PassFixture s;
  for (int i = 1; i <= 6; ++i) s.scripted(i);
  s.engine.events.layerEventFirst = 5;
  s.engine.events.layerEventCount = 10;  // clamped to the table
  s.engine.events.mainEventCount = 6;    // events 0 to 5
  s.at(2).set(fld::state, orvel::EventSuspended);
  s.at(3).set(fld::state, orvel::EventCarriedTable);
  s.at(4).set(fld::state, orvel::EventStopped);
  s.at(4).set(fld::b(0), 0);
  orvel::RunEventPass(s.engine);
  EXPECT_EQ(s.stamp(6), 2);  // layer walk: 5 then 6
  EXPECT_EQ(s.stamp(1), 3);
  EXPECT_EQ(s.stamp(2), 0);  // suspended and carried events are not walked
  EXPECT_EQ(s.stamp(3), 0);
  EXPECT_EQ(s.stamp(4), 4);  // a stopped event still runs its list
  EXPECT_EQ(s.stamp(5), 5);  // in both ranges: runs twice
  // Event 4 ran but is stopped, and 6 lies only in the layer range, so neither is drawn. Event 5
  // ran in both walks yet is drawn once.
  EXPECT_EQ(s.drawn(), (std::vector<int32_t>{1, 5}));
}

TEST(EventPass, DrawnOnlyWhenActiveLooseSpritesAfterTheirFrame) {
  PassFixture s;
  // List 7 stops its event; list 8 takes its event out of any layer.
  s.list(7, {{FVarSet, VState, 0, 30000}});
  s.list(8, {{FVarSet, VLayer, 0, -100}});
  s.scripted(1).set(fld::functionListEvent, 7);
  s.scripted(2).set(fld::dLayer, 3);
  s.scripted(3).set(fld::dLayer, 3);
  // Event 3 starts in layer 3 like event 2, which stays undrawn. Its list takes it out during the
  // pass, so its drawing shows that the choice is made after the list has run.
  s.at(3).set(fld::functionListEvent, 8);
  for (int i : {4, 5}) s.scripted(i).set(fld::cScrCnt, 1);  // no reset of the position
  s.at(4).set(fld::cXnpos, -0.5f);
  s.at(5).set(fld::cXnpos, 3.7f);
  s.engine.events.mainEventCount = 6;
  orvel::RunEventPass(s.engine);
  EXPECT_EQ(s.drawn(), (std::vector<int32_t>{3, 4, 5}));
  // A negative position is lowered by 0.999, here -0.5 to -1.499, so cutting off the fraction
  // gives -1 instead of 0. Positive positions stay as they are.
  EXPECT_EQ(s.at(4).get(fld::dXdwpos), -1.499f);
  EXPECT_EQ(s.at(5).get(fld::dXdwpos), 3.7f);
}

TEST(EventPass, MovementOfTheFrameSkipsParticleKinds) {
  PassFixture s;
  Event& a = s.sprite(1, 0);
  // A nonzero frame count avoids the first-frame reset, which would clear the speeds set below.
  a.set(fld::cScrCnt, 1);
  a.set(fld::cXadd, 2.0f);
  a.set(fld::cYadd, -1.0f);
  Event& emitter = s.at(2);
  emitter.set(fld::kind, orvel::ParticleEmitterEvent);
  emitter.set(fld::state, orvel::EventActive);
  emitter.set(fld::cXnpos, 9.0f);
  orvel::RunEventPass(s.engine);
  EXPECT_EQ(a.get(fld::cXlsadd), 2);
  EXPECT_EQ(a.get(fld::cYlsadd), -1);
  EXPECT_EQ(a.get(fld::cXpos), 2);
  EXPECT_EQ(emitter.get(fld::cXpos), 0);
  EXPECT_EQ(emitter.get(fld::cXlsadd), 0);
}

TEST(EventPass, LateFramesSkipDrawingAndKeepTheAlternateFlag) {
  struct Case {
    int32_t vsync;
    uint32_t elapsed;
    bool late;
  } cases[] = {{1, 18, false}, {1, 19, true}, {0, 32, false}, {0, 33, true}};
  // The first pass sets the time the second is measured from. With vsync on, 18 ms is still on
  // time and 19 is late; with it off, the limit lies between 32 and 33. A late pass keeps the
  // flag, others flip it.
  for (const Case& c : cases) {
    PassFixture s;
    orvel::AppState& a = s.engine.app;
    a.frameSkipEnabled = 1;
    a.vsyncEnabled = c.vsync;
    orvel::RunEventPass(s.engine);
    const int32_t flag = a.alternateFrame;
    s.host.sleepMs(c.elapsed);
    orvel::RunEventPass(s.engine);
    ASSERT_EQ(s.engine.events.passTime - s.engine.events.previousPassTime, c.elapsed);
    EXPECT_EQ(a.skipDrawing, c.late ? 1 : 0) << c.elapsed;
    EXPECT_EQ(a.alternateFrame, c.late ? flag : 1 - flag) << c.elapsed;
  }
  // Without frame skipping the flag flips every pass and the pass time stands still.
  PassFixture s;
  s.engine.events.passTime = 1234;
  orvel::RunEventPass(s.engine);
  EXPECT_EQ(s.engine.app.alternateFrame, 1);
  orvel::RunEventPass(s.engine);
  EXPECT_EQ(s.engine.app.alternateFrame, 0);
  EXPECT_EQ(s.engine.events.passTime, 1234u);
}

TEST(MotionTypes, ScriptedEventsCountTheirFramesAndResetOnTheFirst) {
  PassFixture s;
  s.list(7, {{FVarSet, B1, VScrCnt}});
  Event& e = s.sprite(1, 7);
  e.set(fld::cInitX, 40);
  e.set(fld::cXadd, 5.0f);  // the reset clears it
  orvel::ScriptedMotion(s.engine, 1);
  // The list copies the frame count into b1 and already sees 1 on the first call, not 0.
  EXPECT_EQ(s.var(1, B1), 1);
  EXPECT_EQ(e.get(fld::cXnpos), 40);
  orvel::ScriptedMotion(s.engine, 1);
  EXPECT_EQ(s.var(1, B1), 2);
  // Stopped: the list runs, nothing moves, the count stays.
  e.set(fld::cXadd, 1.0f);
  e.set(fld::state, orvel::EventStopped);
  e.set(fld::b(1), 0);
  orvel::ScriptedMotion(s.engine, 1);
  EXPECT_EQ(s.var(1, B1), 3);
  EXPECT_EQ(e.get(fld::cScrCnt), 3);
  EXPECT_EQ(e.get(fld::cXnpos), 40);
  // A list event of another kind: no reset, no movement, no count.
  Event& other = s.sprite(2, 1);
  // Event 2 names event 1 as its list, and that is a sprite, so even a speed of 1 must not move
  // it.
  other.set(fld::cXadd, 1.0f);
  orvel::ScriptedMotion(s.engine, 2);
  EXPECT_EQ(other.get(fld::cScrCnt), 0);
  EXPECT_EQ(other.get(fld::cXnpos), 0);
}

TEST(MotionTypes, AnimateOnceStopsWhenTheAnimationWraps) {
  ScriptEngine s;
  Event& table = s.at(3);
  table.set(fld::animationEntry(0), 3);
  table.set(fld::animationEntry(1), 7);
  Event& e = s.sprite(1, 0, orvel::AnimateOnceMotionType);
  e.set(fld::animTableEvent, 3);
  e.set(fld::initAnim, int16_t{1});
  // Animation 0 ends at frame 3, so animation 1 covers 4 to 7. Starting from 4, three calls show
  // 5, 6 and 7; the fourth wraps to 4 and stops the event in the same call.
  e.set(fld::initFrame, int16_t{4});
  e.set(fld::framesPerRow, 4);
  for (int expected : {5, 6, 7}) {
    orvel::AnimateOnceMotion(s.engine, 1);
    EXPECT_EQ(e.get(fld::cNowFrm), expected);
    EXPECT_EQ(e.get(fld::state), orvel::EventActive);
  }
  orvel::AnimateOnceMotion(s.engine, 1);
  EXPECT_EQ(e.get(fld::cNowFrm), 4);
  EXPECT_EQ(e.get(fld::state), orvel::EventStopped);
}

TEST(MotionTypes, FollowParentShowsOnOneParentFrame) {
  ScriptEngine s;
  Event& parent = s.sprite(2);
  parent.set(fld::cXnpos, 10.0f);
  parent.set(fld::cNowFrm, int16_t{3});
  Event& child = s.sprite(4, 0, orvel::FollowParentMotionType);
  child.set(fld::cParent, -2);
  child.set(fld::cInitX, 5);
  child.set(fld::parentFrame, 3);
  orvel::FollowParentMotion(s.engine, 4);
  // The parent's position 10 plus the child's own cInitX of 5.
  EXPECT_EQ(child.get(fld::cXnpos), 15);
  EXPECT_EQ(child.get(fld::state), orvel::EventActive);
  parent.set(fld::state, orvel::EventStopped);
  orvel::FollowParentMotion(s.engine, 4);
  EXPECT_EQ(child.get(fld::state), orvel::EventStopped);
  child.set(fld::cParent, 100);  // no such parent: nothing happens
  child.set(fld::cXnpos, 0.0f);
  orvel::FollowParentMotion(s.engine, 4);
  // A parent found as before would have put the child back at 15.
  EXPECT_EQ(child.get(fld::cXnpos), 0);
}

TEST(EventTable, SpareRecordAfterLoad) {
  ScriptEngine s(4);
  Event& spare = s.at(4);
  spare.set(fld::dLayer, -1);
  spare.set(fld::moveType, 3);
  spare.set(fld::dZoom, 100.0f);
  spare.set(fld::b(0), 9);
  // The spare sits at index 4, just past the four events. The reset clears chosen fields, not the
  // whole record: b0 keeps its 9.
  orvel::ResetSpareEvent(s.engine.events);
  EXPECT_EQ(spare.get(fld::dLayer), 0);
  EXPECT_EQ(spare.get(fld::moveType), 0);
  EXPECT_EQ(spare.get(fld::dZoom), 0);
  EXPECT_EQ(spare.get(fld::b(0)), 9);
}

}  // namespace
