// Activation, spawning and parent commands on a small in-memory table.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "events/event_pass.h"
#include "support/script_engine.h"

namespace {

using namespace support;  // ScriptEngine, Line
using orvel::Event;
namespace fld = orvel::fld;

// The function codes a script Line opens with; the values after the code are the line's arguments,
// a1 onwards. The engine acts on the numbers themselves, so an entry must keep its value when the
// list is reordered or extended.
enum : int32_t {
  FEventSuspend = 9,
  FEventStop = 10,
  FEventStart = 11,
  FVarAdd = 14,
  FEventFindSuspended = 24,
  FEventFindStopped = 25,
  FEventSpawn = 34,
  FEventFindNearest = 50,
  FEventSpawnAtOffset = 77,
  FEventPause = 78,
  FEventResume = 79,
  FEventStopMany = 82,
  FEventSpawnDown = 87,
  FEventSpawnAtOffsetDown = 88,
  FEventCountActive = 89,
  FEventFindNearestInLayer = 116,
  FParentFollow = 120,
  FParentGetVelocity = 121,
  FParentGetSumVelocity = 122,
  FEventSpawnFan = 123,
  FEventSpawnUnparented = 144,
  FEventSpawnChildren = 180,
  FEventSpawnChildrenDown = 181,
  FParentOrbit = 202,
  FParentFollowCentre = 231,
  FParentCopyState = 232,
  FParentFollowFrame = 236,
};
// Variable numbers as a script line names them. F0 to F5 run on from 400 to 405, and the tests
// lean on that: a line given F4 as an offset block reads x from 404 and y from 405.
enum : int32_t { RetVal = 1, EvtID = 9, B0 = 100, I0 = 200, F0 = 400, F1, F2, F3, F4, F5 };

constexpr int32_t kCaller = 1;

// Sets the position alone and leaves kind and state as they are, so an event that has to count as
// a sprite still needs sprite(). The returned reference lets a test go on setting fields.
Event& At(ScriptEngine& s, int32_t i, float x, float y) {
  Event& e = s.at(i);
  e.set(fld::cXnpos, x);
  e.set(fld::cYnpos, y);
  return e;
}

// sprite() hands back an active sprite, so the state has to be set after it.
Event& StoppedSprite(ScriptEngine& s, int32_t i) {
  Event& e = s.sprite(i);
  e.set(fld::state, orvel::EventStopped);
  return e;
}

// Collects events in rising index and of whatever kind, so an active path event appears beside the
// sprites. The caller is left out, and its own state never enters a comparison.
std::vector<int32_t> ActiveOf(ScriptEngine& s) {
  std::vector<int32_t> active;
  for (int32_t i = 0; i < s.engine.events.eventCount; ++i)
    if (i != kCaller && s.at(i).get(fld::state) == orvel::EventActive) active.push_back(i);
  return active;
}

// --- suspend, stop, start
TEST(Activation, ATransitionToTheSameStateChangesNothing) {
  // Each row pairs a command with the state it leads to, so event 4 is already there when the
  // command arrives.
  struct Case {
    const char* what;
    int32_t function, state;
  } cases[] = {{"suspend a suspended event", FEventSuspend, orvel::EventSuspended},
               {"stop a stopped event", FEventStop, orvel::EventStopped},
               {"start an active event", FEventStart, orvel::EventActive}};
  for (const Case& c : cases) {
    ScriptEngine s;
    Event& e = s.sprite(4);
    e.set(fld::state, c.state);
    // These values would give away a reset, which the last argument of the call asks for: cNowFlg
    // and cScrCnt would be cleared, and cXnpos would jump from 0 to the 50 of cInitX.
    e.set(fld::cNowFlg, 1);
    e.set(fld::cScrCnt, 9);
    e.set(fld::cInitX, 50);
    s.call(kCaller, {c.function, 4, 1});
    EXPECT_EQ(e.get(fld::cNowFlg), 1) << c.what;
    EXPECT_EQ(e.get(fld::cScrCnt), 9) << c.what;
    EXPECT_EQ(e.get(fld::cXnpos), 0) << c.what;
    EXPECT_EQ(e.get(fld::cActEvt), 0) << c.what;
  }
  // Starting the caller itself with the reset flag resets it and keeps its cActEvt.
  ScriptEngine s;
  // Target 0 stands for the caller. It is stopped first so that the start is a real transition,
  // and the 7 in cActEvt would turn into 1 if the start recorded its caller here.
  Event& self = StoppedSprite(s, kCaller);
  self.set(fld::cInitX, 50);
  self.set(fld::cActEvt, 7);
  s.call(kCaller, {FEventStart, 0, 1});
  EXPECT_EQ(self.get(fld::state), orvel::EventActive);
  EXPECT_EQ(self.get(fld::cXnpos), 50);
  EXPECT_EQ(self.get(fld::cActEvt), 7);
}

TEST(Activation, StopManyTakesActiveSpritesUpToTheCount) {
  ScriptEngine s;
  for (int32_t i : {3, 4, 6, 7}) s.sprite(i).set(fld::cScrCnt, 5);
  // An active event that is no sprite. The first call uses up its count on 3 and 4 before reaching
  // it; the second call covers the whole table and has to pass it over because of its kind.
  s.at(5).set(fld::kind, orvel::PathEvent);
  s.at(5).set(fld::state, orvel::EventActive);
  // Range 2 to 9, count 2, reset flag 1: sprites 3 and 4 stop, and the reset clears the cScrCnt of
  // 3 while 6, beyond the count, keeps its 5.
  s.call(kCaller, {FEventStopMany, 2, 9, 2, 1});
  EXPECT_EQ(ActiveOf(s), (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(s.at(3).get(fld::cScrCnt), 0);
  EXPECT_EQ(s.at(6).get(fld::cScrCnt), 5);
  s.call(kCaller, {FEventStopMany, -5, 1000, 0, 0});  // clipped; count 0 takes all
  EXPECT_EQ(ActiveOf(s), (std::vector<int32_t>{5}));
  // With the reset flag at 0 the sprite is stopped but its counter stays.
  EXPECT_EQ(s.at(7).get(fld::cScrCnt), 5);
}

// --- pause and resume
TEST(Activation, PauseAndResumeSwapMotionTypesAndEmitterKinds) {
  ScriptEngine s;
  // Pausing maps each motion type to a frozen partner, entry by entry: 0 to 11, 1 to 4, 3 to 5, 6
  // to 7, 8 to 9. Types 2 and 10 have no partner and keep their number. The seven types sit on
  // events 2 to 8.
  const int32_t types[] = {0, 1, 2, 3, 6, 8, 10};
  const int32_t paused[] = {11, 4, 2, 5, 7, 9, 10};
  for (int32_t k = 0; k < 7; ++k) s.sprite(2 + k, 0, types[k]);
  s.sprite(kCaller, 0, 1);
  s.at(9).set(fld::kind, orvel::ParticleEmitterEvent);
  s.at(9).set(fld::state, orvel::EventActive);
  // Pausing leaves this one as it is, but resuming turns it into an emitter: the kind is the only
  // record of a pause, so a display that was authored as one cannot be told from a paused emitter.
  s.at(10).set(fld::kind, orvel::ParticleDisplayEvent);  // authored as a display
  s.at(10).set(fld::state, orvel::EventStopped);
  s.sprite(11, 0, 1).set(fld::state, orvel::EventSuspended);
  // A layer event that is no sprite, to show that the swap of motion types reaches beyond sprites:
  // its 8 becomes 9.
  s.at(12).set(fld::kind, orvel::ZoomLayerEvent);
  s.at(12).set(fld::state, orvel::EventActive);
  s.at(12).set(fld::moveType, 8);

  s.call(kCaller, {FEventPause, 0});
  for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(s.at(2 + k).get(fld::moveType), paused[k]) << k;
  EXPECT_EQ(s.at(kCaller).get(fld::moveType), 1);  // target 0 spares the caller
  EXPECT_EQ(s.at(9).get(fld::kind), orvel::ParticleDisplayEvent);
  EXPECT_EQ(s.at(10).get(fld::kind), orvel::ParticleDisplayEvent);
  EXPECT_EQ(s.at(11).get(fld::moveType), 1);  // below the stopped state
  EXPECT_EQ(s.at(12).get(fld::moveType), 9);

  // Resuming applies the same pairs backwards, so each of the seven types returns to its first
  // value.
  s.call(kCaller, {FEventResume, 0});
  for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(s.at(2 + k).get(fld::moveType), types[k]) << k;
  EXPECT_EQ(s.at(9).get(fld::kind), orvel::ParticleEmitterEvent);
  EXPECT_EQ(s.at(10).get(fld::kind), orvel::ParticleEmitterEvent);

  // A nonzero target names one event, the caller included; a2 overrides a1.
  s.call(kCaller, {FEventPause, kCaller});
  EXPECT_EQ(s.at(kCaller).get(fld::moveType), 4);
  // Variable I0 holds 3, so the line below pauses event 3, whose type goes from 1 to 4, and not
  // event 5 named by a1, whose type stays 3.
  s.setVar(kCaller, I0, 3);
  s.call(kCaller, {FEventPause, 5, I0});
  EXPECT_EQ(s.at(3).get(fld::moveType), 4);
  EXPECT_EQ(s.at(5).get(fld::moveType), 3);
  s.call(kCaller, {FEventPause, 500});  // outside the table: nothing
}

TEST(Activation, PauseFreezesMovingSpritesUntilResumed) {
  ScriptEngine s(10);
  // Each run of this one-line list adds 1 to B0, so B0 counts how often an event has run its list.
  s.list(0, {{FVarAdd, B0, 0, 100}});
  s.sprite(kCaller, 0, orvel::RunFunctionListType).set(fld::dLayer, 0);
  // The path for event 3, which has motion type 0 and is tied to this event through cPthEvt
  // further down.
  s.at(2).set(fld::kind, orvel::PathEvent);
  s.at(2).set(fld::pathDefaultSpeed, 1.0f);
  s.at(2).set(fld::pathX(0), int16_t{100});
  s.at(2).set(fld::pathCommand(0), int16_t{1});
  s.at(7).set(fld::kind, orvel::DataTableEvent);  // animation 0: frames 0 to 100
  s.at(7).set(fld::animationEntry(0), 100);
  // One event for each motion type that has a paused partner; types 2 and 10 are absent because a
  // pause does not change them. Index 7 is skipped since it holds the animation table.
  for (auto [i, type] : {std::pair{3, 0}, {4, 1}, {5, 3}, {6, 6}, {8, 8}}) {
    Event& e = s.sprite(i, 0, type);
    e.set(fld::dLayer, 0);  // not drawn
    e.set(fld::cXadd, 1.0f);
    e.set(fld::framesPerRow, 1);
    // Types 6 and 8 step an animation and need the table of event 7 to find their frames.
    if (type >= 6) e.set(fld::animTableEvent, 7);
  }
  s.at(3).set(fld::cPthEvt, 2);
  // One pass before the first snapshot, so that the events are compared from a state already in
  // motion.
  orvel::RunEventPass(s.engine);
  // What moves: the position, the list's count, the animation frame.
  const auto snapshot = [&] {
    std::vector<double> v;
    // Three values for each event, in this order; the loop at the end of the test steps through
    // the vector by three and depends on it.
    for (int32_t i : {3, 4, 5, 6, 8})
      v.insert(v.end(), {s.at(i).get(fld::cXnpos), s.var(i, B0), s.var(i, 22)});
    return v;
  };
  const std::vector<double> before = snapshot();
  s.call(kCaller, {FEventPause, 0});
  orvel::RunEventPass(s.engine);
  orvel::RunEventPass(s.engine);
  EXPECT_EQ(snapshot(), before);
  // One pass before the pause and two during it: target 0 leaves the caller unpaused, so its list
  // has run three times.
  EXPECT_EQ(s.var(kCaller, B0), 3);  // the caller goes on
  s.call(kCaller, {FEventResume, 0});
  orvel::RunEventPass(s.engine);
  const std::vector<double> after = snapshot();
  // The motion types move different things, so a change in one of an event's three values is
  // enough. The number in the message is a place in the snapshot's list, not a table index: 4
  // stands for event 8.
  for (size_t k = 0; k < before.size(); k += 3) {
    EXPECT_TRUE(after[k] != before[k] || after[k + 1] != before[k + 1] ||
                after[k + 2] != before[k + 2])
        << "event at " << k / 3;
  }
}

// --- finding and counting
struct Answer {
  const char* what;
  Line line;
  // What cRetVal must hold after the line; for the searches this is the index found, or 0 when
  // there is none.
  int32_t retVal;
};
// Each line called by the caller leaves its answer in cRetVal, whatever it held before.
void ExpectAnswers(ScriptEngine& s, const std::vector<Answer>& answers) {
  for (const Answer& a : answers) {
    // No expected answer is 9, so a line that leaves cRetVal untouched fails, even where the
    // answer is 0.
    s.setVar(kCaller, RetVal, 9);
    s.call(kCaller, a.line);
    EXPECT_EQ(s.var(kCaller, RetVal), a.retVal) << a.what;
  }
}

// Sprites 2 and 6 are suspended, 4 is stopped, 5 and 7 are active, and 3 is a suspended path
// event. A search for suspended sprites from 3 therefore goes past 3 and answers 6. The last row
// ends at INT32_MAX, which has to be clipped to the table and finds only 7.
TEST(Activation, FindAndCountSpritesOfARange) {
  ScriptEngine s;
  s.sprite(2).set(fld::state, orvel::EventSuspended);
  s.at(3).set(fld::kind, orvel::PathEvent);
  s.at(3).set(fld::state, orvel::EventSuspended);
  StoppedSprite(s, 4);
  s.sprite(5);
  s.sprite(6).set(fld::state, orvel::EventSuspended);
  s.sprite(7);
  ExpectAnswers(s, {
                       {"first suspended", {FEventFindSuspended, 0, 15}, 2},
                       {"suspended from 3", {FEventFindSuspended, 3, 15}, 6},
                       {"none in range", {FEventFindSuspended, 3, 5}, 0},
                       {"first stopped, clipped range", {FEventFindStopped, -10, 100}, 4},
                       {"empty range", {FEventFindStopped, 5, 4}, 0},
                       {"count active", {FEventCountActive, 0, 15, F0}, 2},
                       {"count past the table", {FEventCountActive, 6, INT32_MAX}, 1},
                   });
  // The first count also went to the variable named by its third argument. The later count of 1
  // named none, so F0 still holds 2.
  EXPECT_EQ(s.var(kCaller, F0), 2);
}

// The caller stands at (0, 0). Sprites 3 and 4 are both 5 away, and 0 is 100 away. Event 5 is
// nearer but stopped, and event 6 is at distance 0 but a path event, so neither may be chosen.
TEST(Activation, NearestSearchTiesAndSkips) {
  ScriptEngine s;
  s.sprite(0);
  At(s, 0, 100, 0);
  s.sprite(kCaller);
  s.sprite(3).set(fld::dLayer, 2);
  At(s, 3, 3, 4);
  s.sprite(4).set(fld::dLayer, 1);
  At(s, 4, -4, 3);  // as near as 3
  StoppedSprite(s, 5);
  At(s, 5, 1, 1);
  s.at(6).set(fld::kind, orvel::PathEvent);
  s.at(6).set(fld::state, orvel::EventActive);
  // The centre lies at -29 + 30 = 1, a distance of 1, which beats the 5 of sprites 3 and 4.
  // Measured by position it would be 29 away and lose.
  s.sprite(7).set(fld::centreOffsetX, 30);  // the centre counts, not the position
  At(s, 7, -29, 0);
  // In the row that names I0 this 2 replaces the layer 1 given before it, so the answer is sprite
  // 3 of layer 2 and not sprite 4.
  s.setVar(kCaller, I0, 2);
  ExpectAnswers(s, {
                       {"lowest index of equals", {FEventFindNearest, 2, 6}, 3},
                       {"the caller itself at distance 0", {FEventFindNearest, 0, 15}, kCaller},
                       {"skipping the caller by cEvtID", {FEventFindNearest, 0, 6, EvtID}, 3},
                       {"centre offset", {FEventFindNearest, 2, 15, EvtID}, 7},
                       {"no candidate", {FEventFindNearest, 5, 6}, 0},
                       {"in layer 1", {FEventFindNearestInLayer, 0, 15, 1}, 4},
                       {"layer from a variable", {FEventFindNearestInLayer, 0, 15, 1, I0}, 3},
                       {"no sprite in the layer", {FEventFindNearestInLayer, 0, 15, 5}, 0},
                   });
}

// --- spawning
TEST(Spawning, ModesPlaceAtTheCallerAndCarryItsVelocity) {
  struct Case {
    const char* what;
    int32_t function, mode;
    // The whole-number start position expected after the spawn. It is the new position cut towards
    // zero, while the position keeps its fraction: -10.75 gives -10, not -11, and 22.5 gives 22.
    int32_t initX, initY, initZ;
    float x, y, z, vx, vy, vz;
    int32_t nowFlg;
  } cases[] = {
      {"1 at the caller", FEventSpawn, 1, -10, 20, 3, -10.75f, 20.5f, 3.5f, 0, 0, 0, 0},
      {"2 with velocity", FEventSpawn, 2, -10, 20, 3, -10.75f, 20.5f, 3.5f, 1, 2, 3, 0},
      {"3 centre on centre", FEventSpawn, 3, -4, 22, 3, -4.75f, 22.5f, 3.5f, 0, 0, 0, 0},
      {"4 centred with velocity", FEventSpawnDown, 4, -4, 22, 3, -4.75f, 22.5f, 3.5f, 1, 2, 3, 0},
      {"5 where it stands", FEventSpawn, 5, 100, 200, 7, 50, 60, 70, 9, 9, 9, 1},
      {"unparented 2 keeps its depth", FEventSpawnUnparented, 2, -10, 20, 7, -10.75f, 20.5f, 7, 1,
       2, 0, 0},
      {"unparented 3", FEventSpawnUnparented, 3, -4, 22, 7, -4.75f, 22.5f, 7, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The caller stands at (-10.75, 20.5, 3.5) with its centre offset by (8, 6), the spawned
    // sprite's by (2, 4). Centring one on the other gives x = -10.75 + 8 - 2 = -4.75 and y = 20.5
    // + 6 - 4 = 22.5.
    ScriptEngine s;
    Event& self = At(s, kCaller, -10.75f, 20.5f);
    self.set(fld::cZnpos, 3.5f);
    self.set(fld::cXadd, 1.0f);
    self.set(fld::cYadd, 2.0f);
    self.set(fld::cZadd, 3.0f);
    self.set(fld::centreOffsetX, 8);
    self.set(fld::centreOffsetY, 6);
    Event& e = StoppedSprite(s, 5);
    e.set(fld::cInitX, 100);
    e.set(fld::cInitY, 200);
    // The unparented spawn takes its depth from here: z becomes 7, neither the caller's 3.5 nor
    // the 70 the sprite stood at.
    e.set(fld::initZ, 7);
    At(s, 5, 50, 60).set(fld::cZnpos, 70.0f);
    // Velocities of 9 tell three outcomes apart: cleared gives 0, taken from the caller gives 1,
    // 2, 3, and left alone, as in mode 5, stays 9.
    for (orvel::F32Field f : {fld::cXadd, fld::cYadd, fld::cZadd}) e.set(f, 9.0f);
    e.set(fld::centreOffsetX, 2);
    e.set(fld::centreOffsetY, 4);
    e.set(fld::cNowFlg, 1);
    // Range 2 to 8 and count 0, which sets no limit; sprite 5 is the one stopped sprite there. The
    // mode comes last.
    s.call(kCaller, {c.function, 2, 8, 0, c.mode});
    EXPECT_EQ(e.get(fld::state), orvel::EventActive) << c.what;
    EXPECT_EQ(e.get(fld::cActEvt), kCaller) << c.what;
    EXPECT_EQ(e.get(fld::cInitX), c.initX) << c.what;
    EXPECT_EQ(e.get(fld::cInitY), c.initY) << c.what;
    EXPECT_EQ(e.get(fld::initZ), c.initZ) << c.what;
    EXPECT_EQ(e.get(fld::cXnpos), c.x) << c.what;
    EXPECT_EQ(e.get(fld::cYnpos), c.y) << c.what;
    EXPECT_EQ(e.get(fld::cZnpos), c.z) << c.what;
    // Mode 5 places nothing, so the previous position is not made equal to the current one and is
    // left out of the check.
    if (c.mode != 5) {  // the first frame shows no movement
      EXPECT_EQ(e.get(fld::cXpos), c.x) << c.what;
      EXPECT_EQ(e.get(fld::cYpos), c.y) << c.what;
      EXPECT_EQ(e.get(fld::cZpos), c.z) << c.what;
    }
    EXPECT_EQ(e.get(fld::cXadd), c.vx) << c.what;
    EXPECT_EQ(e.get(fld::cYadd), c.vy) << c.what;
    EXPECT_EQ(e.get(fld::cZadd), c.vz) << c.what;
    EXPECT_EQ(e.get(fld::cNowFlg), c.nowFlg) << c.what;  // 0: reset
  }
}

TEST(Spawning, CountsScanOrderAndCandidates) {
  struct Case {
    const char* what;
    Line line;
    std::vector<int32_t> active;
  } cases[] = {
      {"two from first up", {FEventSpawn, 2, 9, 2, 5}, {3, 4, 8}},
      {"two from last down", {FEventSpawnDown, 2, 9, 2, 5}, {6, 7, 8}},
      {"count 0 takes all, clipped", {FEventSpawn, -5, 1000, 0, 1}, {3, 4, 6, 7, 8}},
      {"negative count takes all", {FEventSpawnAtOffsetDown, 0, 15, -1, F0}, {3, 4, 6, 7, 8}},
      {"unparented skips children", {FEventSpawnUnparented, 0, 15, 0, 1}, {3, 6, 8}},
      {"children down", {FEventSpawnChildrenDown, 0, 15, 1}, {7, 8}},
      {"empty range", {FEventSpawn, 9, 2, 0, 1}, {8}},
  };
  for (const Case& c : cases) {
    ScriptEngine s;
    // Four stopped sprites are the candidates. Sprite 8 is active from the start and so appears in
    // every expected list, even for the empty range.
    for (int32_t i : {3, 4, 6, 7}) StoppedSprite(s, i);
    // Sprites 4 and 7 have a nonzero cParent, which marks them as children; the unparented spawn
    // leaves them stopped and takes 3 and 6.
    s.at(4).set(fld::cParent, 1);
    s.at(7).set(fld::cParent, -2);
    // Stopped like the candidates but no sprite, so no spawn may start it.
    s.at(5).set(fld::kind, orvel::PathEvent);
    s.at(5).set(fld::state, orvel::EventStopped);
    s.sprite(8);
    s.call(kCaller, c.line);
    EXPECT_EQ(ActiveOf(s), c.active) << c.what;
  }
}

TEST(Spawning, AtAnOffsetFromVariables) {
  ScriptEngine s;
  Event& self = At(s, kCaller, 10, 20);
  self.set(fld::cZnpos, 3.5f);
  s.setVar(kCaller, F4, 2.5f);
  s.setVar(kCaller, F5, -1.5f);
  Event& e = StoppedSprite(s, 5);
  e.set(fld::cXadd, 4.0f);
  // F4 opens a block of two: x is 10 + 2.5 = 12.5 and y is 20 - 1.5 = 18.5, cut to 12 and 18 for
  // the start position. The sprite's old velocity of 4 is cleared.
  s.call(kCaller, {FEventSpawnAtOffset, 0, 15, 1, F4});
  EXPECT_EQ(e.get(fld::cInitX), 12);
  EXPECT_EQ(e.get(fld::cInitY), 18);
  EXPECT_EQ(e.get(fld::initZ), 3);
  EXPECT_EQ(e.get(fld::cXnpos), 12.5f);
  EXPECT_EQ(e.get(fld::cYpos), 18.5f);
  EXPECT_EQ(e.get(fld::cZnpos), 3.5f);
  EXPECT_EQ(e.get(fld::cXadd), 0);
  // A block at variable 0: x reads 0, y the caller's cRetVal.
  Event& f = StoppedSprite(s, 6);
  s.setVar(kCaller, RetVal, 7);
  // Sprite 5 is active by now, so the same range with count 1 reaches sprite 6. The y offset comes
  // from variable 1: 20 + 7 = 27.
  s.call(kCaller, {FEventSpawnAtOffset, 0, 15, 1, 0});
  EXPECT_EQ(f.get(fld::cXnpos), 10);
  EXPECT_EQ(f.get(fld::cYnpos), 27);
}

TEST(Spawning, FanSpreadsItsShotsByTheStep) {
  struct Case {
    const char* what;
    float count, direction, step;
    // One angle for each shot expected to fire, in 256 steps to the turn. The start direction
    // grows by the step and wraps: 250 + 16 = 266 becomes 10.
    std::vector<int32_t> angles;
  } cases[] = {
      {"three shots", 3, 0, 16, {0, 16, 32}},
      {"count 0 fires one", 0, 40, 16, {40}},
      {"directions wrap", 3, 250, 16, {250, 10, 26}},
      {"more than there are", 9, 0, -64, {0, 192, 128, 64, 0}},
  };
  for (const Case& c : cases) {
    ScriptEngine s;
    At(s, kCaller, 10, 20);
    // The fan reads four variables in a row from F0: count, direction, speed and step. Their order
    // here is the order the command expects.
    for (auto [n, v] : {std::pair{F0, c.count}, {F1, c.direction}, {F2, 2.0f}, {F3, c.step}})
      s.setVar(kCaller, n, v);
    s.setVar(kCaller, F4, 1);
    // Five stopped sprites, so a count of 9 fires five shots and a smaller count leaves the rest
    // stopped, which the loop below checks for each.
    for (int32_t i = 3; i <= 7; ++i) StoppedSprite(s, i);
    s.call(kCaller, {FEventSpawnFan, 2, 7, F0, F4});
    for (size_t k = 0; k < 5; ++k) {
      const Event& e = s.at(3 + static_cast<int32_t>(k));
      if (k >= c.angles.size()) {
        EXPECT_EQ(e.get(fld::state), orvel::EventStopped) << c.what;
        continue;
      }
      // Angle 0 points up and y grows downwards, hence the minus before the cosine. At angle 64
      // the sine is 1 and a speed of 2 moves the shot right by 2.
      const double a = c.angles[k] * 2 * std::numbers::pi / 256;
      EXPECT_EQ(e.get(fld::state), orvel::EventActive) << c.what;
      EXPECT_EQ(e.get(fld::cMAngle), c.angles[k]) << c.what << " " << k;
      EXPECT_EQ(e.get(fld::cMSpeed), 2) << c.what;
      EXPECT_NEAR(e.get(fld::cXadd), 2 * std::sin(a), 1e-6) << c.what << " " << k;
      EXPECT_NEAR(e.get(fld::cYadd), -2 * std::cos(a), 1e-6) << c.what << " " << k;
      EXPECT_EQ(e.get(fld::cXnpos), 11) << c.what;
      EXPECT_EQ(e.get(fld::cYnpos), 20) << c.what;  // the offset's y is variable f5, 0
    }
  }
}

TEST(Spawning, ChildrenKnowTheirParentAndStayWhereTheyWereAuthored) {
  ScriptEngine s;
  At(s, 5, 80, 80);
  for (int32_t i : {2, 7}) {
    Event& e = StoppedSprite(s, i);
    e.set(fld::cInitX, 30);
    At(s, i, 1, 1);
  }
  s.call(5, {FEventSpawnChildren, 0, 15, 0});
  // cParent is the distance from the child to its parent, not an index: 5 - 2 = 3 for sprite 2 and
  // 5 - 7 = -2 for sprite 7.
  EXPECT_EQ(s.at(2).get(fld::cParent), 3);
  EXPECT_EQ(s.at(7).get(fld::cParent), -2);
  // Children start from their own cInitX of 30; the parent's position of 80 is not used.
  EXPECT_EQ(s.at(7).get(fld::cXnpos), 30);
  EXPECT_EQ(s.at(7).get(fld::cActEvt), 5);
  EXPECT_EQ(s.at(7).get(fld::state), orvel::EventActive);
}

TEST(Spawning, AStoppedCallerInItsOwnRangeSpawnsItselfAndItsListGoesOn) {
  ScriptEngine s;
  // The second line of each list adds 1 to B0, which proves that the list went on after the event
  // had spawned itself.
  s.list(2, {{FEventSpawn, 3, 3, 0, 1}, {FVarAdd, B0, 0, 100}});
  s.list(4, {{FEventSpawnChildren, 3, 3, 0}, {FVarAdd, B0, 0, 100}});
  Event& self = StoppedSprite(s, 3);
  At(s, 3, 10.5f, 4);
  self.set(fld::cScrCnt, 6);
  s.run(3, 2);
  EXPECT_EQ(self.get(fld::state), orvel::EventActive);
  EXPECT_EQ(self.get(fld::cInitX), 10);
  EXPECT_EQ(self.get(fld::cXnpos), 10.5f);
  // The spawn resets the 6 in the middle of the run and the run then counts one, so 1 remains.
  // Without the reset the old count would show through.
  EXPECT_EQ(self.get(fld::cScrCnt), 1);
  EXPECT_EQ(self.get(fld::cActEvt), 3);
  EXPECT_EQ(s.var(3, B0), 1);
  // Stopped again, it takes itself as its own child.
  self.set(fld::state, orvel::EventStopped);
  self.set(fld::cParent, 4);
  s.run(3, 4);
  // The distance from an event to itself is 0, so the 4 is overwritten with 0.
  EXPECT_EQ(self.get(fld::cParent), 0);
  EXPECT_EQ(s.var(3, B0), 2);
  // The program counter stands at the number of lines in a list, so the run ended normally and was
  // not cut short or begun again.
  EXPECT_EQ(self.get(fld::programCounter), orvel::fld::kFunctionLines);
}

// --- parents
struct Family : ScriptEngine {
  static constexpr int32_t kChild = 5, kParent = 3;
  // Parent and child get different values in each field the commands combine, so a mix-up changes
  // the result. The child's cParent is 3 - 5 = -2, and its parentFrame matches the parent's
  // cNowFrm of 4.
  Family() {
    sprite(kParent);
    Event& p = At(*this, kParent, 100, 50);
    p.set(fld::cXadd, 1.5f);
    p.set(fld::cYadd, -2.0f);
    p.set(fld::centreOffsetX, 10);
    p.set(fld::centreOffsetY, 10);
    p.set(fld::cNowFrm, int16_t{4});
    Event& c = sprite(kChild);
    c.set(fld::cParent, kParent - kChild);
    c.set(fld::cInitX, 7);
    c.set(fld::cInitY, 8);
    c.set(fld::centreOffsetX, 2);
    c.set(fld::centreOffsetY, 2);
    c.set(fld::cXadd, 0.5f);
    c.set(fld::cYadd, 0.5f);
    c.set(fld::parentFrame, 4);
    setVar(kChild, F0, 1);
    setVar(kChild, F1, 2);
  }
  Event& child() { return at(kChild); }
  Event& parent() { return at(kParent); }
};

TEST(Parents, FollowCopyAndReport) {
  struct Case {
    const char* what;
    Line line;
    int32_t parentState;
    // For the follow rows x is 100 + 7 + 1 = 108: parent, the child's cInitX, variable F0. Centre
    // on centre leaves cInitX out: 100 + 10 + 1 - 2 = 109. The velocity rows expect 1.5 and, with
    // the child's 0.5 added, 2.
    float x, y;
    // 1 for an active parent and 0 for a stopped one; the command does its work in both cases.
    int32_t retVal;
  } cases[] = {
      {"follow", {FParentFollow, F0, F1}, orvel::EventActive, 108, 60, 1},
      {"follow a stopped parent", {FParentFollow, F0, F1}, orvel::EventStopped, 108, 60, 0},
      {"centre on centre", {FParentFollowCentre, F0, F1}, orvel::EventActive, 109, 60, 1},
      {"velocity", {FParentGetVelocity, F2, F3}, orvel::EventActive, 1.5f, -2, 1},
      {"sum of velocities", {FParentGetSumVelocity, F2, F3}, orvel::EventStopped, 2, -1.5f, 0},
  };
  for (const Case& c : cases) {
    Family s;
    s.parent().set(fld::state, c.parentState);
    s.call(Family::kChild, c.line);
    // The velocity commands write to the variables F2 and F3 and the others move the child, so the
    // first argument tells where to look.
    const bool velocity = c.line.a1 == F2;
    EXPECT_EQ(velocity ? s.var(Family::kChild, F2) : s.child().get(fld::cXnpos), c.x) << c.what;
    EXPECT_EQ(velocity ? s.var(Family::kChild, F3) : s.child().get(fld::cYnpos), c.y) << c.what;
    EXPECT_EQ(s.var(Family::kChild, RetVal), c.retVal) << c.what;
  }
}

TEST(Parents, StateFrameAndMissingParents) {
  Family s;
  s.parent().set(fld::state, orvel::EventStopped);
  s.call(Family::kChild, {FParentCopyState});
  EXPECT_EQ(s.child().get(fld::state), orvel::EventStopped);
  s.parent().set(fld::state, orvel::EventActive);
  s.call(Family::kChild, {FParentFollowFrame});
  EXPECT_EQ(s.child().get(fld::state), orvel::EventActive);
  // The child is active only while the parent's frame equals its parentFrame: 4 started it, and 5
  // stops it.
  s.parent().set(fld::cNowFrm, int16_t{5});
  s.call(Family::kChild, {FParentFollowFrame});
  EXPECT_EQ(s.child().get(fld::state), orvel::EventStopped);
  s.child().set(fld::cParent, 0);  // no parent for the frame follower
  s.call(Family::kChild, {FParentFollowFrame});
  EXPECT_EQ(s.child().get(fld::state), orvel::EventStopped);

  // cParent 0: its own parent, so following adds the offsets every time.
  s.child().set(fld::cInitX, 0);
  s.child().set(fld::cXnpos, 0.0f);
  s.call(Family::kChild, {FParentFollow, F0, 0});
  s.call(Family::kChild, {FParentFollow, F0, 0});
  EXPECT_EQ(s.child().get(fld::cXnpos), 2);

  // A parent outside the table does nothing, even as a 32-bit sum that would wrap.
  for (int32_t parent : {1000, INT32_MAX, -6}) {
    // Added to the child's index 5, these give 1005, a sum beyond the 32-bit range, and -1, just
    // below the table.
    s.child().set(fld::cParent, parent);
    s.setVar(Family::kChild, RetVal, 9);
    for (int32_t f : {FParentFollow, FParentOrbit, FParentCopyState, FParentFollowFrame})
      s.call(Family::kChild, {f, F0, F1, 1, 1});
    EXPECT_EQ(s.var(Family::kChild, RetVal), 9) << parent;
    EXPECT_EQ(s.child().get(fld::cXnpos), 2) << parent;
    EXPECT_EQ(s.child().get(fld::state), orvel::EventStopped) << parent;
  }
}

TEST(Parents, OrbitTurnsTheOffsetClockwiseByTheParentsAngle) {
  struct Case {
    const char* what;
    // The turn is counted in the engine's own steps, so 64 of 256 and 1024 of 4096 would be the
    // same quarter. exact goes in as the last argument and chooses between the exact direction and
    // one rounded to whole steps.
    int32_t steps, turn, exact;
    double x, y;
  } cases[] = {
      {"no turn, exact", 256, 0, 1, 110, 100},
      {"no turn, stepped", 256, 0, 0, 110, 100},
      {"quarter turn, exact", 256, 64, 1, 100, 110},
      {"quarter turn, stepped", 256, 64, 0, 100, 110},
      {"half turn, 4096 steps", 4096, 2048, 0, 90, 100},
      {"three quarters, 4096 exact", 4096, 3072, 1, 100, 90},
  };
  for (const Case& c : cases) {
    ScriptEngine s(16, c.steps);
    Event& p = s.sprite(3);
    At(s, 3, 100, 100);
    p.set(fld::dAngle, c.turn);
    p.set(fld::centreOffsetX, 4);
    Event& e = s.sprite(5);
    e.set(fld::cParent, -2);
    e.set(fld::cInitX, 6);  // the centre's offset from the parent's: 6 + 8 - 4 = 10
    e.set(fld::centreOffsetX, 8);
    s.call(5, {FParentOrbit, 0, 0, 1, c.exact});
    // The centres: the parent's at (104, 100), the caller's 10 away.
    EXPECT_NEAR(e.get(fld::cXnpos) + 8, c.x + 4, 1e-4) << c.what;
    EXPECT_NEAR(e.get(fld::cYnpos), c.y, 1e-4) << c.what;
    // The third argument is 1 here, and the child takes over the parent's dAngle.
    EXPECT_EQ(e.get(fld::dAngle), c.turn) << c.what;
    EXPECT_EQ(s.var(5, RetVal), 1) << c.what;
  }
}

TEST(Parents, SteppedOrbitQuantisesTheDirection) {
  // An offset of (10, 1) points 5.7 degrees below right: 256 steps round that to 4 steps
  // past 64 (5.6 degrees) and the distance to hundredths, so the event lands a little
  // off the exact point.
  ScriptEngine s;
  s.sprite(3);
  Event& e = s.sprite(5);
  e.set(fld::cParent, -2);
  e.set(fld::cInitX, 10);
  e.set(fld::cInitY, 1);
  s.call(5, {FParentOrbit, 0, 0, 0, 0});
  // The distance 10.0498 is cut to 10.04 and the direction is step 68, so the event lands near
  // (9.99, 0.98) instead of (10, 1). The narrow tolerance tells the two apart.
  const double d = std::trunc(std::sqrt(101.0) * 100) / 100, a = 68 * 2 * std::numbers::pi / 256;
  EXPECT_NEAR(e.get(fld::cXnpos), d * std::sin(a), 1e-5);
  EXPECT_NEAR(e.get(fld::cYnpos), -d * std::cos(a), 1e-5);
}

}  // namespace
