// The script variables, one row each: its number, its name and how it is read and
// written. The reader and writer tables, the inline slots and the names all come from
// these rows.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "vars/special_readers.h"
#include "vars/special_writers.h"
#include "vars/variable_access.h"
#include "vars/variables.h"

namespace orvel {
namespace {

// How a number is read and written: its accessors, and for a plain stored variable the
// slots that ReadVariable and WriteVariable follow inline in their place.
struct Access {
  // Called with the engine and the record addressed. The whole table shares this signature, so a
  // reader for an engine setting takes a record too and leaves it unused.
  VariableReader read;
  // Must store to the same place that writeSlot names when that slot is filled, because either of
  // the two may carry out the write.
  VariableWriter write;
  // These stay empty for a variable with a rule of its own. ReadOnly and StoredWrittenBy fill only
  // readSlot, so reads can go inline while each write still reaches IgnoreWrite or the special
  // writer. Filling writeSlot for such a variable would bypass its rule.
  VariableSlot readSlot{}, writeSlot{};
};

// A plain stored variable: the field F, read and written.
template <auto F>
constexpr std::array<Access, 1> Stored{{{ReadField<F>, WriteField<F>, SlotOf(F), SlotOf(F)}}};
// The field F, read; writes are ignored.
template <auto F>
constexpr std::array<Access, 1> ReadOnly{{{ReadField<F>, IgnoreWrite, SlotOf(F)}}};
// The field F, read; written by its own rule.
template <auto F, VariableWriter W>
constexpr std::array<Access, 1> StoredWrittenBy{{{ReadField<F>, W, SlotOf(F)}}};
// Read (and written, if at all) by rules of its own.
template <VariableReader R, VariableWriter W = IgnoreWrite>
constexpr std::array<Access, 1> Special{{{R, W}}};

// A bank: the fields FieldOf(0) .. FieldOf(N - 1), each stored.
template <auto FieldOf, size_t... K>
constexpr std::array<Access, sizeof...(K)> BankOf(std::index_sequence<K...>) {
  // Each Stored is an array of one, hence the [0]. The result of FieldOf is used as a template
  // argument, so FieldOf must be constexpr and give a field for each index from 0 to N - 1. The
  // order of the pack is the order of the numbers: element K belongs to the row's number plus K.
  return {Stored<FieldOf(static_cast<int>(K))>[0]...};
}
// A variable and not a function, so that the array has static storage. VariableRow keeps just a
// span over it, which would dangle over a temporary.
template <auto FieldOf, int N>
constexpr auto Bank = BankOf<FieldOf>(std::make_index_sequence<N>{});

// The globals g0..g99, shared by all events.
template <size_t K>
float ReadGlobal(Engine& engine, Event&) {
  // An accessor gets no variable number, so the index has to be part of the type: each K makes a
  // separate function. The result passes through float, which holds every whole number exactly
  // only up to 16777216, while the globals are int32_t.
  return GlobalValue(engine.vars, K);
}
template <size_t K>
void WriteGlobal(Engine& engine, Event&, float v) {
  // The record is ignored, so a write made through one event is seen by all the others. The
  // globals array holds int32_t; turning the float into one is left to StoreGlobalValue.
  StoreGlobalValue(engine.vars, K, v);
}
template <size_t... K>
constexpr std::array<Access, sizeof...(K)> GlobalsOf(std::index_sequence<K...>) {
  // Element K pairs the two functions for gK with the slot of the same K, used for reading and
  // writing alike. The three must keep the same index, or the inline path and the function path
  // would reach different globals.
  return {Access{ReadGlobal<K>, WriteGlobal<K>, GlobalSlot(K), GlobalSlot(K)}...};
}
// With 100 entries the row at 500 takes 500..599, which ends right before the key variables at
// 600. Raising kGlobalVariableCount without moving those rows makes RowsAreInOrder fail.
constexpr auto Globals = GlobalsOf(std::make_index_sequence<kGlobalVariableCount>{});

// One variable, or a bank of variables: one number for each access, from `number` on.
// A bank's name is the prefix of its names: "b" names b0, b1, ...
struct VariableRow {
  // For a bank this is the number of its element 0; element k has number + k.
  int number;
  // Used unchanged when the row has one access. For a longer row the element's index is appended,
  // so the row "b" at 100 names number 105 "b5".
  std::string_view name;
  // A view and not an owner: it points into the constexpr arrays above. Its size is also the count
  // of numbers the row takes up, which the order check, the name table and InstallVariables all
  // rely on.
  std::span<const Access> access;
};

// Every variable, by number; a number without a row has no variable.
constexpr VariableRow kVariables[] = {
    // Fields of the event.
    {1, "cRetVal", Stored<fld::cRetVal>},
    {2, "cAnmCnt", Stored<fld::cAnmCnt>},
    {3, "cAnimY", StoredWrittenBy<fld::cAnimY, WriteAnimationTop>},
    {4, "cNowFlg", Stored<fld::cNowFlg>},
    {5, "cHitEvt", Stored<fld::cHitEvt>},
    {6, "cScrCnt", Stored<fld::cScrCnt>},
    {7, "dHalfAB", Special<ReadAlternateFrame, WriteAlternateFrame>},
    {8, "cNowSt", Special<ReadCurrentState, WriteCurrentState>},
    {9, "cEvtID", Special<ReadCurrentEvent>},
    {10, "cXpos", Stored<fld::cXpos>},
    {11, "cYpos", Stored<fld::cYpos>},
    {12, "cZpos", Stored<fld::cZpos>},
    {13, "cXnpos", Stored<fld::cXnpos>},
    {14, "cYnpos", Stored<fld::cYnpos>},
    {15, "cZnpos", Stored<fld::cZnpos>},
    {16, "dSXsiz", Stored<fld::dSXsiz>},
    {17, "dSYsiz", Stored<fld::dSYsiz>},
    {18, "cXadd", Stored<fld::cXadd>},
    {19, "cYadd", Stored<fld::cYadd>},
    {20, "cZadd", Stored<fld::cZadd>},
    {21, "cNowAnm", Stored<fld::cNowAnm>},
    {22, "cNowFrm", Stored<fld::cNowFrm>},
    {23, "cAnimSp", Stored<fld::cAnimSp>},
    {24, "dAngle", Stored<fld::dAngle>},
    {25, "dDwType", Stored<fld::dDwType>},
    {26, "dFallSp", Stored<fld::dFallSp>},
    {27, "dWaveWt", Stored<fld::dWaveWt>},
    {28, "dWaveSz", Stored<fld::dWaveSz>},
    {29, "dWaveSp", Stored<fld::dWaveSp>},
    {30, "dWaveMd", Stored<fld::dWaveMd>},
    {31, "dTilXSp", Stored<fld::dWaveWt>},
    {32, "dTilYSp", Stored<fld::dWaveSz>},
    {33, "dDwSize", Stored<fld::dWaveSp>},
    {34, "dLineIv", Stored<fld::dWaveMd>},
    {35, "dGapSz", Stored<fld::dGapSz>},
    {36, "dBlend", Stored<fld::dBlend>},
    {37, "dZoom", Stored<fld::dZoom>},
    {38, "cXlsadd", ReadOnly<fld::cXlsadd>},
    {39, "cYlsadd", ReadOnly<fld::cYlsadd>},
    {40, "dXdwpos", Stored<fld::dXdwpos>},
    {41, "dYdwpos", Stored<fld::dYdwpos>},
    {42, "dDrawFn", Stored<fld::dDrawFn>},
    {43, "cHitX1", Stored<fld::cHitX1>},
    {44, "cHitY1", Stored<fld::cHitY1>},
    {45, "cHitX2", Stored<fld::cHitX2>},
    {46, "cHitY2", Stored<fld::cHitY2>},
    {47, "cCentX", Special<ReadCentreX<fld::cXpos, fld::cYpos>, WriteField<fld::centreOffsetX>>},
    {48, "cCentY", Special<ReadCentreY<fld::cXpos, fld::cYpos>, WriteField<fld::centreOffsetY>>},
    {49, "cCentnX",
     Special<ReadCentreX<fld::cXnpos, fld::cYnpos>,
             WriteCentrePosition<fld::centreOffsetX, fld::cXnpos>>},
    {50, "cCentnY",
     Special<ReadCentreY<fld::cXnpos, fld::cYnpos>,
             WriteCentrePosition<fld::centreOffsetY, fld::cYnpos>>},
    {51, "dCentdX", Special<ReadCentreX<fld::dXdwpos, fld::dYdwpos>>},
    {52, "dCentdY", Special<ReadCentreY<fld::dXdwpos, fld::dYdwpos>>},
    {53, "cMAngle", Stored<fld::cMAngle>},
    {54, "cMSpeed", Stored<fld::cMSpeed>},
    {55, "cParID", Special<ReadParentIndex, WriteParentIndex>},
    {56, "dLayer", Stored<fld::dLayer>},
    {57, "dBMPID", Stored<fld::dBMPID>},
    {58, "cHitDir", Stored<fld::cHitDir>},
    {59, "cParent", Stored<fld::cParent>},
    {60, "cHitRan", Stored<fld::cHitRan>},
    {61, "dDrawX1", Stored<fld::dDrawX1>},
    {62, "dDrawY1", Stored<fld::dDrawY1>},
    {63, "dDrawX2", Stored<fld::dDrawX2>},
    {64, "dDrawY2", Stored<fld::dDrawY2>},
    {65, "cDataCp", Stored<fld::cDataCp>},
    {66, "cInitX", Stored<fld::cInitX>},
    {67, "cInitY", Stored<fld::cInitY>},
    {68, "cActEvt", Stored<fld::cActEvt>},
    {69, "cTexRev", Stored<fld::dWaveSp>},
    // Mouse.
    {70, "sMse_LC", Special<ReadMouseFlag<MouseLeftDown>>},
    {71, "sMse_RC", Special<ReadMouseFlag<MouseRightDown>>},
    {72, "sMse_LP", Special<ReadMouseFlag<MouseLeftHeld>>},
    {73, "sMse_RP", Special<ReadMouseFlag<MouseRightHeld>>},
    {74, "sMse_LD", Special<ReadMouseFlag<MouseLeftDouble>>},
    {75, "sMse_RD", Special<ReadMouseFlag<MouseRightDouble>>},
    {76, "sMse_X", Special<ReadMouseX, WriteMouseX>},
    {77, "sMse_Y", Special<ReadMouseY, WriteMouseY>},
    {78, "sMse_IS", Special<ReadCursorConfined, WriteCursorConfined>},
    // Key-or-joystick directions and buttons.
    {80, "sKArJ_U", Special<ReadKeyOrPad<InputUp>>},
    {81, "sKArJ_R", Special<ReadKeyOrPad<InputRight>>},
    {82, "sKArJ_D", Special<ReadKeyOrPad<InputDown>>},
    {83, "sKArJ_L", Special<ReadKeyOrPad<InputLeft>>},
    {84, "sKeyJSp", Special<ReadKey<&InputState::keySpace>>},
    {85, "sKJB1Sh", Special<ReadKeyOrPad<InputButton1>>},
    {86, "sKJB2_Z", Special<ReadKeyOrPad<InputButton2>>},
    {87, "sKJB3_X", Special<ReadKeyOrPad<InputButton3>>},
    {88, "sKJB4_C", Special<ReadKeyOrPad<InputButton4>>},
    // Engine settings and status.
    {89, "sSleepW", Special<ReadApp<&AppState::sleepMode>, WriteAppInt<&AppState::sleepMode>>},
    {90, "sFpsDat", Special<ReadApp<&AppState::framesPerSecond>>},
    {91, "sRfMode", Special<ReadApp<&AppState::vsyncEnabled>, WriteVsync>},
    {92, "sScrOut", Special<ReadApp<&AppState::screenFade>, WriteAppInt<&AppState::screenFade>>},
    {93, "sRefrsh",
     Special<ReadApp<&AppState::pacingEnabled>, WriteAppInt<&AppState::pacingEnabled>>},
    {94, "sScene", Special<ReadApp<&AppState::currentScene>>},
    {95, "sFrmSkp",
     Special<ReadApp<&AppState::frameSkipEnabled>, WriteAppInt<&AppState::frameSkipEnabled>>},
    {96, "sLoadIf",
     Special<ReadApp<&AppState::showLoadProgress>, WriteAppInt<&AppState::showLoadProgress>>},
    {97, "sHitCom", Special<ReadApp<&AppState::hitCompare>, WriteHitCompare>},
    {98, "sSleepT", Special<ReadApp<&AppState::frameInterval>>},
    {99, "s3DFlg", Special<ReadUse3D>},
    // The event's first integer bank.
    {100, "b", Bank<fld::b, fld::kBBankSize>},
    // Path state and zoomed positions.
    {180, "cPthEvt", StoredWrittenBy<fld::cPthEvt, WritePathEvent>},
    {181, "cPtNPoi", Stored<fld::cPtNPoi>},
    {182, "cPtNSpd", Stored<fld::cPtNSpd>},
    {183, "cPtWait", Stored<fld::cPtWait>},
    {184, "cZXnpos", Special<ReadZoomedEdge<fld::cXnpos, fld::frameWidth, fld::dSXsiz>>},
    {185, "cZYnpos", Special<ReadZoomedEdge<fld::cYnpos, fld::frameHeight, fld::dSYsiz>>},
    {186, "dZXdpos", Special<ReadZoomedEdge<fld::dXdwpos, fld::frameWidth, fld::dSXsiz>>},
    {187, "dZYdpos", Special<ReadZoomedEdge<fld::dYdwpos, fld::frameHeight, fld::dSYsiz>>},
    // The event's other banks and the globals.
    {200, "i", Bank<fld::i, fld::kIBankSize>},
    {300, "l", Bank<fld::l, fld::kLBankSize>},
    {400, "f", Bank<fld::f, fld::kFloatBankSize>},
    {500, "g", Globals},
    // Keys.
    {600, "sKArwU", Special<ReadKey<&InputState::keyUp>>},
    {601, "sKArwR", Special<ReadKey<&InputState::keyRight>>},
    {602, "sKArwD", Special<ReadKey<&InputState::keyDown>>},
    {603, "sKArwL", Special<ReadKey<&InputState::keyLeft>>},
    {604, "sKeySp", Special<ReadKey<&InputState::keySpace>>},
    {605, "sKeySh", Special<ReadKey<&InputState::keyShift>>},
    {606, "sKey_Z", Special<ReadKey<&InputState::keyZ>>},
    {607, "sKey_X", Special<ReadKey<&InputState::keyX>>},
    {608, "sKey_C", Special<ReadKey<&InputState::keyC>>},
    // Joysticks 1 and 2, digital.
    {610, "sJ1_U", Special<ReadPadDirection<1, InputUp>>},
    {611, "sJ1_R", Special<ReadPadDirection<1, InputRight>>},
    {612, "sJ1_D", Special<ReadPadDirection<1, InputDown>>},
    {613, "sJ1_L", Special<ReadPadDirection<1, InputLeft>>},
    {615, "sJ1_B1", Special<ReadPadButton<1, 1>>},
    {616, "sJ1_B2", Special<ReadPadButton<1, 2>>},
    {617, "sJ1_B3", Special<ReadPadButton<1, 3>>},
    {618, "sJ1_B4", Special<ReadPadButton<1, 4>>},
    {619, "sJ1_BNO", Special<ReadPadSingleButton<1>>},
    {620, "sJ2_U", Special<ReadPadDirection<2, InputUp>>},
    {621, "sJ2_R", Special<ReadPadDirection<2, InputRight>>},
    {622, "sJ2_D", Special<ReadPadDirection<2, InputDown>>},
    {623, "sJ2_L", Special<ReadPadDirection<2, InputLeft>>},
    {625, "sJ2_B1", Special<ReadPadButton<2, 1>>},
    {626, "sJ2_B2", Special<ReadPadButton<2, 2>>},
    {627, "sJ2_B3", Special<ReadPadButton<2, 3>>},
    {628, "sJ2_B4", Special<ReadPadButton<2, 4>>},
    {629, "sJ2_BNO", Special<ReadPadSingleButton<2>>},
    // Display mode, relaunch, colour depth, volumes.
    {630, "sScreen", Special<ReadScreenMode, WriteScreenMode>},
    {631, "sReload", Special<ReadReload, WriteReload>},
    {632, "sColor", Special<ReadColor, WriteColor>},
    {633, "sSndVol", Special<ReadSoundVolume, WriteSoundVolume>},
    {634, "sAudVol", Special<ReadMusicVolume, WriteMusicVolume>},
    // Joysticks 1 and 2, axes.
    {640, "sJ1P_X", Special<ReadPadAxis<1, &JoystickState::x>>},
    {641, "sJ1P_Y", Special<ReadPadAxis<1, &JoystickState::y>>},
    {642, "sJ1P_Z", Special<ReadPadAxis<1, &JoystickState::z>>},
    {643, "sJ1R_X", Special<ReadPadAxis<1, &JoystickState::rx>>},
    {644, "sJ1R_Y", Special<ReadPadAxis<1, &JoystickState::ry>>},
    {645, "sJ1R_Z", Special<ReadPadAxis<1, &JoystickState::rz>>},
    {646, "sJ1SL1", Special<ReadPadAxis<1, &JoystickState::slider1>>},
    {647, "sJ1SL2", Special<ReadPadAxis<1, &JoystickState::slider2>>},
    {648, "sJ1PV1", Special<ReadPadAxis<1, &JoystickState::pov1>>},
    {649, "sJ1PV2", Special<ReadPadAxis<1, &JoystickState::pov2>>},
    {650, "sJ2P_X", Special<ReadPadAxis<2, &JoystickState::x>>},
    {651, "sJ2P_Y", Special<ReadPadAxis<2, &JoystickState::y>>},
    {652, "sJ2P_Z", Special<ReadPadAxis<2, &JoystickState::z>>},
    {653, "sJ2R_X", Special<ReadPadAxis<2, &JoystickState::rx>>},
    {654, "sJ2R_Y", Special<ReadPadAxis<2, &JoystickState::ry>>},
    {655, "sJ2R_Z", Special<ReadPadAxis<2, &JoystickState::rz>>},
    {656, "sJ2SL1", Special<ReadPadAxis<2, &JoystickState::slider1>>},
    {657, "sJ2SL2", Special<ReadPadAxis<2, &JoystickState::slider2>>},
    {658, "sJ2PV1", Special<ReadPadAxis<2, &JoystickState::pov1>>},
    {659, "sJ2PV2", Special<ReadPadAxis<2, &JoystickState::pov2>>},
    // Pressed this frame.
    {660, "sTr_U", Special<ReadPressedThisFrame<HoldUp>>},
    {661, "sTr_R", Special<ReadPressedThisFrame<HoldRight>>},
    {662, "sTr_D", Special<ReadPressedThisFrame<HoldDown>>},
    {663, "sTr_L", Special<ReadPressedThisFrame<HoldLeft>>},
    {664, "sTrSp", Special<ReadPressedThisFrame<HoldSpace>>},
    {665, "sTrB1Sh", Special<ReadPressedThisFrame<HoldButton1>>},
    {666, "sTrB2_Z", Special<ReadPressedThisFrame<HoldButton2>>},
    {667, "sTrB3_X", Special<ReadPressedThisFrame<HoldButton3>>},
    {668, "sTrB4_C", Special<ReadPressedThisFrame<HoldButton4>>},
    // Hold counters.
    {670, "sCt_U", Special<ReadHoldCounter<HoldUp>>},
    {671, "sCt_R", Special<ReadHoldCounter<HoldRight>>},
    {672, "sCt_D", Special<ReadHoldCounter<HoldDown>>},
    {673, "sCt_L", Special<ReadHoldCounter<HoldLeft>>},
    {674, "sCtSp", Special<ReadHoldCounter<HoldSpace>>},
    {675, "sCtB1Sh", Special<ReadHoldCounter<HoldButton1>>},
    {676, "sCtB2_Z", Special<ReadHoldCounter<HoldButton2>>},
    {677, "sCtB3_X", Special<ReadHoldCounter<HoldButton3>>},
    {678, "sCtB4_C", Special<ReadHoldCounter<HoldButton4>>},
};

// The rows go up by number without overlapping, inside 1..679, and every name fits the
// 7 characters of the name table.
constexpr bool RowsAreInOrder() {
  // The lowest number the coming row may use. Starting at 1 keeps number 0 free of any variable.
  size_t next = 1;
  for (const VariableRow& row : kVariables) {
    // Only a number below next is refused, so gaps are allowed: after 78 next is 79, and the row
    // at 80 passes. An empty access list would take no number at all. For a bank the length
    // measured is that of the prefix, since the index is added later by NameTable.
    if (static_cast<size_t>(row.number) < next || row.access.empty() || row.name.empty() ||
        row.name.size() > 7)
      return false;
    // One past the last number of this row. The row at 500 with 100 entries gives 600, so a row at
    // 600 is the first that fits; a row at 599 would overlap g99 and fail.
    next = static_cast<size_t>(row.number) + row.access.size();
  }
  // Because next is one past the end, 680 is still valid here: it means that 679, the last index
  // of the tables, is in use.
  return next <= kVariableCount;
}
// Checked when compiling, so a misplaced row stops the build. NameTable and InstallVariables index
// their arrays by row number without a range check of their own and depend on this.
static_assert(RowsAreInOrder());

using Name = std::array<char, 8>;

// Copies at most 7 characters and cuts off the rest. The array starts zeroed, so the eighth byte
// stays 0 and the result can be read as a C string, which is what VariableName does.
Name MakeName(std::string_view text) {
  Name n{};
  for (size_t k = 0; k < text.size() && k < n.size() - 1; ++k) n[k] = text[k];
  return n;
}

// The static name table: 8 zero-padded bytes each, "---" where no variable is.
struct NameTable {
  // Indexed directly by variable number.
  std::array<Name, kVariableCount> names;
  NameTable() {
    // Every number gets the placeholder first and the rows then overwrite theirs, so the gaps
    // between rows need no handling. Filling after the loop would wipe out the names.
    names.fill(MakeName("---"));
    // Number 0 gets an empty name instead of the placeholder, so callers can tell it from an
    // unused number such as 79.
    names[0] = Name{};
    for (const VariableRow& row : kVariables) {
      // The size of the row alone decides whether an index is appended. A bank cut down to one
      // element would therefore be named "b" and not "b0".
      if (row.access.size() == 1) {
        names[static_cast<size_t>(row.number)] = MakeName(row.name);
        continue;
      }
      // Appends k in decimal: for the row "g" at 500, k = 42 puts "g42" at 542. The prefix is
      // turned into a std::string first because a string_view can't be joined with +.
      for (size_t k = 0; k < row.access.size(); ++k)
        names[static_cast<size_t>(row.number) + k] =
            MakeName(std::string(row.name) + std::to_string(k));
    }
  }
};

}  // namespace

// Sets all four tables from kVariables, overwriting whatever they held, so calling it again gives
// the same result. The defaults have to come before the rows, since the rows replace them entry by
// entry.
void InstallVariables(VariableState& vars) {
  // Gives each number a callable reader, so the entries without a row hold no null function
  // pointer; the same goes for the writers.
  vars.variableReaders.fill(ReadZeroVariable);
  vars.variableWriters.fill(IgnoreWrite);
  // Clears both slot tables, so a number without a row can't keep a slot from an earlier setup and
  // bypass its default function.
  vars.readSlots.fill({});
  vars.writeSlots.fill({});
  for (const VariableRow& row : kVariables)
    for (size_t k = 0; k < row.access.size(); ++k) {
      // Stays below kVariableCount for each row and k, as the static_assert on the rows
      // guarantees.
      const size_t n = static_cast<size_t>(row.number) + k;
      const Access& a = row.access[k];
      // The functions and slots of a number come from the same Access and are set together. For
      // cAnimY, number 3, this gives ReadField with a filled read slot, but WriteAnimationTop with
      // an empty write slot, so the write runs the function.
      vars.variableReaders[n] = a.read;
      vars.variableWriters[n] = a.write;
      vars.readSlots[n] = a.readSlot;
      vars.writeSlots[n] = a.writeSlot;
    }
}

// The view returned points into a static table, so it stays valid after the call and the caller
// has nothing to free.
std::string_view VariableName(int64_t number) {
  // Built on the first call and reused from then on. The language makes this initialisation run
  // once even when several threads arrive together.
  static const NameTable table;
  // Tested on the full 64-bit value before the cast, so neither a negative nor a very large number
  // can turn into a valid index. The result is an empty view, the same text as for number 0.
  if (number < 0 || number >= kVariableCount) return {};
  // Built from the pointer alone, so the length ends at the first zero byte and the padding is
  // left out: "b5" has length 2, not 8.
  return std::string_view(table.names[static_cast<size_t>(number)].data());
}

}  // namespace orvel
