/*
 * Turns a variable number into its short display name. One table of fixed 8-byte entries is filled
 * from two sources: the list of single names, and the numbered banks, whose names are a letter and
 * an index. The table is built at the first lookup and then kept, so the views handed out stay
 * valid. The banks are written last and would overwrite a single name inside their range.
 */
#include <array>
#include <string>
#include <string_view>

#include "vars/variables.h"

namespace orvel {
namespace {

using Name = std::array<char, 8>;

// The number indexes the table without a check, so it has to be at least 0 and below
// kVariableCount.
struct NamedVariable {
  int number;
  // Seven characters fit; MakeName would cut a longer name without a report.
  const char* name;
};

// Every named variable outside the numbered banks.
constexpr NamedVariable kNames[] = {
    {1, "cRetVal"},   {2, "cAnmCnt"},   {3, "cAnimY"},    {4, "cNowFlg"},   {5, "cHitEvt"},
    {6, "cScrCnt"},   {7, "dHalfAB"},   {8, "cNowSt"},    {9, "cEvtID"},    {10, "cXpos"},
    {11, "cYpos"},    {12, "cZpos"},    {13, "cXnpos"},   {14, "cYnpos"},   {15, "cZnpos"},
    {16, "dSXsiz"},   {17, "dSYsiz"},   {18, "cXadd"},    {19, "cYadd"},    {20, "cZadd"},
    {21, "cNowAnm"},  {22, "cNowFrm"},  {23, "cAnimSp"},  {24, "dAngle"},   {25, "dDwType"},
    {26, "dFallSp"},  {27, "dWaveWt"},  {28, "dWaveSz"},  {29, "dWaveSp"},  {30, "dWaveMd"},
    {31, "dTilXSp"},  {32, "dTilYSp"},  {33, "dDwSize"},  {34, "dLineIv"},  {35, "dGapSz"},
    {36, "dBlend"},   {37, "dZoom"},    {38, "cXlsadd"},  {39, "cYlsadd"},  {40, "dXdwpos"},
    {41, "dYdwpos"},  {42, "dDrawFn"},  {43, "cHitX1"},   {44, "cHitY1"},   {45, "cHitX2"},
    {46, "cHitY2"},   {47, "cCentX"},   {48, "cCentY"},   {49, "cCentnX"},  {50, "cCentnY"},
    {51, "dCentdX"},  {52, "dCentdY"},  {53, "cMAngle"},  {54, "cMSpeed"},  {55, "cParID"},
    {56, "dLayer"},   {57, "dBMPID"},   {58, "cHitDir"},  {59, "cParent"},  {60, "cHitRan"},
    {61, "dDrawX1"},  {62, "dDrawY1"},  {63, "dDrawX2"},  {64, "dDrawY2"},  {65, "cDataCp"},
    {66, "cInitX"},   {67, "cInitY"},   {68, "cActEvt"},  {69, "cTexRev"},  {70, "sMse_LC"},
    {71, "sMse_RC"},  {72, "sMse_LP"},  {73, "sMse_RP"},  {74, "sMse_LD"},  {75, "sMse_RD"},
    {76, "sMse_X"},   {77, "sMse_Y"},   {78, "sMse_IS"},  {80, "sKArJ_U"},  {81, "sKArJ_R"},
    {82, "sKArJ_D"},  {83, "sKArJ_L"},  {84, "sKeyJSp"},  {85, "sKJB1Sh"},  {86, "sKJB2_Z"},
    {87, "sKJB3_X"},  {88, "sKJB4_C"},  {89, "sSleepW"},  {90, "sFpsDat"},  {91, "sRfMode"},
    {92, "sScrOut"},  {93, "sRefrsh"},  {94, "sScene"},   {95, "sFrmSkp"},  {96, "sLoadIf"},
    {97, "sHitCom"},  {98, "sSleepT"},  {99, "s3DFlg"},   {180, "cPthEvt"}, {181, "cPtNPoi"},
    {182, "cPtNSpd"}, {183, "cPtWait"}, {184, "cZXnpos"}, {185, "cZYnpos"}, {186, "dZXdpos"},
    {187, "dZYdpos"}, {600, "sKArwU"},  {601, "sKArwR"},  {602, "sKArwD"},  {603, "sKArwL"},
    {604, "sKeySp"},  {605, "sKeySh"},  {606, "sKey_Z"},  {607, "sKey_X"},  {608, "sKey_C"},
    {610, "sJ1_U"},   {611, "sJ1_R"},   {612, "sJ1_D"},   {613, "sJ1_L"},   {615, "sJ1_B1"},
    {616, "sJ1_B2"},  {617, "sJ1_B3"},  {618, "sJ1_B4"},  {619, "sJ1_BNO"}, {620, "sJ2_U"},
    {621, "sJ2_R"},   {622, "sJ2_D"},   {623, "sJ2_L"},   {625, "sJ2_B1"},  {626, "sJ2_B2"},
    {627, "sJ2_B3"},  {628, "sJ2_B4"},  {629, "sJ2_BNO"}, {630, "sScreen"}, {631, "sReload"},
    {632, "sColor"},  {633, "sSndVol"}, {634, "sAudVol"}, {640, "sJ1P_X"},  {641, "sJ1P_Y"},
    {642, "sJ1P_Z"},  {643, "sJ1R_X"},  {644, "sJ1R_Y"},  {645, "sJ1R_Z"},  {646, "sJ1SL1"},
    {647, "sJ1SL2"},  {648, "sJ1PV1"},  {649, "sJ1PV2"},  {650, "sJ2P_X"},  {651, "sJ2P_Y"},
    {652, "sJ2P_Z"},  {653, "sJ2R_X"},  {654, "sJ2R_Y"},  {655, "sJ2R_Z"},  {656, "sJ2SL1"},
    {657, "sJ2SL2"},  {658, "sJ2PV1"},  {659, "sJ2PV2"},  {660, "sTr_U"},   {661, "sTr_R"},
    {662, "sTr_D"},   {663, "sTr_L"},   {664, "sTrSp"},   {665, "sTrB1Sh"}, {666, "sTrB2_Z"},
    {667, "sTrB3_X"}, {668, "sTrB4_C"}, {670, "sCt_U"},   {671, "sCt_R"},   {672, "sCt_D"},
    {673, "sCt_L"},   {674, "sCtSp"},   {675, "sCtB1Sh"}, {676, "sCtB2_Z"}, {677, "sCtB3_X"},
    {678, "sCtB4_C"},
};

// Covers the numbers first to first + count - 1: {400, 12, 'f'} puts f0 at 400 and f11 at 411.
struct NumberedBank {
  int first, count;
  char prefix;
};
// The readers take their bank sizes from constants, not from here, so a resized bank needs the
// same count in both places.
constexpr NumberedBank kBanks[] = {
    {100, 64, 'b'}, {200, 64, 'i'}, {300, 32, 'l'}, {400, 12, 'f'}, {500, 100, 'g'}};

// Copies at most 7 characters into a zeroed array, so the last byte stays 0 and the name can be
// read as a C string.
Name MakeName(std::string_view text) {
  Name n{};
  for (size_t k = 0; k < text.size() && k < n.size() - 1; ++k) n[k] = text[k];
  return n;
}

// The static name table: 8 zero-padded bytes each, "---" where no variable is.
struct NameTable {
  std::array<Name, kVariableCount> names;
  NameTable() {
    // The filler goes in first, so a number the later steps leave alone, such as 79, reads as
    // "---".
    names.fill(MakeName("---"));
    names[0] = Name{};
    for (const NamedVariable& v : kNames) names[v.number] = MakeName(v.name);
    // k counts from 0 within the bank: for 'g', k = 99 gives g99 at 599. The temporary string
    // lives until MakeName has copied it.
    for (const NumberedBank& b : kBanks)
      for (int k = 0; k < b.count; ++k) names[b.first + k] = MakeName(b.prefix + std::to_string(k));
  }
};

}  // namespace

std::string_view VariableName(int64_t number) {
  static const NameTable table;
  // The check is made on the 64-bit value, before the cast, so a negative number cannot turn into
  // a huge index.
  if (number < 0 || number >= kVariableCount) return {};
  // The length is found by the terminating zero, so the padding is not part of the view.
  return std::string_view(table.names[static_cast<size_t>(number)].data());
}

}  // namespace orvel
