#include <utility>

#include "app/system_services.h"
#include "events/animation_steppers.h"
#include "events/path_follower.h"
#include "vars/variable_access.h"
#include "vars/variables.h"

namespace orvel {
namespace {

int32_t Trunc(float v) { return plat::TruncToInt32(v); }

// --- fields of the event with their own writing rule
// Moves the initial source rectangle and the current source rows to a new top.
void WriteAnimationTop(Engine&, Event& e, float v) {
  const int32_t top = Trunc(v);
  const int64_t height = static_cast<int64_t>(e.get(fld::initRectBottom)) - e.get(fld::cAnimY);
  e.set(fld::cAnimY, top);
  e.set(fld::initRectBottom, static_cast<int32_t>(top + height));
  SetSourceRows(e, e.get(fld::cNowFrm));
}
void WriteAlternateFrame(Engine& engine, Event&, float v) { engine.app.alternateFrame = v != 0 ? 1 : 0; }
void WriteCurrentState(Engine& engine, Event&, float v) {
  if (Event* e = EventAt(engine.events, engine.events.currentEvent)) e->set(fld::state, Trunc(v));
}
template <I32Field Offset>
void WriteCentreOffset(Engine&, Event& e, float v) {
  e.set(Offset, Trunc(v));
}
template <I32Field Offset, F32Field Position>
void WriteCentrePosition(Engine&, Event& e, float v) {
  e.set(Position, static_cast<float>(v - static_cast<double>(e.get(Offset))));
}
void WriteParentIndex(Engine& engine, Event& e, float v) {
  e.set(fld::cParent, static_cast<int32_t>(static_cast<int64_t>(Trunc(v)) - engine.events.currentEvent));
}
void WritePathEvent(Engine& engine, Event& e, float v) {
  const int32_t path = Trunc(v);
  if (path != e.get(fld::cPthEvt) && EventHasKind(engine.events, path, PathEvent))
    AttachPath(engine.events, e, path);
}

// --- mouse: the cursor follows the new position
void MoveCursorTo(Engine& engine, int32_t x, int32_t y) {
  AppState& a = engine.app;
  engine.host.setCursorPos({a.windowX + x, a.windowY + y});
  if (engine.input.inputDeviceMask & 2) {
    engine.input.cursorEventRequest = 1;
    engine.input.cursorX = x;
    engine.input.cursorY = y;
  }
}
void WriteMouseX(Engine& engine, Event&, float v) {
  engine.app.mouseX = Trunc(v);
  MoveCursorTo(engine, engine.app.mouseX, engine.app.mouseY);
}
void WriteMouseY(Engine& engine, Event&, float v) {
  engine.app.mouseY = Trunc(v);
  MoveCursorTo(engine, engine.app.mouseX, engine.app.mouseY);
}
void WriteCursorConfined(Engine& engine, Event&, float v) {
  if (v != 0) {
    ConfineCursorToScreen(engine);
  } else {
    ReleaseCursor(engine);
    engine.system.cursorConfined = 0;
  }
}

// --- engine settings
template <auto Member>
void WriteAppInt(Engine& engine, Event&, float v) {
  engine.app.*Member = Trunc(v);
}
void WriteVsync(Engine& engine, Event&, float v) {
  AppState& a = engine.app;
  if (!a.noVsyncOption) a.vsyncEnabled = Trunc(v);
  a.vsyncOptionGiven = 1;
}
void WriteHitCompare(Engine& engine, Event&, float v) { engine.app.hitCompare = v; }

// sScreen values 0..6 as window modes: window, full screen, w2, w3, w4, wh, wq.
void WriteScreenMode(Engine& engine, Event&, float v) {
  static constexpr int32_t kModes[] = {2, 1, 3, 4, 5, 6, 7};
  AppState& a = engine.app;
  const int32_t choice = Trunc(v);
  if (choice < 0 || choice > 6) return;
  const int32_t mode = kModes[choice];
  if (mode == 1) {
    if (!a.fullScreenChosen) a.screenModeRequest = mode;
  } else if (a.fullScreenChosen || a.windowModeOption != mode) {
    a.screenModeRequest = mode;
  }
}
void WriteReload(Engine& engine, Event&, float v) { engine.app.reloadFlag = v != 0 ? 1 : 0; }
void WriteColor(Engine& engine, Event&, float v) {
  AppState& a = engine.app;
  if (v != 0 && !a.colorDepth32) a.colorDepthRequest = 2;
  else if (v == 0 && a.colorDepth32) a.colorDepthRequest = 1;
}
void WriteSoundVolume(Engine& engine, Event&, float v) {
  engine.app.soundVolumeScale = static_cast<float>(v * 0.01);
}
void WriteMusicVolume(Engine& engine, Event&, float v) {
  engine.app.musicVolumeScale = static_cast<float>(v * 0.01);
}

template <int K>
void WriteGlobal(Engine& engine, Event&, float v) {
  engine.vars.globalVariables[K] = Trunc(v);
}

using Writers = std::array<VariableWriter, kVariableCount>;

template <int First, auto FieldOf, size_t... K>
void InstallBank(Writers& w, std::index_sequence<K...>) {
  ((w[First + K] = WriteField<FieldOf(static_cast<int>(K))>), ...);
}
template <size_t... K>
void InstallGlobals(Writers& w, std::index_sequence<K...>) {
  ((w[kFirstGlobalVariable + K] = WriteGlobal<static_cast<int>(K)>), ...);
}

}  // namespace

void DoNothing(Engine&, Event&, float) {}

VariableState::VariableState() {
  variableReaders.fill(ReadZeroVariable);
  variableWriters.fill(DoNothing);
}

void InstallVariableWriters(VariableState& vars) {
  Writers& w = vars.variableWriters;
  w.fill(DoNothing);
  // Fields of the event (9 cEvtID, 38 and 39 the last movement, 51 and 52 the drawn
  // centre are read-only).
  w[1] = WriteField<fld::cRetVal>;
  w[2] = WriteField<fld::cAnmCnt>;
  w[3] = WriteAnimationTop;
  w[4] = WriteField<fld::cNowFlg>;
  w[5] = WriteField<fld::cHitEvt>;
  w[6] = WriteField<fld::cScrCnt>;
  w[7] = WriteAlternateFrame;
  w[8] = WriteCurrentState;
  w[10] = WriteField<fld::cXpos>;
  w[11] = WriteField<fld::cYpos>;
  w[12] = WriteField<fld::cZpos>;
  w[13] = WriteField<fld::cXnpos>;
  w[14] = WriteField<fld::cYnpos>;
  w[15] = WriteField<fld::cZnpos>;
  w[16] = WriteField<fld::dSXsiz>;
  w[17] = WriteField<fld::dSYsiz>;
  w[18] = WriteField<fld::cXadd>;
  w[19] = WriteField<fld::cYadd>;
  w[20] = WriteField<fld::cZadd>;
  w[21] = WriteField<fld::cNowAnm>;
  w[22] = WriteField<fld::cNowFrm>;
  w[23] = WriteField<fld::cAnimSp>;
  w[24] = WriteField<fld::dAngle>;
  w[25] = WriteField<fld::dDwType>;
  w[26] = WriteField<fld::dFallSp>;
  w[27] = w[31] = WriteField<fld::dWaveWt>;
  w[28] = w[32] = WriteField<fld::dWaveSz>;
  w[29] = w[33] = w[69] = WriteField<fld::dWaveSp>;
  w[30] = w[34] = WriteField<fld::dWaveMd>;
  w[35] = WriteField<fld::dGapSz>;
  w[36] = WriteField<fld::dBlend>;
  w[37] = WriteField<fld::dZoom>;
  w[40] = WriteField<fld::dXdwpos>;
  w[41] = WriteField<fld::dYdwpos>;
  w[42] = WriteField<fld::dDrawFn>;
  w[43] = WriteField<fld::cHitX1>;
  w[44] = WriteField<fld::cHitY1>;
  w[45] = WriteField<fld::cHitX2>;
  w[46] = WriteField<fld::cHitY2>;
  w[47] = WriteCentreOffset<fld::centreOffsetX>;
  w[48] = WriteCentreOffset<fld::centreOffsetY>;
  w[49] = WriteCentrePosition<fld::centreOffsetX, fld::cXnpos>;
  w[50] = WriteCentrePosition<fld::centreOffsetY, fld::cYnpos>;
  w[53] = WriteField<fld::cMAngle>;
  w[54] = WriteField<fld::cMSpeed>;
  w[55] = WriteParentIndex;
  w[56] = WriteField<fld::dLayer>;
  w[57] = WriteField<fld::dBMPID>;
  w[58] = WriteField<fld::cHitDir>;
  w[59] = WriteField<fld::cParent>;
  w[60] = WriteField<fld::cHitRan>;
  w[61] = WriteField<fld::dDrawX1>;
  w[62] = WriteField<fld::dDrawY1>;
  w[63] = WriteField<fld::dDrawX2>;
  w[64] = WriteField<fld::dDrawY2>;
  w[65] = WriteField<fld::cDataCp>;
  w[66] = WriteField<fld::cInitX>;
  w[67] = WriteField<fld::cInitY>;
  w[68] = WriteField<fld::cActEvt>;
  // Mouse.
  w[76] = WriteMouseX;
  w[77] = WriteMouseY;
  w[78] = WriteCursorConfined;
  // Engine settings.
  w[89] = WriteAppInt<&AppState::sleepMode>;
  w[91] = WriteVsync;
  w[92] = WriteAppInt<&AppState::screenFade>;
  w[93] = WriteAppInt<&AppState::pacingEnabled>;
  w[95] = WriteAppInt<&AppState::frameSkipEnabled>;
  w[96] = WriteAppInt<&AppState::showLoadProgress>;
  w[97] = WriteHitCompare;
  // The banks.
  InstallBank<100, fld::b>(w, std::make_index_sequence<fld::kBBankSize>{});
  InstallBank<200, fld::i>(w, std::make_index_sequence<fld::kIBankSize>{});
  InstallBank<300, fld::l>(w, std::make_index_sequence<fld::kLBankSize>{});
  InstallBank<400, fld::f>(w, std::make_index_sequence<fld::kFloatBankSize>{});
  InstallGlobals(w, std::make_index_sequence<kGlobalVariableCount>{});
  // Path state.
  w[180] = WritePathEvent;
  w[181] = WriteField<fld::cPtNPoi>;
  w[182] = WriteField<fld::cPtNSpd>;
  w[183] = WriteField<fld::cPtWait>;
  // Display mode, relaunch, colour depth, volumes.
  w[630] = WriteScreenMode;
  w[631] = WriteReload;
  w[632] = WriteColor;
  w[633] = WriteSoundVolume;
  w[634] = WriteMusicVolume;
}

}  // namespace orvel
