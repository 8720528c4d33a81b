/*
 * Stores the values that scripts assign to variables and fills the table that finds a writer by
 * variable number. InstallVariableWriters first makes every number ignore writes, then adds plain
 * field writers, the banks, the globals and the functions defined here for variables with a rule
 * of their own. Such a function gets the engine, the addressed record and a float. Some change
 * that record, others the running event, the cursor or the AppState shared by the engine. Screen
 * mode and colour depth are not switched here; their writers just leave a request in AppState.
 */
#include <utility>

#include "engine/system_services.h"
#include "events/animation_steppers.h"
#include "events/path_follower.h"
#include "input/cursor.h"
#include "vars/variable_access.h"
#include "vars/variables.h"

namespace orvel {
namespace {

// The writers here that need an integer share this conversion, so fractions and out-of-range
// floats are treated alike by all of them.
int32_t Trunc(float v) {
  return plat::TruncToInt32(v);
}

// --- fields of the event with their own writing rule
// Moves the initial source rectangle and the current source rows to a new top.
void WriteAnimationTop(Engine&, Event& e, float v) {
  const int32_t top = Trunc(v);
  // Taken before cAnimY changes, since it needs the old top, and in 64 bits because the difference
  // of two int32_t can overflow. With top 32 and bottom 96 the height is 64; writing 128 then
  // gives top 128 and bottom 192.
  const int64_t height = static_cast<int64_t>(e.get(fld::initRectBottom)) - e.get(fld::cAnimY);
  e.set(fld::cAnimY, top);
  e.set(fld::initRectBottom, static_cast<int32_t>(top + height));
  // Comes last: it is handed just the record and the frame, so the new top has to be in the record
  // already.
  SetSourceRows(e, e.get(fld::cNowFrm));
}
void WriteAlternateFrame(Engine& engine, Event&, float v) {
  // Compared without truncating, so 0.5 also counts as on.
  engine.app.alternateFrame = v != 0 ? 1 : 0;
}
void WriteCurrentState(Engine& engine, Event&, float v) {
  // Goes to the running event, not to the record passed in. Without a running event the write is
  // dropped.
  if (Event* e = EventAt(engine.events, engine.events.currentEvent)) e->set(fld::state, Trunc(v));
}
template <I32Field Offset>
void WriteCentreOffset(Engine&, Event& e, float v) {
  // Changes the offset of the centre and leaves the position alone, whereas WriteCentrePosition
  // keeps the offset and moves the event.
  e.set(Offset, Trunc(v));
}
template <I32Field Offset, F32Field Position>
void WriteCentrePosition(Engine&, Event& e, float v) {
  // Solves centre = position + offset for the position: with offset 16, writing 100 stores 84.
  // Subtracting in double keeps the int32_t offset exact until the final rounding to float.
  e.set(Position, static_cast<float>(v - static_cast<double>(e.get(Offset))));
}
void WriteParentIndex(Engine& engine, Event& e, float v) {
  // The script gives an absolute event index, but cParent holds the distance from the running
  // event: with event 10 running, writing 7 stores -3.
  e.set(fld::cParent,
        static_cast<int32_t>(static_cast<int64_t>(Trunc(v)) - engine.events.currentEvent));
}
void WritePathEvent(Engine& engine, Event& e, float v) {
  const int32_t path = Trunc(v);
  // Writing the path already in use does nothing, so a script may repeat the assignment without
  // attaching again. A number that is not a path event leaves the current path in place.
  if (path != e.get(fld::cPthEvt) && EventHasKind(engine.events, path, PathEvent))
    AttachPath(engine.events, e, path);
}

// --- mouse: the cursor follows the new position
void WriteMouseX(Engine& engine, Event&, float v) {
  engine.app.mouseX = Trunc(v);
  // Moves the cursor with both coordinates, so the new X must be stored first; Y is the last one
  // known.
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
  // With noVsyncOption set the value is dropped, yet the option still counts as given.
  if (!a.noVsyncOption) a.vsyncEnabled = Trunc(v);
  a.vsyncOptionGiven = 1;
}
void WriteHitCompare(Engine& engine, Event&, float v) {
  engine.app.hitCompare = v;
}

// sScreen values 0..6 as window modes: window, full screen, w2, w3, w4, wh, wq.
void WriteScreenMode(Engine& engine, Event&, float v) {
  // Indexed by the script's value: 0 gives mode 2, 1 gives mode 1 (full screen) and 6 gives mode
  // 7. The range check before the lookup keeps the index inside these seven entries.
  static constexpr int32_t kModes[] = {2, 1, 3, 4, 5, 6, 7};
  AppState& a = engine.app;
  const int32_t choice = Trunc(v);
  if (choice < 0 || choice > 6) return;
  const int32_t mode = kModes[choice];
  if (mode == 1) {
    if (!a.fullScreenChosen) a.screenModeRequest = mode;
  } else if (a.fullScreenChosen || a.windowModeOption != mode) {
    // In full screen any window mode is a change, even the one in windowModeOption; in a window
    // only a different mode is.
    a.screenModeRequest = mode;
  }
}
void WriteReload(Engine& engine, Event&, float v) {
  engine.app.reloadFlag = v != 0 ? 1 : 0;
}
void WriteColor(Engine& engine, Event&, float v) {
  AppState& a = engine.app;
  // A request is made only when the value differs from the current depth: 2 to turn 32-bit colour
  // on, 1 to turn it off.
  if (v != 0 && !a.colorDepth32)
    a.colorDepthRequest = 2;
  else if (v == 0 && a.colorDepth32)
    a.colorDepthRequest = 1;
}
void WriteSoundVolume(Engine& engine, Event&, float v) {
  // Percent to factor: 50 becomes 0.5. Nothing is clamped, so 150 gives 1.5.
  engine.app.soundVolumeScale = static_cast<float>(v * 0.01);
}
void WriteMusicVolume(Engine& engine, Event&, float v) {
  engine.app.musicVolumeScale = static_cast<float>(v * 0.01);
}

template <int K>
void WriteGlobal(Engine& engine, Event&, float v) {
  StoreGlobalValue(engine.vars, K, v);
}

using Writers = std::array<VariableWriter, kVariableCount>;

// Pairs element K with number First + K, so i3 of the bank at 200 lands on 203.
template <int First, auto FieldOf, size_t... K>
void InstallBank(VariableState& vars, std::index_sequence<K...>) {
  (InstallFieldWriter<FieldOf(static_cast<int>(K))>(vars, First + K), ...);
}
template <size_t... K>
void InstallGlobals(VariableState& vars, std::index_sequence<K...>) {
  ((vars.variableWriters[kFirstGlobalVariable + K] = WriteGlobal<static_cast<int>(K)>,
    vars.writeSlots[kFirstGlobalVariable + K] = GlobalSlot(static_cast<int>(K))),
   ...);
}

}  // namespace

// The reference w and the vars passed to the helpers name the same table. Entries set through w
// get no write slot, so their writes run the function.
void InstallVariableWriters(VariableState& vars) {
  Writers& w = vars.variableWriters;
  w.fill(IgnoreWrite);
  vars.writeSlots.fill({});
  // Fields of the event (9 cEvtID, 38 and 39 the last movement, 51 and 52 the drawn
  // centre are read-only).
  InstallFieldWriter<fld::cRetVal>(vars, 1);
  InstallFieldWriter<fld::cAnmCnt>(vars, 2);
  w[3] = WriteAnimationTop;
  InstallFieldWriter<fld::cNowFlg>(vars, 4);
  InstallFieldWriter<fld::cHitEvt>(vars, 5);
  InstallFieldWriter<fld::cScrCnt>(vars, 6);
  w[7] = WriteAlternateFrame;
  w[8] = WriteCurrentState;
  InstallFieldWriter<fld::cXpos>(vars, 10);
  InstallFieldWriter<fld::cYpos>(vars, 11);
  InstallFieldWriter<fld::cZpos>(vars, 12);
  InstallFieldWriter<fld::cXnpos>(vars, 13);
  InstallFieldWriter<fld::cYnpos>(vars, 14);
  InstallFieldWriter<fld::cZnpos>(vars, 15);
  InstallFieldWriter<fld::dSXsiz>(vars, 16);
  InstallFieldWriter<fld::dSYsiz>(vars, 17);
  InstallFieldWriter<fld::cXadd>(vars, 18);
  InstallFieldWriter<fld::cYadd>(vars, 19);
  InstallFieldWriter<fld::cZadd>(vars, 20);
  InstallFieldWriter<fld::cNowAnm>(vars, 21);
  InstallFieldWriter<fld::cNowFrm>(vars, 22);
  InstallFieldWriter<fld::cAnimSp>(vars, 23);
  InstallFieldWriter<fld::dAngle>(vars, 24);
  InstallFieldWriter<fld::dDwType>(vars, 25);
  InstallFieldWriter<fld::dFallSp>(vars, 26);
  InstallFieldWriter<fld::dWaveWt>(vars, 27, 31);
  InstallFieldWriter<fld::dWaveSz>(vars, 28, 32);
  // Three numbers share one field: a write to 29, 33 or 69 shows up in the other two.
  InstallFieldWriter<fld::dWaveSp>(vars, 29, 33, 69);
  InstallFieldWriter<fld::dWaveMd>(vars, 30, 34);
  InstallFieldWriter<fld::dGapSz>(vars, 35);
  InstallFieldWriter<fld::dBlend>(vars, 36);
  InstallFieldWriter<fld::dZoom>(vars, 37);
  InstallFieldWriter<fld::dXdwpos>(vars, 40);
  InstallFieldWriter<fld::dYdwpos>(vars, 41);
  InstallFieldWriter<fld::dDrawFn>(vars, 42);
  InstallFieldWriter<fld::cHitX1>(vars, 43);
  InstallFieldWriter<fld::cHitY1>(vars, 44);
  InstallFieldWriter<fld::cHitX2>(vars, 45);
  InstallFieldWriter<fld::cHitY2>(vars, 46);
  w[47] = WriteCentreOffset<fld::centreOffsetX>;
  w[48] = WriteCentreOffset<fld::centreOffsetY>;
  w[49] = WriteCentrePosition<fld::centreOffsetX, fld::cXnpos>;
  w[50] = WriteCentrePosition<fld::centreOffsetY, fld::cYnpos>;
  InstallFieldWriter<fld::cMAngle>(vars, 53);
  InstallFieldWriter<fld::cMSpeed>(vars, 54);
  w[55] = WriteParentIndex;
  InstallFieldWriter<fld::dLayer>(vars, 56);
  InstallFieldWriter<fld::dBMPID>(vars, 57);
  InstallFieldWriter<fld::cHitDir>(vars, 58);
  InstallFieldWriter<fld::cParent>(vars, 59);
  InstallFieldWriter<fld::cHitRan>(vars, 60);
  InstallFieldWriter<fld::dDrawX1>(vars, 61);
  InstallFieldWriter<fld::dDrawY1>(vars, 62);
  InstallFieldWriter<fld::dDrawX2>(vars, 63);
  InstallFieldWriter<fld::dDrawY2>(vars, 64);
  InstallFieldWriter<fld::cDataCp>(vars, 65);
  InstallFieldWriter<fld::cInitX>(vars, 66);
  InstallFieldWriter<fld::cInitY>(vars, 67);
  InstallFieldWriter<fld::cActEvt>(vars, 68);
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
  InstallBank<100, fld::b>(vars, std::make_index_sequence<fld::kBBankSize>{});
  // The banks i, l and f start 100 apart, so a size above 100 would overwrite the numbers that
  // follow.
  InstallBank<200, fld::i>(vars, std::make_index_sequence<fld::kIBankSize>{});
  InstallBank<300, fld::l>(vars, std::make_index_sequence<fld::kLBankSize>{});
  InstallBank<400, fld::f>(vars, std::make_index_sequence<fld::kFloatBankSize>{});
  InstallGlobals(vars, std::make_index_sequence<kGlobalVariableCount>{});
  // Path state.
  w[180] = WritePathEvent;
  InstallFieldWriter<fld::cPtNPoi>(vars, 181);
  InstallFieldWriter<fld::cPtNSpd>(vars, 182);
  InstallFieldWriter<fld::cPtWait>(vars, 183);
  // Display mode, relaunch, colour depth, volumes.
  w[630] = WriteScreenMode;
  w[631] = WriteReload;
  w[632] = WriteColor;
  w[633] = WriteSoundVolume;
  w[634] = WriteMusicVolume;
}

}  // namespace orvel
