/*
 * Checks script variables by number: a value is written through one event, then read back and
 * looked up where it should have landed, in the event's bytes or fields, the globals, or the app
 * and input state. Each test starts from a fresh engine, but within a test later steps build on
 * state left by earlier ones. One test leaves the helpers aside and compares the inline load and
 * store with the reader and writer tables.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "support/script_engine.h"

namespace {

using orvel::Event;
using support::ScriptEngine;
namespace fld = orvel::fld;

constexpr int32_t kCaller = 1;

int32_t RawI32(const Event& e, size_t offset) {
  return plat::LoadLeI32(e.bytes.data() + offset);
}

TEST(Variables, ConversionsOfIntegerAndShortFields) {
  ScriptEngine s;
  // 70000 is 65536 + 4464, so the low 16 bits leave 4464. -2.9 gives -2, not -3: the cut goes
  // towards zero.
  struct Case {
    int32_t number;
    float written, read;
  } cases[] = {
      {43, 2.9f, 2},      {43, -2.9f, -2},  // cHitX1, int32: truncated
      {22, 70000, 4464},  {22, -1, -1},     // cNowFrm, int16: the low 16 bits
      {13, 2.75f, 2.75f},                   // cXnpos, float
  };
  for (const Case& c : cases) {
    s.setVar(kCaller, c.number, c.written);
    EXPECT_EQ(s.var(kCaller, c.number), c.read) << c.number << " := " << c.written;
  }
}

TEST(Variables, EachBankAddressesItsOwnFieldsByOffset) {
  ScriptEngine s;
  // The first and last number of each bank pin it at four bytes a number: 163 is 63 past 100, and
  // 0x14c + 63 * 4 = 0x248.
  struct Case {
    int32_t number;
    size_t offset;
    bool real;
  } cases[] = {{100, 0x14c, false}, {163, 0x248, false}, {200, 0x24c, false}, {263, 0x348, false},
               {300, 0x34c, false}, {331, 0x3c8, false}, {400, 0x0ec, true},  {411, 0x118, true}};
  for (const Case& c : cases) {
    s.setVar(kCaller, c.number, 2.7f);
    const Event& e = s.at(kCaller);
    if (c.real)
      EXPECT_EQ(std::bit_cast<float>(plat::LoadLe32(e.bytes.data() + c.offset)), 2.7f) << c.number;
    else
      EXPECT_EQ(RawI32(e, c.offset), 2) << c.number;
  }
  // The globals are shared by every event and are integers.
  s.setVar(3, 599, -7.9f);
  EXPECT_EQ(s.var(kCaller, 599), -7);
  EXPECT_EQ(s.engine.vars.globalVariables[99], -7);
}

TEST(Variables, NumbersWithoutAVariable) {
  ScriptEngine s;
  for (int32_t n : {0, 79, 164, 179, 199, 299, 399, 499, 609, 614, 669, 679, -1, 680, 100000}) {
    const Event before = s.at(kCaller);
    s.setVar(kCaller, n, 5);
    EXPECT_EQ(s.var(kCaller, n), 0) << n;
    EXPECT_EQ(s.at(kCaller).bytes, before.bytes) << n;
  }
  EXPECT_EQ(orvel::VariableName(164), "---");
  EXPECT_EQ(orvel::VariableName(0), "");
  EXPECT_EQ(orvel::VariableName(680), "");
  EXPECT_EQ(orvel::VariableName(1), "cRetVal");
  EXPECT_EQ(orvel::VariableName(163), "b63");
  EXPECT_EQ(orvel::VariableName(411), "f11");
  EXPECT_EQ(orvel::VariableName(599), "g99");
  EXPECT_EQ(orvel::VariableName(678), "sCtB4_C");
}

// ReadVariable and WriteVariable load and store the plain variables inline: for every
// number they must give what the reader and writer of the tables give, bit for bit.
TEST(Variables, InlineSlotsAgreeWithTheAccessors) {
  ScriptEngine s;
  orvel::VariableState& vars = s.engine.vars;
  Event record;
  for (size_t k = 0; k < record.bytes.size(); ++k)
    record.bytes[k] = static_cast<uint8_t>(k * 131 + (k >> 3) * 7 + 0x5a);
  // Entries run from -40000000 up through 120 at k = 40; beyond 2^24 a float cannot hold every
  // integer, so both paths must round alike.
  for (int k = 0; k < orvel::kGlobalVariableCount; ++k)
    vars.globalVariables[static_cast<size_t>(k)] = k * 1000003 - 40000000;
  // 70000.75 overflows 16 bits, while 3e10 and NaN have no int32 value: both store paths must
  // still leave the same bits.
  const float values[] = {2.9f,  -2.9f, 70000.75f,
                          -0.0f, 3e10f, std::numeric_limits<float>::quiet_NaN()};
  for (int32_t n = 0; n < orvel::kVariableCount; ++n) {
    const size_t at = static_cast<size_t>(n);
    Event viaTable = record;
    // Compared as bits, since NaN never equals itself and -0.0 equals 0.0.
    EXPECT_EQ(std::bit_cast<uint32_t>(orvel::ReadVariable(s.engine, viaTable, n)),
              std::bit_cast<uint32_t>(vars.variableReaders[at](s.engine, viaTable)))
        << n;
    if (vars.writeSlots[at].place == orvel::VariablePlace::Accessor) continue;
    for (float v : values) {
      // Both writers change the one globals array, so it is put back before the second write and
      // again before the next value.
      const auto globals = vars.globalVariables;
      Event inlined = record;
      orvel::WriteVariable(s.engine, inlined, n, v);
      const auto inlinedGlobals = vars.globalVariables;
      vars.globalVariables = globals;
      viaTable = record;
      vars.variableWriters[at](s.engine, viaTable, v);
      EXPECT_EQ(inlined.bytes, viaTable.bytes) << n << " := " << v;
      EXPECT_EQ(inlinedGlobals, vars.globalVariables) << n << " := " << v;
      vars.globalVariables = globals;
    }
  }
}

TEST(Variables, EventSpecials) {
  ScriptEngine s;
  Event& e = s.sprite(kCaller);

  // cNowSt belongs to the running event, whatever record is given.
  s.sprite(5);
  s.engine.events.currentEvent = 5;
  s.setVar(kCaller, 8, 300);
  EXPECT_EQ(s.at(5).get(fld::state), orvel::EventStopped);
  EXPECT_EQ(e.get(fld::state), orvel::EventActive);
  EXPECT_EQ(s.var(kCaller, 8), 300);
  EXPECT_EQ(s.var(kCaller, 9), 5);  // cEvtID

  // cParID is the parent's absolute index.
  s.setVar(5, 55, 7);
  // Kept relative to the event itself: 7 - 5 = 2, and reading adds the 5 back.
  EXPECT_EQ(s.at(5).get(fld::cParent), 2);
  EXPECT_EQ(s.var(5, 55), 7);

  // The centre: written as an offset, read with the position.
  e.set(fld::centreOffsetX, 16);
  s.setVar(kCaller, 49, 100);  // cCentnX
  EXPECT_EQ(e.get(fld::cXnpos), 84);
  EXPECT_EQ(s.var(kCaller, 49), 100);
  e.set(fld::cXpos, 10);
  // Number 47 changes the offset, not the position: 5.8 is cut to 5 and the read gives 10 + 5 =
  // 15, so a value written here does not read back as itself.
  s.setVar(kCaller, 47, 5.8f);  // cCentX
  EXPECT_EQ(e.get(fld::centreOffsetX), 5);
  EXPECT_EQ(s.var(kCaller, 47), 15);

  // The last movement and cEvtID are read-only.
  s.setVar(kCaller, 38, 3);
  s.setVar(kCaller, 9, 3);
  EXPECT_EQ(e.get(fld::cXlsadd), 0);
  EXPECT_EQ(s.engine.events.currentEvent, 5);

  // dHalfAB is the alternate-frame flag.
  s.setVar(kCaller, 7, 0.5f);
  // 0.5 cut to an integer would be 0; the flag must still be set.
  EXPECT_EQ(s.engine.app.alternateFrame, 1);
  EXPECT_EQ(s.var(kCaller, 7), 1);
}

TEST(Variables, PathEventAcceptsOnlyANewPath) {
  ScriptEngine s;
  Event& e = s.sprite(kCaller);
  s.sprite(2);
  Event& path = s.at(3);
  path.set(fld::kind, orvel::PathEvent);
  path.set(fld::pathDefaultSpeed, 2.5f);
  s.setVar(kCaller, 180, 2);  // a sprite
  EXPECT_EQ(e.get(fld::cPthEvt), 0);
  s.setVar(kCaller, 180, 900);  // no such event
  EXPECT_EQ(e.get(fld::cPthEvt), 0);
  s.setVar(kCaller, 180, 3);
  EXPECT_EQ(e.get(fld::cPthEvt), 3);
  EXPECT_EQ(e.get(fld::cPtNPoi), -1);
  EXPECT_EQ(e.get(fld::cPtNSpd), 2.5f);
  e.set(fld::cPtNPoi, int16_t{4});
  s.setVar(kCaller, 180, 3);  // the present path: not restarted
  EXPECT_EQ(e.get(fld::cPtNPoi), 4);
}

TEST(Variables, SourceRowsFollowTheAnimationTop) {
  ScriptEngine s;
  Event& e = s.sprite(kCaller);
  e.set(fld::framesPerRow, 4);
  e.set(fld::frameHeight, 48);
  e.set(fld::initRectBottom, 48);
  e.set(fld::cNowFrm, int16_t{6});
  s.setVar(kCaller, 3, 10);
  // Frame 6 at 4 a row is in row 1, so the source runs from 10 + 48 = 58 to 106, while
  // initRectBottom is only the top plus one frame height.
  EXPECT_EQ(e.get(fld::cAnimY), 10);
  EXPECT_EQ(e.get(fld::initRectBottom), 58);
  EXPECT_EQ(e.get(fld::dDrawY1), 58);
  EXPECT_EQ(e.get(fld::dDrawY2), 106);
  e.set(fld::framesPerRow, 0);  // one row
  s.setVar(kCaller, 3, 20);
  // With zero frames a row there is no row to work out by division: the frame counts as row 0 and
  // the source starts at the top, 20.
  EXPECT_EQ(e.get(fld::dDrawY1), 20);
  EXPECT_EQ(e.get(fld::initRectBottom), 68);
}

TEST(Variables, ZoomedEdges) {
  ScriptEngine s;
  Event& e = s.sprite(kCaller);
  e.set(fld::cXnpos, 100);
  e.set(fld::frameWidth, 32);
  // The frame's middle is 100 + 32 / 2 = 116 and the edge lies half the drawn width to its left:
  // 116 - 8 = 108 at zoom 50, 116 - 32 = 84 at zoom 200. The third row reaches 84 through the
  // explicit width of 64.
  struct Case {
    float zoom, explicitWidth, edge;
  } cases[] = {{50, 0, 108}, {100, 0, 100}, {9999, 64, 84}, {200, 0, 84}};
  for (const Case& c : cases) {
    e.set(fld::dZoom, c.zoom);
    e.set(fld::dSXsiz, c.explicitWidth);
    EXPECT_EQ(s.var(kCaller, 184), c.edge) << c.zoom;
  }
}

TEST(Variables, EngineAndInputState) {
  ScriptEngine s;
  orvel::AppState& a = s.engine.app;
  orvel::InputState& in = s.engine.input;

  s.setVar(kCaller, 633, 150);
  EXPECT_FLOAT_EQ(a.soundVolumeScale, 1.5f);
  EXPECT_FLOAT_EQ(s.var(kCaller, 633), 150);

  a.noVsyncOption = 1;
  a.vsyncEnabled = 0;
  s.setVar(kCaller, 91, 1);
  EXPECT_EQ(a.vsyncEnabled, 0);
  EXPECT_EQ(a.vsyncOptionGiven, 1);

  // Directions: virtual input, key or joystick 1.
  EXPECT_EQ(s.var(kCaller, 80), 0);
  in.joystickStates[1].y = -500;
  EXPECT_EQ(s.var(kCaller, 80), 1);
  EXPECT_EQ(s.var(kCaller, 610), 1);
  EXPECT_EQ(s.var(kCaller, 620), 0);  // joystick 2
  in.virtualInputs[orvel::InputButton2] = 1;
  EXPECT_EQ(s.var(kCaller, 86), 1);
  EXPECT_EQ(s.var(kCaller, 606), 0);  // the Z key alone
  in.keyZ = 1;
  EXPECT_EQ(s.var(kCaller, 606), 1);

  in.joystickStates[1].physicalButtons[4] = 1;
  // Buttons count from 1, so index 4 reads as 5; with a second one down the answer is 0.
  EXPECT_EQ(s.var(kCaller, 619), 5);
  in.joystickStates[1].physicalButtons[7] = 1;
  EXPECT_EQ(s.var(kCaller, 619), 0);

  // 664 is 1 on the first count of a hold and 0 on the second, while 674 gives the count itself.
  in.holdCounters[orvel::HoldSpace] = 1;
  EXPECT_EQ(s.var(kCaller, 664), 1);
  in.holdCounters[orvel::HoldSpace] = 2;
  EXPECT_EQ(s.var(kCaller, 664), 0);
  EXPECT_EQ(s.var(kCaller, 674), 2);

  a.mouseFrameFlags = orvel::MouseRightDouble;
  EXPECT_EQ(s.var(kCaller, 75), 1);
  EXPECT_EQ(s.var(kCaller, 70), 0);
}

TEST(Variables, DisplayModeRequests) {
  struct Case {
    int32_t fullScreen, windowMode;
    float written;
    int32_t request;
  } cases[] = {
      {0, 0, 1, 1},  // to full screen
      {1, 0, 1, 0},  // already full screen
      {1, 0, 0, 2},  // back to a window
      {0, 0, 2, 3},  // w2
      {0, 3, 2, 0},  // already w2
      {0, 0, 7, 0},  // no such mode
  };
  for (const Case& c : cases) {
    // A fresh engine for each case, as a request left by one would still be set in the next.
    ScriptEngine s;
    s.engine.app.fullScreenChosen = c.fullScreen;
    s.engine.app.windowModeOption = c.windowMode;
    s.setVar(kCaller, 630, c.written);
    EXPECT_EQ(s.engine.app.screenModeRequest, c.request) << c.written;
  }
  ScriptEngine s;
  s.engine.app.windowModeOption = 6;
  // The script's number is one below the stored option here, as with w2 above, written as 2 and
  // held as option 3.
  EXPECT_EQ(s.var(kCaller, 630), 5);  // wh
  s.setVar(kCaller, 632, 1);          // 32-bit colour asked for from 16-bit
  EXPECT_EQ(s.engine.app.colorDepthRequest, 2);
}

}  // namespace
