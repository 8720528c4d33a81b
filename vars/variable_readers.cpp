#include <utility>

#include "vars/variable_access.h"
#include "vars/variables.h"

namespace orvel {
namespace {

float Flag(bool b) { return b ? 1.0f : 0.0f; }

const JoystickState& Pad(Engine& engine, int record) {
  return engine.input.joystickStates[static_cast<size_t>(record)];
}

// --- fields of the event with their own reading rule
float ReadAlternateFrame(Engine& engine, Event&) { return Flag(engine.app.alternateFrame != 0); }
float ReadCurrentState(Engine& engine, Event&) {
  const Event* e = EventAt(engine.events, engine.events.currentEvent);
  return e ? static_cast<float>(e->get(fld::state)) : 0.0f;
}
float ReadCurrentEvent(Engine& engine, Event&) {
  return static_cast<float>(engine.events.currentEvent);
}
template <I32Field Offset, F32Field Position>
float ReadCentre(Engine&, Event& e) {
  return static_cast<float>(e.get(Offset) + static_cast<double>(e.get(Position)));
}
float ReadParentIndex(Engine& engine, Event& e) {
  return static_cast<float>(static_cast<int64_t>(e.get(fld::cParent)) + engine.events.currentEvent);
}

// The left (top) edge of the frame zoomed about its centre.
template <F32Field Position, I32Field FrameSize, F32Field ExplicitSize>
float ReadZoomedEdge(Engine&, Event& e) {
  const float zoom = e.get(fld::dZoom);
  const double frame = e.get(FrameSize);
  double w;
  if (zoom >= 9999) w = e.get(ExplicitSize);
  else if (zoom == 100) w = frame;
  else w = frame * zoom * 0.01;
  return static_cast<float>(e.get(Position) + frame * 0.5 - w * 0.5);
}

// --- mouse
template <int Bit>
float ReadMouseFlag(Engine& engine, Event&) {
  return Flag((engine.app.mouseFrameFlags & Bit) != 0);
}
float ReadMouseX(Engine& engine, Event&) { return static_cast<float>(engine.app.mouseX); }
float ReadMouseY(Engine& engine, Event&) { return static_cast<float>(engine.app.mouseY); }
float ReadCursorConfined(Engine& engine, Event&) {
  return static_cast<float>(engine.system.cursorConfined);
}

// --- keys, joysticks and the virtual inputs
int32_t InputState::*const kKeys[] = {&InputState::keyUp,    &InputState::keyRight,
                                      &InputState::keyDown,  &InputState::keyLeft,
                                      &InputState::keySpace, &InputState::keyShift,
                                      &InputState::keyZ,     &InputState::keyX,
                                      &InputState::keyC};
enum KeyIndex { KeyUpIndex, KeyRightIndex, KeyDownIndex, KeyLeftIndex, KeySpaceIndex, KeyButton1 };

bool PadPoints(const JoystickState& p, int direction) {
  switch (direction) {
    case 0: return p.y < 0;
    case 1: return p.x > 0;
    case 2: return p.y > 0;
    default: return p.x < 0;
  }
}

template <int Key>
float ReadKey(Engine& engine, Event&) {
  return Flag(engine.input.*kKeys[Key] != 0);
}
template <int Direction>
float ReadKeyOrPadDirection(Engine& engine, Event&) {
  const InputState& in = engine.input;
  return Flag(in.virtualInputs[InputUp + Direction] != 0 || in.*kKeys[Direction] != 0 ||
              PadPoints(Pad(engine, 1), Direction));
}
template <int Button>
float ReadKeyOrPadButton(Engine& engine, Event&) {  // Button 0..3: logical buttons 1..4
  const InputState& in = engine.input;
  return Flag(in.virtualInputs[InputButton1 + Button] != 0 || in.*kKeys[KeyButton1 + Button] != 0 ||
              Pad(engine, 1).logicalButtons[Button] != 0);
}
template <int Record, int Direction>
float ReadPadDirection(Engine& engine, Event&) {
  return Flag(PadPoints(Pad(engine, Record), Direction));
}
template <int Record, int Button>
float ReadPadButton(Engine& engine, Event&) {
  return Flag(Pad(engine, Record).logicalButtons[Button] != 0);
}
template <int Record>
float ReadPadSingleButton(Engine& engine, Event&) {
  int pressed = 0, number = 0;
  const JoystickState& p = Pad(engine, Record);
  for (size_t k = 0; k < p.physicalButtons.size(); ++k)
    if (p.physicalButtons[k]) {
      ++pressed;
      number = static_cast<int>(k) + 1;
    }
  return pressed == 1 ? static_cast<float>(number) : 0.0f;
}
template <int Record, int32_t JoystickState::*Axis>
float ReadPadAxis(Engine& engine, Event&) {
  return static_cast<float>(Pad(engine, Record).*Axis);
}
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
  return static_cast<float>(engine.app.*Member);
}
float ReadUse3D(Engine& engine, Event&) { return Flag(engine.d3d.use3D != 0); }
float ReadScreenMode(Engine& engine, Event&) {
  const AppState& a = engine.app;
  if (a.fullScreenChosen) return 1;
  if (a.windowModeOption >= 3 && a.windowModeOption <= 7)
    return static_cast<float>(a.windowModeOption - 1);
  return 0;
}
float ReadReload(Engine& engine, Event&) { return Flag(engine.app.reloadFlag != 0); }
float ReadColor(Engine& engine, Event&) { return Flag(engine.app.colorDepth32 != 0); }
float ReadSoundVolume(Engine& engine, Event&) {
  return static_cast<float>(engine.app.soundVolumeScale * 100.0);
}
float ReadMusicVolume(Engine& engine, Event&) {
  return static_cast<float>(engine.app.musicVolumeScale * 100.0);
}

template <int K>
float ReadGlobal(Engine& engine, Event&) {
  return static_cast<float>(engine.vars.globalVariables[K]);
}

using Readers = std::array<VariableReader, kVariableCount>;

template <int First, auto FieldOf, size_t... K>
void InstallBank(Readers& r, std::index_sequence<K...>) {
  ((r[First + K] = ReadField<FieldOf(static_cast<int>(K))>), ...);
}
template <size_t... K>
void InstallGlobals(Readers& r, std::index_sequence<K...>) {
  ((r[kFirstGlobalVariable + K] = ReadGlobal<static_cast<int>(K)>), ...);
}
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
template <size_t... K>
void InstallInputCounters(Readers& r, std::index_sequence<K...>) {
  ((r[660 + K] = ReadPressedThisFrame<static_cast<int>(K)>), ...);
  ((r[670 + K] = ReadHoldCounter<static_cast<int>(K)>), ...);
  ((r[600 + K] = ReadKey<static_cast<int>(K)>), ...);
}

}  // namespace

float ReadZeroVariable(Engine&, Event&) { return 0; }

void InstallVariableReaders(VariableState& vars) {
  Readers& r = vars.variableReaders;
  r.fill(ReadZeroVariable);
  // Fields of the event.
  r[1] = ReadField<fld::cRetVal>;
  r[2] = ReadField<fld::cAnmCnt>;
  r[3] = ReadField<fld::cAnimY>;
  r[4] = ReadField<fld::cNowFlg>;
  r[5] = ReadField<fld::cHitEvt>;
  r[6] = ReadField<fld::cScrCnt>;
  r[7] = ReadAlternateFrame;
  r[8] = ReadCurrentState;
  r[9] = ReadCurrentEvent;
  r[10] = ReadField<fld::cXpos>;
  r[11] = ReadField<fld::cYpos>;
  r[12] = ReadField<fld::cZpos>;
  r[13] = ReadField<fld::cXnpos>;
  r[14] = ReadField<fld::cYnpos>;
  r[15] = ReadField<fld::cZnpos>;
  r[16] = ReadField<fld::dSXsiz>;
  r[17] = ReadField<fld::dSYsiz>;
  r[18] = ReadField<fld::cXadd>;
  r[19] = ReadField<fld::cYadd>;
  r[20] = ReadField<fld::cZadd>;
  r[21] = ReadField<fld::cNowAnm>;
  r[22] = ReadField<fld::cNowFrm>;
  r[23] = ReadField<fld::cAnimSp>;
  r[24] = ReadField<fld::dAngle>;
  r[25] = ReadField<fld::dDwType>;
  r[26] = ReadField<fld::dFallSp>;
  r[27] = r[31] = ReadField<fld::dWaveWt>;
  r[28] = r[32] = ReadField<fld::dWaveSz>;
  r[29] = r[33] = r[69] = ReadField<fld::dWaveSp>;
  r[30] = r[34] = ReadField<fld::dWaveMd>;
  r[35] = ReadField<fld::dGapSz>;
  r[36] = ReadField<fld::dBlend>;
  r[37] = ReadField<fld::dZoom>;
  r[38] = ReadField<fld::cXlsadd>;
  r[39] = ReadField<fld::cYlsadd>;
  r[40] = ReadField<fld::dXdwpos>;
  r[41] = ReadField<fld::dYdwpos>;
  r[42] = ReadField<fld::dDrawFn>;
  r[43] = ReadField<fld::cHitX1>;
  r[44] = ReadField<fld::cHitY1>;
  r[45] = ReadField<fld::cHitX2>;
  r[46] = ReadField<fld::cHitY2>;
  r[47] = ReadCentre<fld::centreOffsetX, fld::cXpos>;
  r[48] = ReadCentre<fld::centreOffsetY, fld::cYpos>;
  r[49] = ReadCentre<fld::centreOffsetX, fld::cXnpos>;
  r[50] = ReadCentre<fld::centreOffsetY, fld::cYnpos>;
  r[51] = ReadCentre<fld::centreOffsetX, fld::dXdwpos>;
  r[52] = ReadCentre<fld::centreOffsetY, fld::dYdwpos>;
  r[53] = ReadField<fld::cMAngle>;
  r[54] = ReadField<fld::cMSpeed>;
  r[55] = ReadParentIndex;
  r[56] = ReadField<fld::dLayer>;
  r[57] = ReadField<fld::dBMPID>;
  r[58] = ReadField<fld::cHitDir>;
  r[59] = ReadField<fld::cParent>;
  r[60] = ReadField<fld::cHitRan>;
  r[61] = ReadField<fld::dDrawX1>;
  r[62] = ReadField<fld::dDrawY1>;
  r[63] = ReadField<fld::dDrawX2>;
  r[64] = ReadField<fld::dDrawY2>;
  r[65] = ReadField<fld::cDataCp>;
  r[66] = ReadField<fld::cInitX>;
  r[67] = ReadField<fld::cInitY>;
  r[68] = ReadField<fld::cActEvt>;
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
  InstallBank<100, fld::b>(r, std::make_index_sequence<fld::kBBankSize>{});
  InstallBank<200, fld::i>(r, std::make_index_sequence<fld::kIBankSize>{});
  InstallBank<300, fld::l>(r, std::make_index_sequence<fld::kLBankSize>{});
  InstallBank<400, fld::f>(r, std::make_index_sequence<fld::kFloatBankSize>{});
  InstallGlobals(r, std::make_index_sequence<kGlobalVariableCount>{});
  // Path state and zoomed positions.
  r[180] = ReadField<fld::cPthEvt>;
  r[181] = ReadField<fld::cPtNPoi>;
  r[182] = ReadField<fld::cPtNSpd>;
  r[183] = ReadField<fld::cPtWait>;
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
