// The input commands: recording into runs and replaying them through the virtual inputs,
// replay files with their seed, the seed itself, input-word changes, pads and keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/record_file.h"
#include "data/save_cache.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "input/input_system.h"
#include "tests/support/function_numbers.h"
#include "tests/support/in_folder.h"
#include "tests/support/script_engine.h"

namespace {

namespace fn = support::fn;

using support::Line;
using support::VB0;
using support::VRetVal;
namespace fld = orvel::fld;

constexpr int32_t kPc = 0;  // the caller; its programCounter tells where a jump went

// A script engine in a folder of its own, for the replay files.
struct InputGame : support::ScriptEngine {
  InputGame() : ScriptEngine(4), cwd(dir.path()) { sprite(kPc); }
  int32_t retVal() { return at(kPc).get(fld::cRetVal); }
  // One call; a jump shows as the line that would run next, else -1.
  int32_t jump(const Line& l) {
    at(kPc).set(fld::programCounter, -2);
    call(kPc, l);
    return at(kPc).get(fld::programCounter) + 1;
  }
  // One frame of a recording: the held word, the command, the end of the pass.
  void recordFrame(int32_t upRightDownLeft, int32_t function = fn::RecordInput) {
    orvel::InputState& in = engine.input;
    in.keyUp = upRightDownLeft & 1;
    in.keyRight = (upRightDownLeft >> 1) & 1;
    in.keyDown = (upRightDownLeft >> 2) & 1;
    in.keyLeft = (upRightDownLeft >> 3) & 1;
    in.virtualInputs.fill(0);
    call(kPc, {function});
    orvel::FlushSaveFiles(engine);
  }
  orvel::InputRecordEntry& run(int k) { return engine.record.inputRecord[static_cast<size_t>(k)]; }
  fixture::GameFolder dir;
  support::InFolder cwd;
};

// A replay file whose unused bytes are not zero: they are not read.
plat::Bytes RecordBytes(uint32_t seed, uint32_t count,
                        const std::vector<std::pair<uint8_t, uint32_t>>& runs) {
  plat::Bytes b = fixture::RecordFile(seed, count, runs);
  for (size_t at = orvel::kRecordHeaderSize + 1; at < b.size(); at += orvel::kRecordRunSize)
    b[at] = b[at + 1] = b[at + 2] = 0xAA;
  return b;
}

TEST(RecordCommands, RunsOfEqualWordsAndTheFileTheySaveTo) {
  InputGame g;
  g.engine.app.randomSeed = 0x01020304;
  // After a clear, a first frame without input extends run 0.
  for (int32_t word : {0, 0, 3, 3, 3, 0}) g.recordFrame(word);
  EXPECT_EQ(g.retVal(), 1);
  EXPECT_EQ(g.engine.record.inputRecordPos, 2);
  g.call(kPc, {fn::RecordSave, 7});
  orvel::FlushSaveFiles(g.engine);
  EXPECT_EQ(g.retVal(), 1);
  // The seed, R = position + 2, then the runs: the last one the end mark of the clear.
  const plat::Bytes expected = {4,   3, 2, 1, 4, 0, 0, 0,   //
                                0,   0, 0, 0, 2, 0, 0, 0,   // no input, 2 frames
                                3,   0, 0, 0, 3, 0, 0, 0,   // up and right, 3 frames
                                0,   0, 0, 0, 1, 0, 0, 0,   // no input again
                                255, 0, 0, 0, 0, 0, 0, 0};  // the end mark
  EXPECT_EQ(plat::ReadFileBytes(g.dir.file("record7.dat")), expected);

  // Right after a clear, one frame of input: run 0 stays empty, R = 3.
  g.call(kPc, {fn::RecordClear});
  g.recordFrame(8);
  g.call(kPc, {fn::RecordSave, 0, VB0});  // the number from a variable: b0 holds 0
  orvel::FlushSaveFiles(g.engine);
  const auto file = plat::ReadFileBytes(g.dir.file("record0.dat"));
  ASSERT_TRUE(file);
  ASSERT_EQ(file->size(), 8u + 3 * 8);
  EXPECT_EQ(plat::LoadLe32(file->data() + 4), 3u);
  EXPECT_EQ(plat::LoadLe32(file->data() + 12), 0u);  // run 0: count 0
  EXPECT_EQ((*file)[16], 8);
}

TEST(RecordCommands, AFullRecordingEndsQuietly) {
  InputGame g;
  g.engine.record.inputRecordPos = orvel::kRecordRuns - 1;
  g.run(orvel::kRecordRuns - 1) = {0, 5};
  g.recordFrame(0);
  EXPECT_EQ(g.run(orvel::kRecordRuns - 1).frames, 6u);
  g.recordFrame(1);  // a new word would need run 65535
  EXPECT_EQ(g.retVal(), 0);
  EXPECT_EQ(g.engine.record.inputRecordPos, orvel::kRecordEnded);
  g.recordFrame(1);
  EXPECT_EQ(g.retVal(), 0);
  // Saved, the full recording holds 65535 runs.
  g.call(kPc, {fn::RecordSave, 1});
  orvel::FlushSaveFiles(g.engine);
  EXPECT_EQ(std::filesystem::file_size(g.dir.file("record1.dat")), 8u + 8u * orvel::kRecordRuns);
}

TEST(RecordCommands, ReplaySetsTheVirtualInputsAndTheHoldCounters) {
  InputGame g;
  // Run 0 of count 0 (the first frame had input), then right for 2, then empty runs
  // that never lasted a frame before up and button 1 for 1, then the end.
  g.dir.write("record3.dat",
              RecordBytes(99, 6, {{0, 0}, {2, 2}, {0, 0}, {0, 0}, {17, 1}, {255, 0}}));
  g.call(kPc, {fn::RecordLoad, 3});
  EXPECT_EQ(g.retVal(), 1);
  EXPECT_EQ(g.engine.app.randomSeed, 99u);
  plat::CrtRandom expected;
  expected.seed(99);
  EXPECT_EQ(g.engine.random.next(), expected.next());

  struct Frame {
    int32_t retVal;
    uint8_t word;
    int32_t holdRight, holdUp, holdB1;
  } frames[] = {
      {1, 2, 1, 0, 0}, {1, 2, 2, 0, 0}, {1, 17, 0, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  for (const Frame& f : frames) {
    g.engine.input.virtualInputs.fill(0);
    g.engine.input.holdCounters[orvel::HoldSpace] = 9;
    g.call(kPc, {fn::RecordReplay});
    EXPECT_EQ(g.retVal(), f.retVal);
    EXPECT_EQ(orvel::FullInputWord(g.engine), f.word);
    if (f.retVal) {
      EXPECT_EQ(g.engine.input.holdCounters[orvel::HoldRight], f.holdRight);
      EXPECT_EQ(g.engine.input.holdCounters[orvel::HoldUp], f.holdUp);
      EXPECT_EQ(g.engine.input.holdCounters[orvel::HoldButton1], f.holdB1);
    }
    EXPECT_EQ(g.engine.input.holdCounters[orvel::HoldSpace], 9);  // Space is left alone
  }
  EXPECT_EQ(g.engine.record.inputRecordPos, orvel::kRecordEnded);
  for (int k = 0; k < 6; ++k) EXPECT_LE(g.run(k).frames, 2u);  // never counted below 0

  // Runs that end without a mark: replay stops when the position reaches the end.
  g.engine.record.inputRecordPos = orvel::kRecordRuns - 1;
  g.run(orvel::kRecordRuns - 1) = {4, 1};
  g.call(kPc, {fn::RecordReplay});
  EXPECT_EQ(g.retVal(), 1);
  g.call(kPc, {fn::RecordReplay});
  EXPECT_EQ(g.retVal(), 0);
  EXPECT_EQ(g.engine.record.inputRecordPos, orvel::kRecordEnded);
}

TEST(RecordCommands, ADamagedOrOversizedFile) {
  InputGame g;
  g.recordFrame(1);
  g.engine.app.randomSeed = 5;
  g.engine.random.seed(77);
  const std::vector<orvel::InputRecordEntry> before = g.engine.record.inputRecord;
  const plat::Bytes whole = RecordBytes(42, 3, {{1, 4}, {2, 4}, {255, 0}});
  // Too short for the runs it names, or for its header; no file at all.
  g.dir.write("record1.dat", plat::Bytes(whole.begin(), whole.end() - 1));
  g.dir.write("record2.dat", plat::Bytes(whole.begin(), whole.begin() + 7));
  for (int32_t n : {1, 2, 3}) {
    g.at(kPc).set(fld::cRetVal, 9);
    g.call(kPc, {fn::RecordLoad, n});
    EXPECT_EQ(g.retVal(), 0) << n;
  }
  EXPECT_TRUE(g.engine.record.inputRecord == before);
  EXPECT_EQ(g.engine.record.inputRecordPos, 1);
  EXPECT_EQ(g.engine.app.randomSeed, 5u);
  EXPECT_EQ(g.engine.random.state, 77u);

  // A file naming more runs than the recording holds loads the first 65535.
  std::vector<std::pair<uint8_t, uint32_t>> runs(orvel::kRecordRuns, {6, 1});
  g.dir.write("record4.dat", RecordBytes(1, 70000, runs));
  g.call(kPc, {fn::RecordLoad, 4});
  EXPECT_EQ(g.retVal(), 1);
  EXPECT_EQ(g.run(orvel::kRecordRuns - 1).bits, 6);
}

TEST(RecordCommands, SeedsAndTheClock) {
  InputGame g;
  g.call(kPc, {fn::RandomSeed, 12345});
  EXPECT_EQ(g.engine.app.randomSeed, 12345u);
  EXPECT_EQ(g.engine.random.state, 12345u);
  g.setVar(kPc, VB0, 7.9f);
  g.call(kPc, {fn::RandomSeed, 3, VB0});
  EXPECT_EQ(g.engine.app.randomSeed, 7u);
  // 0 or less: the clock in seconds, which the headless host keeps virtual.
  g.host.sleepMs(42000);
  g.call(kPc, {fn::RandomSeed, -4});
  EXPECT_EQ(g.engine.app.randomSeed, 42u);
  EXPECT_EQ(g.engine.random.state, 42u);
}

TEST(InputCommands, ChangesOfTheInputWord) {
  InputGame g;
  orvel::InputState& in = g.engine.input;
  struct Step {
    int32_t function;
    bool keyRight, virtualDown;
    int32_t retVal;
  } steps[] = {
      {fn::InputChanged, false, false, 0}, {fn::InputAny, false, false, 0},
      {fn::InputChanged, true, false, 1},  {fn::InputChanged, true, false, 0},
      {fn::InputAny, true, false, 1},      {fn::InputChanged, true, true, 1},
      {fn::InputChanged, false, false, 1}, {fn::InputChanged, false, false, 0},
  };
  for (const Step& s : steps) {
    in.keyRight = s.keyRight;
    in.virtualInputs[orvel::InputDown] = s.virtualDown;
    g.call(kPc, {s.function});
    EXPECT_EQ(g.retVal(), s.retVal) << s.function << " " << s.keyRight << s.virtualDown;
  }
  // A new scene forgets the word.
  in.keyRight = 1;
  g.call(kPc, {fn::InputChanged});
  orvel::ClearSceneInput(g.engine);
  in.keyRight = 1;
  g.call(kPc, {fn::InputChanged});
  EXPECT_EQ(g.retVal(), 1);
}

TEST(InputCommands, PadDirectionsAndButtons) {
  InputGame g;
  orvel::ResetJoystickStates(g.engine);
  orvel::JoystickState& pad3 = g.engine.input.joystickStates[3];
  pad3.x = -300;
  pad3.y = 1000;
  pad3.logicalButtons[11] = 1;
  g.call(kPc, {fn::PadGetDirection, VB0, 3});
  EXPECT_EQ(g.var(kPc, VB0), 4 + 8);
  g.setVar(kPc, VB0, 99);
  for (int32_t pad : {0, 7}) g.call(kPc, {fn::PadGetDirection, VB0, pad});
  EXPECT_EQ(g.var(kPc, VB0), 99);

  struct Case {
    Line line;
    int32_t jump, retVal;
  } cases[] = {
      {{fn::IfPadDirection, 3, 4, 10, 20}, 10, 1},
      {{fn::IfPadDirection, 3, 8, 0, 20}, -1, 1},  // pushed, no line: the next one
      {{fn::IfPadDirection, 3, 1, 10, 20}, 20, 0},
      {{fn::IfPadDirection, 3, 3, 10, 20}, 20, 0},  // no such direction: not pushed
      {{fn::IfPadDirection, 7, 4, 10, 20}, -1, 0},  // no such pad
      {{fn::IfPadButton, 3, 12, 10, 20}, 10, 1},
      {{fn::IfPadButton, 3, 1, 10, 20}, 20, 0},
      {{fn::IfPadButton, 3, 13, 10, 20}, -1, 0},
  };
  for (const Case& c : cases) {
    g.at(kPc).set(fld::cRetVal, 9);
    EXPECT_EQ(g.jump(c.line), c.jump) << c.line.function << " " << c.line.a2;
    EXPECT_EQ(g.retVal(), c.retVal) << c.line.function << " " << c.line.a2;
  }
}

TEST(InputCommands, KeyScanAndIfKeyDown) {
  InputGame g;
  plat::KeyStateTable& keys = g.host.keys();
  keys.set(plat::VkA + 1, true);  // B
  keys.set(plat::VkA + 3, true);  // D
  keys.set(plat::VkRMenu, true);  // 165, the last code scanned
  g.call(kPc, {fn::KeyScan, VB0, 0, 0});
  EXPECT_EQ(g.retVal(), 4);  // B, D, right Alt and the Alt it stands for
  EXPECT_EQ(g.var(kPc, VB0), plat::VkRMenu);
  g.call(kPc, {fn::KeyScan, VB0, plat::VkA, plat::VkA + 2});
  EXPECT_EQ(g.retVal(), 1);
  EXPECT_EQ(g.var(kPc, VB0), plat::VkA + 1);
  // With a variable of the last report, a key that stays down is reported once.
  constexpr int32_t kLast = VB0 + 1;
  const int32_t first = plat::VkA, last = plat::VkA + 4;
  g.call(kPc, {fn::KeyScan, VB0, first, last, kLast});
  EXPECT_EQ(g.retVal(), 2);
  EXPECT_EQ(g.var(kPc, kLast), plat::VkA + 3);
  g.call(kPc, {fn::KeyScan, VB0, first, last, kLast});
  EXPECT_EQ(g.retVal(), 0);
  EXPECT_EQ(g.var(kPc, VB0), 0);
  keys.set(plat::VkA + 1, false);
  keys.set(plat::VkA + 3, false);
  g.call(kPc, {fn::KeyScan, VB0, first, last, kLast});  // nothing found: reported as 0 once
  EXPECT_EQ(g.var(kPc, kLast), 0);
  g.call(kPc, {fn::KeyScan, VB0, first, last, kLast});
  EXPECT_EQ(g.retVal(), 0);

  EXPECT_EQ(g.jump({fn::IfKeyDown, plat::VkRMenu, 5, 6}), 5);
  EXPECT_EQ(g.retVal(), 1);
  EXPECT_EQ(g.jump({fn::IfKeyDown, plat::VkA, 5, 6}), 6);
  EXPECT_EQ(g.retVal(), 0);
  EXPECT_EQ(g.jump({fn::IfKeyDown, 400, 5, 0}), -1);  // no such key: never down
}

TEST(InputCommands, ButtonAssignments) {
  InputGame g;
  orvel::ResetJoystickStates(g.engine);
  orvel::JoystickState& pad = g.engine.input.joystickStates[2];
  pad.logicalButtons[0] = 1;  // fed by physical button 1, held
  pad.physicalButtons[0] = 1;
  // Physical 1 drives logical 5 from now on: logical 1 is let go first.
  g.setVar(kPc, VB0, 5);
  g.call(kPc, {fn::PadMapButton, 2, 1, 3, VB0});
  EXPECT_EQ(pad.buttonMasks[0], 1u << 4);
  EXPECT_EQ(pad.logicalButtons[0], 0);
  g.call(kPc, {fn::PadMapButton, 2, 13, 3});  // no physical button 13
  g.call(kPc, {fn::PadMapButton, 9, 2, 3});   // no pad 9
  EXPECT_EQ(pad.buttonMasks[12 - 1], 1u << 11);

  // Learning takes the lowest pressed button; the add flag keeps its old assignment.
  pad.physicalButtons[3] = 1;
  g.call(kPc, {fn::PadLearnButton, 2, 7, 0, 0});
  EXPECT_EQ(g.retVal(), 1);
  EXPECT_EQ(pad.buttonMasks[0], 1u << 6);
  pad.physicalButtons[0] = 0;
  g.call(kPc, {fn::PadLearnButton, 2, 2, 0, 1});
  EXPECT_EQ(g.retVal(), 4);
  EXPECT_EQ(pad.buttonMasks[3], (1u << 3) | (1u << 1));
  pad.physicalButtons[3] = 0;
  const auto masks = pad.buttonMasks;
  g.at(kPc).set(fld::cRetVal, 9);
  g.call(kPc, {fn::PadLearnButton, 2, 2, 0, 0});  // nothing pressed
  EXPECT_EQ(g.retVal(), 0);
  EXPECT_EQ(pad.buttonMasks, masks);

  // A mask of 0 disconnects the physical button; the physical one may come from a variable.
  g.setVar(kPc, VB0, 4);
  g.call(kPc, {fn::PadSetButtonMask, 2, 0, 0, VB0});
  EXPECT_EQ(pad.buttonMasks[3], 0u);
  g.call(kPc, {fn::PadSetButtonMask, 2, 12, 6});
  EXPECT_EQ(pad.buttonMasks[5], 1u << 11);
  g.call(kPc, {fn::PadSetButtonMask, 2, 13, 6});  // no logical button 13
  EXPECT_EQ(pad.buttonMasks[5], 1u << 11);
}

}  // namespace
