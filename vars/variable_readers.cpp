/*
 * Fills the table that maps a variable number to the function reading it, and beside it the table
 * of slots for the inline path. Plain stored fields and globals are installed by helpers; values
 * that are computed, or that come from the engine or the input state, get a reader assigned
 * directly and keep a cleared slot. The readers share one signature, so many of them ignore the
 * event they are given. Installation starts by resetting both tables, and the entries have to
 * follow that reset.
 */
#include <utility>

#include "vars/variable_access.h"
#include "vars/variables.h"

namespace orvel {
namespace {

// Reduces a condition to exactly 1 or 0, so that a mask result or another nonzero value does not
// reach the variable as it is.
float Flag(bool b) {
  return b ? 1.0f : 0.0f;
}

// The index is not checked. The installers below pass 1 and 2, so the array needs at least three
// records; record 0 is not read here.
const JoystickState& Pad(Engine& engine, int record) {
  return engine.input.joystickStates[static_cast<size_t>(record)];
}

// --- fields of the event with their own reading rule
float ReadAlternateFrame(Engine& engine, Event&) {
  return Flag(engine.app.alternateFrame != 0);
}
float ReadCurrentState(Engine& engine, Event&) {
  // The lookup can give null, and the variable then reads as 0.
  const Event* e = EventAt(engine.events, engine.events.currentEvent);
  return e ? static_cast<float>(e->get(fld::state)) : 0.0f;
}
float ReadCurrentEvent(Engine& engine, Event&) {
  return static_cast<float>(engine.events.currentEvent);
}
// The sum is made in double and rounded to float once, so a large integer offset is not rounded
// before the addition. An offset of 16 and a position of 100.5 give 116.5.
template <I32Field Offset, F32Field Position>
float ReadCentre(Engine&, Event& e) {
  return static_cast<float>(e.get(Offset) + static_cast<double>(e.get(Position)));
}
// The parent is stored relative to the running event: -3 while event 10 runs gives 7. The base is
// currentEvent even if e is another record. The 64-bit sum cannot overflow.
float ReadParentIndex(Engine& engine, Event& e) {
  return static_cast<float>(static_cast<int64_t>(e.get(fld::cParent)) + engine.events.currentEvent);
}

// The left (top) edge of the frame zoomed about its centre.
template <F32Field Position, I32Field FrameSize, F32Field ExplicitSize>
float ReadZoomedEdge(Engine&, Event& e) {
  // The zoom is a percentage, except that 9999 and above means the width comes from the explicit
  // size field.
  const float zoom = e.get(fld::dZoom);
  const double frame = e.get(FrameSize);
  double w;
  // At exactly 100 the frame size is taken as it is, so no rounding from the factor 0.01 can shift
  // the edge away from the position.
  if (zoom >= 9999)
    w = e.get(ExplicitSize);
  else if (zoom == 100)
    w = frame;
  else
    w = frame * zoom * 0.01;
  // Half the frame leads to the centre, half the zoomed size back to the edge. Position 50, frame
  // 40 and zoom 200 give w = 80 and the edge 50 + 20 - 40 = 30; zoom 50 gives w = 20 and the edge
  // 60.
  return static_cast<float>(e.get(Position) + frame * 0.5 - w * 0.5);
}

// --- mouse
template <int Bit>
float ReadMouseFlag(Engine& engine, Event&) {
  return Flag((engine.app.mouseFrameFlags & Bit) != 0);
}
float ReadMouseX(Engine& engine, Event&) {
  return static_cast<float>(engine.app.mouseX);
}
float ReadMouseY(Engine& engine, Event&) {
  return static_cast<float>(engine.app.mouseY);
}
// The stored value is passed on as a number, not reduced to 0 or 1.
float ReadCursorConfined(Engine& engine, Event&) {
  return static_cast<float>(engine.system.cursorConfined);
}

// --- keys, joysticks and the virtual inputs
int32_t InputState::*const kKeys[] = {
    &InputState::keyUp,   &InputState::keyRight, &InputState::keyDown,
    &InputState::keyLeft, &InputState::keySpace, &InputState::keyShift,
    &InputState::keyZ,    &InputState::keyX,     &InputState::keyC};
// Positions in kKeys. The space key sits between the directions and the buttons, so the buttons
// start at 5 (keyShift) and need an offset of their own; a reordered kKeys has to be matched here.
enum KeyIndex { KeyUpIndex, KeyRightIndex, KeyDownIndex, KeyLeftIndex, KeySpaceIndex, KeyButton1 };

// Directions run clockwise from up: 0 up, 1 right, 2 down, 3 left, with negative y as up. A
// centred stick (0, 0) points nowhere, and a diagonal points in two directions at once. No dead
// zone is applied: a deflection of 1 already counts.
bool PadPoints(const JoystickState& p, int direction) {
  switch (direction) {
    case 0:
      return p.y < 0;
    case 1:
      return p.x > 0;
    case 2:
      return p.y > 0;
    default:
      return p.x < 0;
  }
}

// Key is a position in kKeys, not a virtual input; the two orders part after the four directions.
template <int Key>
float ReadKey(Engine& engine, Event&) {
  return Flag(engine.input.*kKeys[Key] != 0);
}
template <int Direction>
float ReadKeyOrPadDirection(Engine& engine, Event&) {
  const InputState& in = engine.input;
  // One source is enough. Direction serves all three because kKeys, PadPoints and the virtual
  // inputs from InputUp on use the same order.
  return Flag(in.virtualInputs[InputUp + Direction] != 0 || in.*kKeys[Direction] != 0 ||
              PadPoints(Pad(engine, 1), Direction));
}
template <int Button>
float ReadKeyOrPadButton(Engine& engine, Event&) {  // Button 0..3: logical buttons 1..4
  const InputState& in = engine.input;
  // Button 0 looks at the virtual input InputButton1, at kKeys[5], which is keyShift, and at
  // logicalButtons[0].
  return Flag(in.virtualInputs[InputButton1 + Button] != 0 || in.*kKeys[KeyButton1 + Button] != 0 ||
              Pad(engine, 1).logicalButtons[Button] != 0);
}
template <int Record, int Direction>
float ReadPadDirection(Engine& engine, Event&) {
  return Flag(PadPoints(Pad(engine, Record), Direction));
}
// Button is the array index and counts from 0, so the first button is 0.
template <int Record, int Button>
float ReadPadButton(Engine& engine, Event&) {
  return Flag(Pad(engine, Record).logicalButtons[Button] != 0);
}
template <int Record>
float ReadPadSingleButton(Engine& engine, Event&) {
  // The loop cannot stop at the first pressed button, since a second one turns the result into 0.
  // Index 2 alone gives 3; indices 2 and 5 together give pressed = 2 and so 0. A result of 0
  // therefore means either no button or several.
  int pressed = 0, number = 0;
  const JoystickState& p = Pad(engine, Record);
  for (size_t k = 0; k < p.physicalButtons.size(); ++k)
    if (p.physicalButtons[k]) {
      ++pressed;
      number = static_cast<int>(k) + 1;
    }
  return pressed == 1 ? static_cast<float>(number) : 0.0f;
}
// The axis is chosen by a member pointer at compile time, and its stored value is returned without
// scaling.
template <int Record, int32_t JoystickState::*Axis>
float ReadPadAxis(Engine& engine, Event&) {
  return static_cast<float>(Pad(engine, Record).*Axis);
}
// Only a counter of exactly 1 reads as 1; 0 and values from 2 up read as 0.
template <int Counter>
float ReadPressedThisFrame(Engine& engine, Event&) {
  return Flag(engine.input.holdCounters[Counter] == 1);
}
template <int Counter>
float ReadHoldCounter(Engine& engine, Event&) {
  return static_cast<float>(engine.input.holdCounters[Counter]);
}

// --- engine settings and status
template <auto Member>
float ReadApp(Engine& engine, Event&) {
  // The cast serves members of different types. An integer beyond 16777216 may be rounded, as
  // float has no more exact digits.
  return static_cast<float>(engine.app.*Member);
}
float ReadUse3D(Engine& engine, Event&) {
  return Flag(engine.d3d.use3D != 0);
}
float ReadScreenMode(Engine& engine, Event&) {
  const AppState& a = engine.app;
  // Full screen comes first, because windowModeOption may still hold a window mode that is then
  // not in force.
  if (a.fullScreenChosen) return 1;
  if (a.windowModeOption >= 3 && a.windowModeOption <= 7)
    return static_cast<float>(a.windowModeOption - 1);
  return 0;
}
float ReadReload(Engine& engine, Event&) {
  return Flag(engine.app.reloadFlag != 0);
}
float ReadColor(Engine& engine, Event&) {
  return Flag(engine.app.colorDepth32 != 0);
}
// The stored scale is a fraction and the variable is in percent, as in WriteSoundVolume: 0.5 reads
// as 50.
float ReadSoundVolume(Engine& engine, Event&) {
  return static_cast<float>(engine.app.soundVolumeScale * 100.0);
}
float ReadMusicVolume(Engine& engine, Event&) {
  return static_cast<float>(engine.app.musicVolumeScale * 100.0);
}

template <int K>
float ReadGlobal(Engine& engine, Event&) {
  return GlobalValue(engine.vars, K);
}

using Readers = std::array<VariableReader, kVariableCount>;

// Expands to one installation per index: with First = 200, K = 5 makes variable 205 read
// fld::i(5). The field becomes a template argument, so FieldOf has to be usable at compile time.
template <int First, auto FieldOf, size_t... K>
void InstallBank(VariableState& vars, std::index_sequence<K...>) {
  (InstallFieldReader<FieldOf(static_cast<int>(K))>(vars, First + K), ...);
}
// Sets reader and slot together. Both have to name the same global, or the inline path and the
// call would give different values.
template <size_t... K>
void InstallGlobals(VariableState& vars, std::index_sequence<K...>) {
  ((vars.variableReaders[kFirstGlobalVariable + K] = ReadGlobal<static_cast<int>(K)>,
    vars.readSlots[kFirstGlobalVariable + K] = GlobalSlot(static_cast<int>(K))),
   ...);
}
// Lays out one joystick in ten numbers: directions at 0..3, buttons at 5..8 and the single button
// at 9. Offset 4 is left out, so 614 and 624 keep the zero reader.
template <int First, int Record>
void InstallPad(Readers& r) {
  r[First + 0] = ReadPadDirection<Record, 0>;
  r[First + 1] = ReadPadDirection<Record, 1>;
  r[First + 2] = ReadPadDirection<Record, 2>;
  r[First + 3] = ReadPadDirection<Record, 3>;
  r[First + 5] = ReadPadButton<Record, 0>;
  r[First + 6] = ReadPadButton<Record, 1>;
  r[First + 7] = ReadPadButton<Record, 2>;
  r[First + 8] = ReadPadButton<Record, 3>;
  r[First + 9] = ReadPadSingleButton<Record>;
}
// The offsets follow the order of the names in the name table, from P_X at 0 to PV2 at 9.
template <int First, int Record>
void InstallPadAxes(Readers& r) {
  r[First + 0] = ReadPadAxis<Record, &JoystickState::x>;
  r[First + 1] = ReadPadAxis<Record, &JoystickState::y>;
  r[First + 2] = ReadPadAxis<Record, &JoystickState::z>;
  r[First + 3] = ReadPadAxis<Record, &JoystickState::rx>;
  r[First + 4] = ReadPadAxis<Record, &JoystickState::ry>;
  r[First + 5] = ReadPadAxis<Record, &JoystickState::rz>;
  r[First + 6] = ReadPadAxis<Record, &JoystickState::slider1>;
  r[First + 7] = ReadPadAxis<Record, &JoystickState::slider2>;
  r[First + 8] = ReadPadAxis<Record, &JoystickState::pov1>;
  r[First + 9] = ReadPadAxis<Record, &JoystickState::pov2>;
}
// One index selects the same input in three blocks: K = 4 is the space key at 604 and counter 4 at
// 664 and 674. ReadKey indexes kKeys with K, so the sequence must not be longer than that array.
template <size_t... K>
void InstallInputCounters(Readers& r, std::index_sequence<K...>) {
  ((r[660 + K] = ReadPressedThisFrame<static_cast<int>(K)>), ...);
  ((r[670 + K] = ReadHoldCounter<static_cast<int>(K)>), ...);
  ((r[600 + K] = ReadKey<static_cast<int>(K)>), ...);
}

}  // namespace

// Rebuilds both tables completely, so a repeated call leaves no entry from before.
void InstallVariableReaders(VariableState& vars) {
  Readers& r = vars.variableReaders;
  // Gives gaps such as 79 a reader that can be called, so they need no null test.
  r.fill(ReadZeroVariable);
  // Numbers assigned through r alone keep this cleared slot; a leftover field slot would describe
  // a plain load where a rule has to run.
  vars.readSlots.fill({});
  // Fields of the event.
  InstallFieldReader<fld::cRetVal>(vars, 1);
  InstallFieldReader<fld::cAnmCnt>(vars, 2);
  InstallFieldReader<fld::cAnimY>(vars, 3);
  InstallFieldReader<fld::cNowFlg>(vars, 4);
  InstallFieldReader<fld::cHitEvt>(vars, 5);
  InstallFieldReader<fld::cScrCnt>(vars, 6);
  r[7] = ReadAlternateFrame;
  r[8] = ReadCurrentState;
  r[9] = ReadCurrentEvent;
  InstallFieldReader<fld::cXpos>(vars, 10);
  InstallFieldReader<fld::cYpos>(vars, 11);
  InstallFieldReader<fld::cZpos>(vars, 12);
  InstallFieldReader<fld::cXnpos>(vars, 13);
  InstallFieldReader<fld::cYnpos>(vars, 14);
  InstallFieldReader<fld::cZnpos>(vars, 15);
  InstallFieldReader<fld::dSXsiz>(vars, 16);
  InstallFieldReader<fld::dSYsiz>(vars, 17);
  InstallFieldReader<fld::cXadd>(vars, 18);
  InstallFieldReader<fld::cYadd>(vars, 19);
  InstallFieldReader<fld::cZadd>(vars, 20);
  InstallFieldReader<fld::cNowAnm>(vars, 21);
  InstallFieldReader<fld::cNowFrm>(vars, 22);
  InstallFieldReader<fld::cAnimSp>(vars, 23);
  InstallFieldReader<fld::dAngle>(vars, 24);
  InstallFieldReader<fld::dDwType>(vars, 25);
  InstallFieldReader<fld::dFallSp>(vars, 26);
  // Further arguments are more numbers for the same field: 27 and 31 read one value under two
  // names, and 29, 33 and 69 do so under three.
  InstallFieldReader<fld::dWaveWt>(vars, 27, 31);
  InstallFieldReader<fld::dWaveSz>(vars, 28, 32);
  InstallFieldReader<fld::dWaveSp>(vars, 29, 33, 69);
  InstallFieldReader<fld::dWaveMd>(vars, 30, 34);
  InstallFieldReader<fld::dGapSz>(vars, 35);
  InstallFieldReader<fld::dBlend>(vars, 36);
  InstallFieldReader<fld::dZoom>(vars, 37);
  InstallFieldReader<fld::cXlsadd>(vars, 38);
  InstallFieldReader<fld::cYlsadd>(vars, 39);
  InstallFieldReader<fld::dXdwpos>(vars, 40);
  InstallFieldReader<fld::dYdwpos>(vars, 41);
  InstallFieldReader<fld::dDrawFn>(vars, 42);
  InstallFieldReader<fld::cHitX1>(vars, 43);
  InstallFieldReader<fld::cHitY1>(vars, 44);
  InstallFieldReader<fld::cHitX2>(vars, 45);
  InstallFieldReader<fld::cHitY2>(vars, 46);
  // The six centres use one pair of offsets with three pairs of positions; an X offset has to stay
  // with an X position.
  r[47] = ReadCentre<fld::centreOffsetX, fld::cXpos>;
  r[48] = ReadCentre<fld::centreOffsetY, fld::cYpos>;
  r[49] = ReadCentre<fld::centreOffsetX, fld::cXnpos>;
  r[50] = ReadCentre<fld::centreOffsetY, fld::cYnpos>;
  r[51] = ReadCentre<fld::centreOffsetX, fld::dXdwpos>;
  r[52] = ReadCentre<fld::centreOffsetY, fld::dYdwpos>;
  InstallFieldReader<fld::cMAngle>(vars, 53);
  InstallFieldReader<fld::cMSpeed>(vars, 54);
  // The absolute index of the parent; 59 below gives the stored relative one.
  r[55] = ReadParentIndex;
  InstallFieldReader<fld::dLayer>(vars, 56);
  InstallFieldReader<fld::dBMPID>(vars, 57);
  InstallFieldReader<fld::cHitDir>(vars, 58);
  InstallFieldReader<fld::cParent>(vars, 59);
  InstallFieldReader<fld::cHitRan>(vars, 60);
  InstallFieldReader<fld::dDrawX1>(vars, 61);
  InstallFieldReader<fld::dDrawY1>(vars, 62);
  InstallFieldReader<fld::dDrawX2>(vars, 63);
  InstallFieldReader<fld::dDrawY2>(vars, 64);
  InstallFieldReader<fld::cDataCp>(vars, 65);
  InstallFieldReader<fld::cInitX>(vars, 66);
  InstallFieldReader<fld::cInitY>(vars, 67);
  InstallFieldReader<fld::cActEvt>(vars, 68);
  // Mouse.
  r[70] = ReadMouseFlag<MouseLeftDown>;
  r[71] = ReadMouseFlag<MouseRightDown>;
  r[72] = ReadMouseFlag<MouseLeftHeld>;
  r[73] = ReadMouseFlag<MouseRightHeld>;
  r[74] = ReadMouseFlag<MouseLeftDouble>;
  r[75] = ReadMouseFlag<MouseRightDouble>;
  r[76] = ReadMouseX;
  r[77] = ReadMouseY;
  r[78] = ReadCursorConfined;
  // Key-or-joystick directions and buttons.
  r[80] = ReadKeyOrPadDirection<0>;
  r[81] = ReadKeyOrPadDirection<1>;
  r[82] = ReadKeyOrPadDirection<2>;
  r[83] = ReadKeyOrPadDirection<3>;
  // Space has neither a virtual input nor a joystick button here, so 84 reads the key alone,
  // unlike its neighbours.
  r[84] = ReadKey<KeySpaceIndex>;
  r[85] = ReadKeyOrPadButton<0>;
  r[86] = ReadKeyOrPadButton<1>;
  r[87] = ReadKeyOrPadButton<2>;
  r[88] = ReadKeyOrPadButton<3>;
  // Engine settings and status.
  r[89] = ReadApp<&AppState::sleepMode>;
  r[90] = ReadApp<&AppState::framesPerSecond>;
  r[91] = ReadApp<&AppState::vsyncEnabled>;
  r[92] = ReadApp<&AppState::screenFade>;
  r[93] = ReadApp<&AppState::pacingEnabled>;
  r[94] = ReadApp<&AppState::currentScene>;
  r[95] = ReadApp<&AppState::frameSkipEnabled>;
  r[96] = ReadApp<&AppState::showLoadProgress>;
  r[97] = ReadApp<&AppState::hitCompare>;
  r[98] = ReadApp<&AppState::frameInterval>;
  r[99] = ReadUse3D;
  // The banks.
  InstallBank<100, fld::b>(vars, std::make_index_sequence<fld::kBBankSize>{});
  // The sizes come from the record's own constants; a larger bank must still end before the next
  // installed number, here 300.
  InstallBank<200, fld::i>(vars, std::make_index_sequence<fld::kIBankSize>{});
  InstallBank<300, fld::l>(vars, std::make_index_sequence<fld::kLBankSize>{});
  InstallBank<400, fld::f>(vars, std::make_index_sequence<fld::kFloatBankSize>{});
  InstallGlobals(vars, std::make_index_sequence<kGlobalVariableCount>{});
  // Path state and zoomed positions.
  InstallFieldReader<fld::cPthEvt>(vars, 180);
  InstallFieldReader<fld::cPtNPoi>(vars, 181);
  InstallFieldReader<fld::cPtNSpd>(vars, 182);
  InstallFieldReader<fld::cPtWait>(vars, 183);
  // Each edge needs position, frame size and explicit size of the same axis. 184 and 185 start
  // from cXnpos and cYnpos, 186 and 187 from dXdwpos and dYdwpos.
  r[184] = ReadZoomedEdge<fld::cXnpos, fld::frameWidth, fld::dSXsiz>;
  r[185] = ReadZoomedEdge<fld::cYnpos, fld::frameHeight, fld::dSYsiz>;
  r[186] = ReadZoomedEdge<fld::dXdwpos, fld::frameWidth, fld::dSXsiz>;
  r[187] = ReadZoomedEdge<fld::dYdwpos, fld::frameHeight, fld::dSYsiz>;
  // Keys (600-608), pressed this frame (660-668), hold counters (670-678).
  InstallInputCounters(r, std::make_index_sequence<HoldCounterCount>{});
  // Joysticks 1 and 2.
  InstallPad<610, 1>(r);
  InstallPad<620, 2>(r);
  InstallPadAxes<640, 1>(r);
  InstallPadAxes<650, 2>(r);
  // Display mode, relaunch, colour depth, volumes.
  r[630] = ReadScreenMode;
  r[631] = ReadReload;
  r[632] = ReadColor;
  r[633] = ReadSoundVolume;
  r[634] = ReadMusicVolume;
}

}  // namespace orvel
