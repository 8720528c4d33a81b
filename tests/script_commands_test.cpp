/*
 * Runs script functions on an engine's event table and checks what they leave in variables,
 * labels, data tables and the program counter. A test first sets the caller's variables, then
 * either executes one line with call or builds function lists with list and setLine and starts one
 * with run. Variables live in the events, so they carry over from one run to the next on the same
 * engine; tables of independent cases therefore mostly build a new engine per case. Many functions
 * report through RetVal, which tests preset to a marker where an untouched value matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "support/script_engine.h"

namespace {

using orvel::Event;
using support::Line;
using support::ScriptEngine;
namespace fld = orvel::fld;

// Event-function numbers.
enum : int32_t {
  FGotoOnFirstRun = 1,
  FIfNonZero = 4,
  FGoto = 5,
  FVarSet = 6,
  FVarCopyFromEvent = 7,
  FGotoEnd = 8,
  FVarAdd = 14,
  FVarMul = 15,
  FLoopWhileLess = 16,
  FVarSetRandom = 18,
  FCallFunctionList = 20,
  FVarAnd = 22,
  FVarXor = 23,
  FVarAddClamped = 26,
  FVarSub = 32,
  FVarSubClamped = 33,
  FIfEqual = 39,
  FIfNotEqual = 40,
  FIfLessEqual = 41,
  FIfGreaterEqual = 42,
  FIfLess = 43,
  FIfGreater = 44,
  FVarDecay = 45,
  FVarAddRandom = 47,
  FVarDigit = 68,
  FVarShiftRight = 69,
  FVarShiftLeft = 70,
  FVarSetDistance = 71,
  FIfEventActive = 72,
  FVarOr = 73,
  FVarDiv = 98,
  FVarClampAbs = 109,
  FVarMulAdd = 114,
  FIfInRange = 126,
  FVarAbs = 141,
  FDataSet = 184,
  FDataSetAt = 185,
  FDataGet = 186,
  FVarMod = 193,
  FVarSin256 = 194,
  FVarCos4096 = 205,
  FCallFunctionListIf = 206,
  FVarRandomBetween = 213,
  FVarAutoRepeat = 217,
  FVarPointLineDistance = 223,
  FIfEventStopped = 233,
  FLabelSetChar = 237,
};
// Variable numbers as a line names them. The 400s keep fractions, while the 100s and 200s drop
// them: 1 + 1.5 stored in I0 gives 2. A 0 in a variable operand means no variable, and the literal
// beside it is used instead.
enum : int32_t {
  F0 = 400,
  F1 = 401,
  F2 = 402,
  I0 = 200,
  I1 = 201,
  I2 = 202,
  B0 = 100,
  B1 = 101,
  B2 = 102,
  B3 = 103,
  RetVal = 1
};

constexpr int32_t kCaller = 1;

// --- comparisons: a true condition leaves cRetVal 0, a false one 1 (no else line)
TEST(Comparisons, IntegerHundredthsInsideTheBoundsRealsOutside) {
  // Literals are hundredths. 40.96f is stored slightly below 40.96, so it truncates to 4095: less
  // than 4096, yet not greater than 4095. 4100.1f lies outside the bounds and is compared as a
  // real number, where it differs from 4100.1 although its truncated hundredths would match.
  struct Case {
    const char* what;
    int32_t function;
    float left;
    int32_t literal;
    bool holds;
  } cases[] = {
      {"40.5 = 4050 as hundredths", FIfEqual, 40.5f, 4050, true},
      {"40.96 is 4095 hundredths", FIfEqual, 40.96f, 4096, false},
      {"4100.1 compared as reals", FIfEqual, 4100.1f, 410010, false},
      {"0.29 truncates to 28", FIfEqual, 0.29f, 28, true},
      {"0.29 is not 29", FIfEqual, 0.29f, 29, false},
      {"not equal", FIfNotEqual, 40.96f, 4096, true},
      {"less in hundredths", FIfLess, 40.96f, 4096, true},
      {"greater in hundredths", FIfGreater, 40.96f, 4095, false},
      {"less-equal always real", FIfLessEqual, 40.96f, 4096, true},
      {"greater-equal always real", FIfGreaterEqual, 40.96f, 4096, false},
      {"-4096 is outside the bounds", FIfLess, -4096.0f, -409500, true},
      {"greater as reals", FIfGreater, 5000.0f, 499999, true},
  };
  for (const Case& c : cases) {
    ScriptEngine s;
    s.setVar(kCaller, F0, c.left);
    s.call(kCaller, {c.function, F0, 0, c.literal, 0});
    EXPECT_EQ(s.var(kCaller, RetVal), c.holds ? 0 : 1) << c.what;
  }
}

TEST(Comparisons, VariableRightSideAndElseLine) {
  ScriptEngine s;
  s.setVar(kCaller, F0, 1.5f);
  s.setVar(kCaller, F1, 1.5f);
  // A variable on the right side wins over the literal, so 999999 is ignored and 1.5 meets 1.5.
  s.call(kCaller, {FIfEqual, F0, F1, 999999, 0});
  EXPECT_EQ(s.var(kCaller, RetVal), 0);

  // A failed test jumps to its else line; a true one with an else line leaves cRetVal.
  s.list(2, {{FIfEqual, F0, 0, 0, 3},
             {FVarAdd, B0, 0, 100},
             {FIfEqual, F0, F1, 0, 5},
             {FVarAdd, B1, 0, 100}});
  // 7 is a marker: a failed test that has an else line must jump without writing its result here.
  s.setVar(kCaller, RetVal, 7);
  s.run(kCaller, 2);
  EXPECT_EQ(s.var(kCaller, B0), 0);
  EXPECT_EQ(s.var(kCaller, B1), 1);
  EXPECT_EQ(s.var(kCaller, RetVal), 7);
}

// --- arithmetic, bits and digits on the caller's variables
struct ValueCase {
  const char* what;
  Line line;
  std::vector<std::pair<int32_t, float>> before, after;
};

// Each case gets its own engine, so a variable missing from before has its initial value. Results
// are compared exactly, which is why the expected numbers are ones a float holds without rounding.
void RunValueCases(const std::vector<ValueCase>& cases) {
  for (const ValueCase& c : cases) {
    ScriptEngine s;
    for (auto [n, v] : c.before) s.setVar(kCaller, n, v);
    s.call(kCaller, c.line);
    for (auto [n, v] : c.after) EXPECT_EQ(s.var(kCaller, n), v) << c.what << ", variable " << n;
  }
}

// The sign of a limit picks its side. When adding, a positive limit is a ceiling (5 + 3 stops at
// 7) and a negative one a floor (-5 + 1 is raised to -2). When subtracting the roles swap: 5 - 3
// is raised to 4, and 5 - 1 is cut to -3.
TEST(VariableCommands, Arithmetic) {
  // Mod works on whole numbers: 350 becomes the divisor 3, and -7 % 3 is -1. INT32_MIN by -1 needs
  // its own path because the plain C++ expression overflows. A zero divisor leaves the target
  // alone, for div and mod alike. Mul add gives 2 * 3 + 1 = 7.
  RunValueCases({
      {"add hundredths", {FVarAdd, F0, 0, 150}, {{F0, 1}}, {{F0, 2.5f}}},
      {"add into an integer variable", {FVarAdd, I0, 0, 150}, {{I0, 1}}, {{I0, 2}}},
      {"add a variable unchanged", {FVarAdd, F0, F1, 999}, {{F0, 1}, {F1, 2}}, {{F0, 3}}},
      {"sub", {FVarSub, F0, 0, 25}, {{F0, 1}}, {{F0, 0.75f}}},
      {"mul", {FVarMul, F0, 0, 50}, {{F0, 3}}, {{F0, 1.5f}}},
      {"div", {FVarDiv, F0, 0, 200}, {{F0, 3}}, {{F0, 1.5f}}},
      {"div by zero keeps", {FVarDiv, F0, 0, 0}, {{F0, 3}}, {{F0, 3}}},
      {"add clamped to a ceiling", {FVarAddClamped, F0, 0, 300, 700}, {{F0, 5}}, {{F0, 7}}},
      {"add clamped to a floor", {FVarAddClamped, F0, 0, 100, -200}, {{F0, -5}}, {{F0, -2}}},
      {"negative limit is no ceiling", {FVarAddClamped, F0, 0, 100, -200}, {{F0, 5}}, {{F0, 6}}},
      {"sub clamped to a floor", {FVarSubClamped, F0, 0, 300, 400}, {{F0, 5}}, {{F0, 4}}},
      {"sub clamped to a ceiling", {FVarSubClamped, F0, 0, 100, -300}, {{F0, 5}}, {{F0, -3}}},
      {"decay toward the limit", {FVarDecay, F0, 0, 100, 200}, {{F0, 5}}, {{F0, 4}}},
      {"decay raises to the limit", {FVarDecay, F0, 0, 100, 200}, {{F0, 1.5f}}, {{F0, 2}}},
      {"decay of a negative", {FVarDecay, F0, 0, 100, 0}, {{F0, -0.3f}}, {{F0, 0}}},
      {"clamp abs above", {FVarClampAbs, F0, 0, 300}, {{F0, 5}}, {{F0, 3}}},
      {"clamp abs below", {FVarClampAbs, F0, 0, 300}, {{F0, -5}}, {{F0, -3}}},
      {"clamp abs inside", {FVarClampAbs, F0, 0, 300}, {{F0, 2}}, {{F0, 2}}},
      {"mul add", {FVarMulAdd, F0, 0, 100, F1}, {{F0, 2}, {F1, 3}}, {{F0, 7}}},
      {"abs", {FVarAbs, F0, F1}, {{F1, -2.5f}}, {{F0, 2.5f}}},
      {"mod takes the dividend's sign", {FVarMod, I0, I1, 0, 350}, {{I1, -7}}, {{I0, -1}}},
      {"mod by a variable", {FVarMod, I0, I1, I2}, {{I1, 7}, {I2, 3}}, {{I0, 1}}},
      {"mod of INT32_MIN by -1",
       {FVarMod, I0, I1, 0, -100},
       {{I0, 5}, {I1, -2147483648.0f}},
       {{I0, 0}}},
      {"mod by zero keeps", {FVarMod, I0, I1, 0, 0}, {{I0, 5}, {I1, 7}}, {{I0, 5}}},
      {"set from hundredths", {FVarSet, F0, 0, 150}, {}, {{F0, 1.5f}}},
  });
}

TEST(VariableCommands, BitsAndShifts) {
  // Literals here are plain integers, not hundredths: 12 & 10 = 8. A variable in the last operand
  // replaces the literal, giving 12 & 6 = 4. A shift writes to its third operand and leaves the
  // source alone; without one it works in place. A count of 33 acts as 1, so -8 becomes -4.
  RunValueCases({
      {"and literal", {FVarAnd, I0, I1, 10}, {{I1, 12}}, {{I0, 8}}},
      {"and variable", {FVarAnd, I0, I1, 10, I2}, {{I1, 12}, {I2, 6}}, {{I0, 4}}},
      {"xor", {FVarXor, I0, I1, 10}, {{I1, 12}}, {{I0, 6}}},
      {"or", {FVarOr, I0, I1, 3}, {{I1, 12}}, {{I0, 15}}},
      {"shift right keeps the sign", {FVarShiftRight, I1, 1, I0}, {{I1, -8}}, {{I0, -4}, {I1, -8}}},
      {"shift count taken mod 32", {FVarShiftRight, I1, 33, I0}, {{I1, -8}}, {{I0, -4}}},
      {"shift left in place", {FVarShiftLeft, I1, 1}, {{I1, 3}}, {{I1, 6}}},
      {"shift left into the sign bit",
       {FVarShiftLeft, I1, 31, I0},
       {{I1, 1}},
       {{I0, -2147483648.0f}}},
  });
}

TEST(VariableCommands, Digits) {
  // Digits count from 1 at the units and the sign is dropped. RetVal tells a zero inside the
  // number (305, digit 2) from one beyond it (digit 4). Digit 0 counts as the units, whereas 11
  // and -1 give 0 with RetVal 1. The magnitude of INT32_MIN does not fit 32 bits, hence the 64-bit
  // case; its tenth digit is 2.
  RunValueCases({
      {"inner zero", {FVarDigit, I1, 2, I0}, {{I1, 305}, {RetVal, 9}}, {{I0, 0}, {RetVal, 1}}},
      {"leading zero", {FVarDigit, I1, 4, I0}, {{I1, 305}}, {{I0, 0}, {RetVal, 0}}},
      {"hundreds", {FVarDigit, I1, 3, I0}, {{I1, -305}}, {{I0, 3}, {RetVal, 1}}},
      {"n 0 gives the units", {FVarDigit, I1, 0, I0}, {{I1, 305}}, {{I0, 5}, {RetVal, 1}}},
      {"units of zero", {FVarDigit, I1, 1, I0}, {{I1, 0}, {I0, 9}}, {{I0, 0}, {RetVal, 1}}},
      {"digit number above 10",
       {FVarDigit, I1, 11, I0},
       {{I1, 305}, {I0, 9}},
       {{I0, 0}, {RetVal, 1}}},
      {"negative digit number",
       {FVarDigit, I1, -1, I0},
       {{I1, 305}, {I0, 9}},
       {{I0, 0}, {RetVal, 1}}},
      {"INT32_MIN in 64 bits",
       {FVarDigit, I1, 10, I0},
       {{I1, -2147483648.0f}},
       {{I0, 2}, {RetVal, 1}}},
  });
}

TEST(VariableCommands, RandomNumbersComeFromTheEngineSequence) {
  ScriptEngine s;
  s.engine.random.seed(1);  // 41, 18467, 6334, ...
  s.setVar(kCaller, F1, 10);
  s.setVar(kCaller, F2, 20);
  s.setVar(kCaller, 403, 5);
  // The order of these three calls is fixed, as each takes the next number of the shared sequence.
  // A value is low + (high - low) * r / 32768, so the upper end is not reached: 100 and 200 with r
  // = 41 give 1 + 41 / 32768.
  s.call(kCaller, {FVarSetRandom, F0, 100, 200});
  s.call(kCaller, {FVarRandomBetween, 404, F1, F2});
  s.call(kCaller, {FVarAddRandom, 403, 0, 100});
  EXPECT_EQ(s.var(kCaller, F0), static_cast<float>(1 + 1.0 * 41 / 32768));
  EXPECT_EQ(s.var(kCaller, 404), static_cast<float>(10 + 10.0 * 18467 / 32768));
  EXPECT_EQ(s.var(kCaller, 403), static_cast<float>(5 + 0 + 1.0 * 6334 / 32768));
}

TEST(VariableCommands, GeometryAndSines) {
  ScriptEngine s;
  Event& other = s.sprite(3);
  other.set(fld::cXnpos, 3.0f);
  other.set(fld::centreOffsetY, 4);
  // The centre offset counts toward the position, so the other event is 3 across and 4 down from
  // the caller: distance 5.
  s.call(kCaller, {FVarSetDistance, F0, 3});
  EXPECT_EQ(s.var(kCaller, F0), 5);
  s.call(kCaller, {FVarSin256, F1, 0, 64});
  EXPECT_EQ(s.var(kCaller, F1), 1);
  // 4096 steps make a turn, so the angle wraps to 2048, half a turn, whose cosine is -1.
  s.call(kCaller, {FVarCos4096, F1, 0, 2048 + 4096});
  EXPECT_EQ(s.var(kCaller, F1), -1);
  // Signed distance of (0, 5) from the line through (0, 0) and (10, 0).
  for (auto [n, v] :
       {std::pair{410, 0.0f}, {411, 5.0f}, {404, 0.0f}, {405, 0.0f}, {406, 10.0f}, {407, 0.0f}})
    s.setVar(kCaller, n, v);
  // The last operand names the first of four consecutive variables, 404 to 407, holding both line
  // points. The sign tells the side: a point at positive y beside a line running toward positive x
  // gives a negative distance.
  s.call(kCaller, {FVarPointLineDistance, F2, 410, 411, 404});
  EXPECT_EQ(s.var(kCaller, F2), -5);
  // Line points past the last variable read 0: a line through one point changes nothing.
  s.call(kCaller, {FVarPointLineDistance, F2, 410, 411, 678});
  EXPECT_EQ(s.var(kCaller, F2), -5);
}

// --- flow
TEST(Flow, GotoOnFirstRun) {
  ScriptEngine s;
  s.list(2, {{FGotoOnFirstRun, 5, 9}});
  s.setLine(2, 5, {FVarAdd, B0, 0, 100});
  s.setLine(2, 6, {FGotoEnd});
  s.setLine(2, 9, {FVarAdd, B1, 0, 100});
  s.sprite(kCaller, 2);
  s.run(kCaller, 2);
  EXPECT_EQ(s.var(kCaller, B0), 1);
  EXPECT_EQ(s.var(kCaller, B1), 0);
  s.run(kCaller, 2);
  EXPECT_EQ(s.var(kCaller, B1), 1);
  s.at(kCaller).set(fld::cNowFlg, 0);
  s.run(kCaller, 2);
  EXPECT_EQ(s.var(kCaller, B0), 2);
  // A stopped event's list ends at the line.
  s.at(kCaller).set(fld::state, orvel::EventStopped);
  s.at(kCaller).set(fld::cNowFlg, 0);
  s.run(kCaller, 2);
  EXPECT_EQ(s.var(kCaller, B0), 2);
  EXPECT_EQ(s.var(kCaller, B1), 1);
}

TEST(Flow, LoopWhileLessRunsTheLoopInOneFrame) {
  ScriptEngine s;
  s.list(2, {});
  s.setLine(2, 2, {FVarAdd, B0, 0, 100});
  s.setLine(2, 5, {FLoopWhileLess, I0, 3, 2, 0});
  s.setLine(2, 6, {FVarAdd, B1, 0, 100});
  s.run(kCaller, 2);
  EXPECT_EQ(s.var(kCaller, B0), 4);
  EXPECT_EQ(s.var(kCaller, I0), 3);
  EXPECT_EQ(s.var(kCaller, B1), 1);
  s.run(kCaller, 2);
  EXPECT_EQ(s.var(kCaller, B0), 5);
}

TEST(Flow, JumpTargets) {
  struct Case {
    int32_t target;
    float line48, line49, line11;
  } cases[] = {{49, 0, 1, 0}, {48, 1, 1, 0}, {50, 0, 0, 0}, {51, 0, 0, 0}, {-3, 0, 0, 0}};
  for (const Case& c : cases) {
    ScriptEngine s;
    s.list(2, {});
    s.setLine(2, 10, {FGoto, c.target});
    s.setLine(2, 11, {FVarAdd, B2, 0, 100});
    s.setLine(2, 48, {FVarAdd, B0, 0, 100});
    s.setLine(2, 49, {FVarAdd, B1, 0, 100});
    s.run(kCaller, 2);
    EXPECT_EQ(s.var(kCaller, B0), c.line48) << c.target;
    EXPECT_EQ(s.var(kCaller, B1), c.line49) << c.target;
    EXPECT_EQ(s.var(kCaller, B2), c.line11) << c.target;
  }
  // Line 49 jumping to itself runs again; the target may come from a variable.
  ScriptEngine s;
  s.list(2, {{FGoto, 0, I1}});
  // A jump from the last line must be honoured before the runner decides that the list is over.
  // Three passes bring I0 to 3, and then the list ends.
  s.setLine(2, 49, {FLoopWhileLess, I0, 3, 49, 0});
  s.setVar(kCaller, I1, 49);
  s.run(kCaller, 2);
  EXPECT_EQ(s.var(kCaller, I0), 3);
}

// The commonest functions run in the installed runner's loop; the runner that calls
// every line through the table must leave the same records behind (programCounter
// included), line by line.
TEST(Flow, CommonLinesInTheLoopDoWhatTheirHandlersDo) {
  const std::vector<Line> lines = {
      {FVarSet, F0, 0, 150},
      {FVarSet, I0, F1, 0},
      {FVarSet, F2, 0, -75, 3},
      {FVarSet, F0, 0, 99, 9999},
      {FVarSet, 9999, 0, 5},
      {FVarAdd, F0, 0, 150},
      {FVarAdd, I0, F1, 7},
      {FVarAdd, B0, 0, 100},
      {FIfEqual, F0, 0, 150, 0},
      {FIfEqual, F0, 0, 151, 7},
      {FIfNotEqual, F1, F1, 0, 4},
      {FIfLess, F1, 0, 409600, 0},
      {FIfLess, F0, 0, 10, 2},
      {FIfGreater, F1, 0, 0, 6},
      {FIfLessEqual, F0, F1, 0, 9},
      {FIfGreaterEqual, F0, 0, 150},
      {FGoto, 6},
      {FGoto, 0, I1},
      {FGoto, 51},
      {FGoto, -2},
      {FGotoEnd},
      {FGotoOnFirstRun, 5, 9},
      {FGotoOnFirstRun, 0, 9},
  };
  for (size_t n = 0; n < lines.size(); ++n) {
    SCOPED_TRACE(n);
    std::vector<orvel::Event> after[2];
    for (int table = 0; table < 2; ++table) {
      ScriptEngine s;
      // Without an installed runner every line goes through the function table, so the second pass
      // gives the reference to compare with.
      if (table) s.engine.functions.listRunner = nullptr;
      s.setVar(kCaller, F0, 1.5f);
      // F0 lies inside the bounds for hundredths and F1 outside, so the compared lines exercise
      // both ways of comparing.
      s.setVar(kCaller, F1, 5000.25f);
      s.setVar(kCaller, I1, 48);
      s.list(2, {lines[n]});
      for (int k = 1; k < orvel::fld::kFunctionLines; ++k) s.setLine(2, k, {FVarAdd, B3, 0, 100});
      s.run(kCaller, 2);
      after[table] = s.engine.events.eventTable;
    }
    // The whole event table is compared byte by byte, so a stray write to another event is caught
    // too.
    for (size_t e = 0; e < after[0].size(); ++e)
      EXPECT_EQ(after[0][e].bytes, after[1][e].bytes) << "event " << e;
  }
}

TEST(Flow, ARunThatNeverEndsStopsAtItsLineBudget) {
  ScriptEngine s;
  s.list(2, {{FVarAdd, B0, 0, 100}, {FGoto, 0}});
  s.run(kCaller, 2);
  // The budget counts lines, and each round takes two of them, the addition and the jump, so the
  // addition runs half as often.
  EXPECT_EQ(s.var(kCaller, B0), orvel::kListLineBudget / 2);
  s.run(kCaller, 2);  // a new frame, a new budget
  EXPECT_EQ(s.var(kCaller, B0), orvel::kListLineBudget);
}

TEST(Flow, CallFunctionListNests) {
  ScriptEngine s;
  s.list(2, {{FVarAdd, B0, 0, 100},
             {FCallFunctionList, 3},
             {FVarAdd, B1, 0, 100},
             {FCallFunctionList, 0, I0}});
  s.list(3, {{FVarAdd, B2, 0, 100}, {FGotoEnd}, {FVarAdd, B3, 0, 100}});
  s.setVar(kCaller, I0, 5);  // names a sprite: nothing happens
  s.sprite(5);
  s.run(kCaller, 2);
  EXPECT_EQ(s.var(kCaller, B0), 1);
  EXPECT_EQ(s.var(kCaller, B1), 1);  // the called list's end ends only that list
  EXPECT_EQ(s.var(kCaller, B2), 1);
  EXPECT_EQ(s.var(kCaller, B3), 0);

  // A list that calls itself stops 64 calls deep.
  s.list(4, {{FVarAdd, B0, 0, 100}, {FCallFunctionList, 4}});
  s.setVar(kCaller, B0, 0);
  s.run(kCaller, 4);
  // The run itself is not a nested call: it adds 1, and each nested call up to the limit adds one
  // more.
  EXPECT_EQ(s.var(kCaller, B0), 1 + orvel::kMaxListNesting);
}

TEST(Flow, CallFunctionListIfNeedsBothEventsToBeLists) {
  ScriptEngine s;
  s.list(12, {{FVarAdd, B0, 0, 100}});
  s.setVar(kCaller, F0, 1);
  // F0 is non-zero and so selects list 12, yet nothing runs until event 0, named by the last
  // operand, is a list too. An empty list is enough.
  s.call(kCaller, {FCallFunctionListIf, F0, 12, 0});
  EXPECT_EQ(s.var(kCaller, B0), 0);  // event 0 is no list
  s.list(0, {});
  s.call(kCaller, {FCallFunctionListIf, F0, 12, 0});
  EXPECT_EQ(s.var(kCaller, B0), 1);
}

TEST(Flow, BranchesOnValuesAndEventStates) {
  ScriptEngine s;
  s.sprite(kCaller);
  s.sprite(3).set(fld::state, orvel::EventStopped);
  struct Case {
    const char* what;
    Line line;
    int32_t programCounter;  // stored by the function; 100 = unchanged
  } cases[] = {
      {"non-zero jumps", {FIfNonZero, F0, 7, 9}, 6},
      {"zero takes the other line", {FIfNonZero, F1, 7, 9}, 8},
      {"zero without a line goes on", {FIfNonZero, F1, 7, 0}, 100},
      {"active caller", {FIfEventActive, 4, 6, 0}, 3},
      {"stopped event", {FIfEventStopped, 4, 6, 3}, 3},
      {"event from a variable", {FIfEventActive, 4, 6, 0, I0}, 5},
      {"no such event", {FIfEventActive, 4, 6, 99}, 5},
      {"in range", {FIfInRange, F0, 2, 3, 20}, 19},
      {"range end excluded", {FIfInRange, F0, 0, 2, 20}, 100},
  };
  // A taken jump stores the target minus one, because the runner steps to the next line
  // afterwards: 7 is stored as 6. For the event tests an event number of 0 means the caller, and a
  // missing event takes the second line. The range bounds are plain numbers.
  for (const Case& c : cases) {
    s.setVar(kCaller, F0, 2.5f);
    s.setVar(kCaller, F1, 0);
    s.setVar(kCaller, I0, 3);
    s.at(kCaller).set(fld::programCounter, 100);
    s.call(kCaller, c.line);
    EXPECT_EQ(s.at(kCaller).get(fld::programCounter), c.programCounter) << c.what;
  }
}

TEST(VariableCommands, CopyFromAndSetOnOtherEvents) {
  ScriptEngine s(16);
  // Events 0, 9 and 11 hold 0, 90 and 110, so the value copied shows which event was read.
  for (int i : {0, 9, 11}) s.sprite(i).set(fld::b(0), i * 10);
  s.setVar(10, I1, 0);
  // Seen from event 10, the literal -1 means the event before it and 0 the one after it. A number
  // held in a variable is taken as it stands, so a 0 there means event 0.
  s.call(10, {FVarCopyFromEvent, F0, -1, B0});
  EXPECT_EQ(s.var(10, F0), 90);
  s.call(10, {FVarCopyFromEvent, F0, 0, B0});
  EXPECT_EQ(s.var(10, F0), 110);
  s.call(10, {FVarCopyFromEvent, F0, 5, B0, I1});  // the variable holds 0: event 0
  EXPECT_EQ(s.var(10, F0), 0);
  s.call(10, {FVarCopyFromEvent, F0, 9, 9});  // cEvtID of e is e itself
  EXPECT_EQ(s.var(10, F0), 9);
  s.setVar(10, F0, 77);
  s.call(10, {FVarCopyFromEvent, F0, 500, B0});  // no such event
  EXPECT_EQ(s.var(10, F0), 77);
  // The last operand sends the write to event 11, and 2.5 is cut to 2 in an integer variable; the
  // caller's own B1 stays 0.
  s.call(10, {FVarSet, B1, 0, 250, 11});
  EXPECT_EQ(s.var(11, B1), 2);
  EXPECT_EQ(s.var(10, B1), 0);
}

TEST(DataTables, ConsecutiveTablesFormOneTable) {
  ScriptEngine s(24);
  for (int t : {20, 21}) s.at(t).set(fld::kind, orvel::DataTableEvent);
  // A table holds 256 elements, so element 300 of table 20 is element 300 - 256 = 44 of table 21.
  s.call(kCaller, {FDataSet, 20, 300, 0, 1250});
  EXPECT_EQ(s.at(21).get(fld::dataValue(44)), 12.5f);
  EXPECT_EQ(s.var(kCaller, RetVal), 1);
  s.call(kCaller, {FDataGet, F0, 20, 0, 300});
  EXPECT_EQ(s.var(kCaller, F0), 12.5f);
  EXPECT_EQ(s.var(kCaller, RetVal), 1);
  s.setVar(kCaller, I0, 1);
  s.setVar(kCaller, F1, 3.5f);
  // The index and the value both come from variables here, so 3.5 is stored as it is and not
  // divided by 100.
  s.call(kCaller, {FDataSetAt, 21, I0, F1});
  EXPECT_EQ(s.at(21).get(fld::dataValue(1)), 3.5f);

  struct Case {
    const char* what;
    Line line;
  } misses[] = {
      {"negative element", {FDataGet, F0, 20, 0, -1}},
      {"past the table", {FDataGet, F0, 20, 0, 5 * 256}},
      {"not a data table", {FDataGet, F0, 19, 0, 0}},
      {"first event past the table", {FDataSet, INT32_MAX, 256, 0, 100}},
  };
  // A miss must set RetVal to 0 and leave F0 alone. Element 5 * 256 would fall in event 25, past
  // the 24 of this engine. INT32_MAX with element 256 would overflow when the table offset is
  // added to the event number.
  for (const Case& c : misses) {
    s.setVar(kCaller, F0, 7);
    s.call(kCaller, c.line);
    EXPECT_EQ(s.var(kCaller, RetVal), 0) << c.what;
    EXPECT_EQ(s.var(kCaller, F0), 7) << c.what;
  }
}

TEST(VariableCommands, AutoRepeatFiresAfterTheDelayThenAtTheInterval) {
  ScriptEngine s;
  s.setVar(kCaller, I0, 1);  // the trigger held
  std::string fired;
  for (int frame = 1; frame <= 12; ++frame) {
    // I1 keeps the count between frames. It fires at once, again 5 frames later, and then at 9 and
    // 12: an interval of 2 leaves two silent frames between firings.
    s.call(kCaller, {FVarAutoRepeat, I0, I1, 5, 2});
    if (s.var(kCaller, RetVal) == 1) fired += std::to_string(frame) + " ";
  }
  EXPECT_EQ(fired, "1 6 9 12 ");
  // Letting go of the trigger sets the count back to 0, the value it started from.
  s.setVar(kCaller, I0, 0);
  s.call(kCaller, {FVarAutoRepeat, I0, I1, 5, 2});
  EXPECT_EQ(s.var(kCaller, I1), 0);
}

TEST(VariableCommands, LabelCharacters) {
  ScriptEngine s;
  // Just the low byte is stored: 0x141 becomes 0x41, the letter A.
  s.setVar(kCaller, I0, 0x141);
  s.call(kCaller, {FLabelSetChar, 0, I0});
  // With no variable given the literal character is used, and the last operand names the event.
  // Position 11 is the last of the label; position 12 must leave the byte after it untouched.
  s.call(kCaller, {FLabelSetChar, 11, 0, 'Z', 3});
  s.call(kCaller, {FLabelSetChar, 12, 0, 'Q'});  // outside the label
  EXPECT_EQ(s.at(kCaller).bytes[fld::label], 'A');
  EXPECT_EQ(s.at(3).bytes[fld::label + 11], 'Z');
  EXPECT_EQ(s.at(kCaller).bytes[fld::label + 12], 0);
}

}  // namespace
