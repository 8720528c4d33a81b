/*
 * Holds the table that gives each event function its number, name and handler, and copies it into
 * the engine. InstallEventFunctions fills a handler and a common line for every number and sets
 * the list runner; from then on both the runner and CallEventFunction work from the installed
 * copy, not from the rows. The install therefore has to come before the first call by number. A
 * function whose need is not met is installed as DoNothing, while EventFunctionName goes on
 * reading the rows and still gives its name.
 */
#include "functions/event_function_table.h"

#include "engine/engine.h"
#include "events/numbered_rows.h"
#include "functions/activation_commands.h"
#include "functions/animation_commands.h"
#include "functions/audio_commands.h"
#include "functions/common_list_runner.h"
#include "functions/data_table_commands.h"
#include "functions/debug_commands.h"
#include "functions/direction_commands.h"
#include "functions/draw_commands.h"
#include "functions/flow_commands.h"
#include "functions/hit_responses.h"
#include "functions/hit_tests.h"
#include "functions/input_commands.h"
#include "functions/map_collision.h"
#include "functions/map_commands.h"
#include "functions/message_choices.h"
#include "functions/message_window.h"
#include "functions/movement_commands.h"
#include "functions/parent_commands.h"
#include "functions/particle_commands.h"
#include "functions/record_commands.h"
#include "functions/save_commands.h"
#include "functions/spawn_commands.h"
#include "functions/typewriter_commands.h"
#include "functions/variable_commands.h"

namespace orvel {
namespace {

// Every event function by number. A function that is not built yet has DoNothing as its
// handler: building one means naming its handler in its row, nothing else.
constexpr std::array<EventFunctionRow, kEventFunctionCount> kEventFunctionRows{{
    {0, "DoNothing", DoNothing},
    CommonRow(1, "GotoOnFirstRun", CommonLine::GotoOnFirstRun),
    {2, "AudioPlay", AudioPlay},
    {3, "AudioStop", AudioStop},
    {4, "IfNonZero", IfNonZero},
    CommonRow(5, "Goto", CommonLine::Goto),
    CommonRow(6, "VarSet", CommonLine::VarSet),
    {7, "VarCopyFromEvent", VarCopyFromEvent},
    CommonRow(8, "GotoEnd", CommonLine::GotoEnd),
    {9, "EventSuspend", EventSuspend},
    {10, "EventStop", EventStop},
    {11, "EventStart", EventStart},
    {12, "DrawClearScreen", DrawClearScreen},
    {13, "SoundWavPlay", SoundWavPlay, EventFunctionNeeds::SoundDevice},
    CommonRow(14, "VarAdd", CommonLine::VarAdd),
    {15, "VarMul", VarMul},
    {16, "LoopWhileLess", LoopWhileLess},
    {17, "EventReset", EventReset},
    {18, "VarSetRandom", VarSetRandom},
    {19, "HitTestBox", HitTestBox},
    {20, "CallFunctionList", CallFunctionList},
    {21, "Move4ByInput", Move4ByInput},
    {22, "VarAnd", VarAnd},
    {23, "VarXor", VarXor},
    {24, "EventFindSuspended", EventFindSuspended},
    {25, "EventFindStopped", EventFindStopped},
    {26, "VarAddClamped", VarAddClamped},
    {27, "DebugPrintValue", DebugPrintValue},
    {28, "MoveStep", MoveStep},
    {29, "MoveStepWithParent", MoveStepWithParent},
    {30, "MapAreaTest", MapAreaTest},
    {31, "MapAreaLeave", MapAreaLeave},
    {32, "VarSub", VarSub},
    {33, "VarSubClamped", VarSubClamped},
    {34, "EventSpawn", EventSpawn},
    {35, "MoveClampToArea", MoveClampToArea},
    {36, "SceneChange", SceneChange},
    {37, "SceneQuit", SceneQuit},
    {38, "MapAreaSuspend", MapAreaSuspend},
    CommonRow(39, "IfEqual", CommonLine::IfEqual),
    CommonRow(40, "IfNotEqual", CommonLine::IfNotEqual),
    CommonRow(41, "IfLessEqual", CommonLine::IfLessEqual),
    CommonRow(42, "IfGreaterEqual", CommonLine::IfGreaterEqual),
    CommonRow(43, "IfLess", CommonLine::IfLess),
    CommonRow(44, "IfGreater", CommonLine::IfGreater),
    {45, "VarDecay", VarDecay},
    {46, "MoveToward", MoveToward},
    {47, "VarAddRandom", VarAddRandom},
    {48, "MoveByDir256", MoveByDir256},
    {49, "MoveAddDir256", MoveAddDir256},
    {50, "EventFindNearest", EventFindNearest},
    {51, "Move8ByInput", Move8ByInput},
    {52, "MapSetCell", MapSetCell},
    {53, "HitTestCircle", HitTestCircle},
    {54, "AnimSet", AnimSet},
    {55, "DirToEvent256", DirToEvent256},
    {56, "MoveByDir128", MoveByDir128},
    {57, "MoveAddDir128", MoveAddDir128},
    {58, "DirToEvent128", DirToEvent128},
    {59, "MoveByDir64", MoveByDir64},
    {60, "MoveAddDir64", MoveAddDir64},
    {61, "DirToEvent64", DirToEvent64},
    {62, "MoveByDir32", MoveByDir32},
    {63, "MoveAddDir32", MoveAddDir32},
    {64, "DirToEvent32", DirToEvent32},
    {65, "MoveByDir16", MoveByDir16},
    {66, "MoveAddDir16", MoveAddDir16},
    {67, "DirToEvent16", DirToEvent16},
    {68, "VarDigit", VarDigit},
    {69, "VarShiftRight", VarShiftRight},
    {70, "VarShiftLeft", VarShiftLeft},
    {71, "VarSetDistance", VarSetDistance},
    {72, "IfEventActive", IfEventActive},
    {73, "VarOr", VarOr},
    {74, "VarSetOfEvent", VarSetOfEvent},
    {75, "HitBounceCircle", HitBounceCircle},
    {76, "MapCollide", MapCollide},
    {77, "EventSpawnAtOffset", EventSpawnAtOffset},
    {78, "EventPause", EventPause},
    {79, "EventResume", EventResume},
    {80, "AnimStepForward", AnimStepForward},
    {81, "AnimStepForwardOnce", AnimStepForwardOnce},
    {82, "EventStopMany", EventStopMany},
    {83, "MoveAccelXByInput", MoveAccelXByInput},
    {84, "MoveToMouse", MoveToMouse},
    {85, "MoveByAngleSpeed", MoveByAngleSpeed},
    {86, "Move8ByInputKeypad", Move8ByInputKeypad},
    {87, "EventSpawnDown", EventSpawnDown},
    {88, "EventSpawnAtOffsetDown", EventSpawnAtOffsetDown},
    {89, "EventCountActive", EventCountActive},
    {90, "MovePosByDir256", MovePosByDir256},
    {91, "HitPushOut", HitPushOut},
    {92, "MapSlopeFloor", MapSlopeFloor},
    {93, "HitPushAway", HitPushAway},
    {94, "SoundWavStop", SoundWavStop},
    {95, "MidiStop", MidiStop},
    {96, "CdPlay", CdPlay},
    {97, "CdStop", CdStop},
    {98, "VarDiv", VarDiv},
    {99, "RecordInput", RecordInput},
    {100, "RecordReplay", RecordReplay},
    {101, "RecordSave", RecordSave},
    {102, "RecordLoad", RecordLoad},
    {103, "RecordClear", RecordClear},
    {104, "RandomSeed", RandomSeed},
    {105, "HitTestBoxDepth", HitTestBoxDepth},
    {106, "MovePosBySumDir", MovePosBySumDir},
    {107, "InputChanged", InputChanged},
    {108, "InputAny", InputAny},
    {109, "VarClampAbs", VarClampAbs},
    {110, "DirOfVelocity16", DirOfVelocity16},
    {111, "MoveAddPolar", MoveAddPolar},
    {112, "DrawSetSizePercent", DrawSetSizePercent},
    {113, "MoveThrust", MoveThrust},
    {114, "VarMulAdd", VarMulAdd},
    {115, "DirOfVelocity32", DirOfVelocity32},
    {116, "EventFindNearestInLayer", EventFindNearestInLayer},
    {117, "HitBounceRing", HitBounceRing},
    {118, "EmitterFire", EmitterFire},
    {119, "EmitterFireAt", EmitterFireAt},
    {120, "ParentFollow", ParentFollow},
    {121, "ParentGetVelocity", ParentGetVelocity},
    {122, "ParentGetSumVelocity", ParentGetSumVelocity},
    {123, "EventSpawnFan", EventSpawnFan},
    {124, "MidiPlay", MidiPlay},
    {125, "MoveTurn", MoveTurn},
    {126, "IfInRange", IfInRange},
    {127, "CallFunctionListIfInRange", CallFunctionListIfInRange},
    {128, "MapGetCell", MapGetCell},
    {129, "MapSetCellAt", MapSetCellAt},
    {130, "TextTypewriter", TextTypewriter},
    {131, "TextSetFont", TextSetFont},
    {132, "TextSetColor", TextSetColor},
    {133, "TextSetLayout", TextSetLayout},
    {134, "MoveSetPosition", MoveSetPosition},
    {135, "MoveSetVelocity", MoveSetVelocity},
    {136, "HitSetBox", HitSetBox},
    {137, "SaveRequest", SaveRequest},
    {138, "SaveLoadRequest", SaveLoadRequest},
    {139, "SavePeek", SavePeek},
    {140, "TextTypewriterShadow", TextTypewriterShadow},
    {141, "VarAbs", VarAbs},
    {142, "DrawPresent", DrawPresent},
    {143, "DirOfVelocity8", DirOfVelocity8},
    {144, "EventSpawnUnparented", EventSpawnUnparented},
    {145, "DrawFillScreen", DrawFillScreen},
    {146, "Move4ByKeys", Move4ByKeys},
    {147, "Move4ByJoy1", Move4ByJoy1},
    {148, "Move4ByJoy2", Move4ByJoy2},
    {149, "Move8ByKeys", Move8ByKeys},
    {150, "Move8ByJoy1", Move8ByJoy1},
    {151, "Move8ByJoy2", Move8ByJoy2},
    {152, "MoveAccelXByKeys", MoveAccelXByKeys},
    {153, "MoveAccelXByJoy1", MoveAccelXByJoy1},
    {154, "MoveAccelXByJoy2", MoveAccelXByJoy2},
    {155, "AudioSetVolume", AudioSetVolume},
    {156, "AudioSetPan", AudioSetPan},
    {157, "AudioPause", AudioPause},
    {158, "Move4ByPad", Move4ByPad},
    {159, "Move8ByPad", Move8ByPad},
    {160, "MoveAccelXByPad", MoveAccelXByPad},
    {161, "PadGetDirection", PadGetDirection},
    {162, "IfPadDirection", IfPadDirection},
    {163, "IfPadButton", IfPadButton},
    {164, "KeyScan", KeyScan},
    {165, "IfKeyDown", IfKeyDown},
    {166, "PadMapButton", PadMapButton},
    {167, "MsgWindow", MsgWindow},
    {168, "MsgSetTyping", MsgSetTyping},
    {169, "MsgSetLayout", MsgSetLayout},
    {170, "MsgSetFlow", MsgSetFlow},
    {171, "MsgSetStyleColor", MsgSetStyleColor},
    {172, "MsgGetCursor", MsgGetCursor},
    {173, "MsgGetChoice", MsgGetChoice},
    {174, "MsgGetChoicePos", MsgGetChoicePos},
    {175, "HitTestRect", HitTestRect},
    {176, "SaveWriteGlobal", SaveWriteGlobal},
    {177, "ViewAreaTest", ViewAreaTest},
    {178, "ViewAreaLeave", ViewAreaLeave},
    {179, "AnimUpdate", AnimUpdate},
    {180, "EventSpawnChildren", EventSpawnChildren},
    {181, "EventSpawnChildrenDown", EventSpawnChildrenDown},
    {182, "SaveLoadEvent", SaveLoadEvent},
    {183, "SaveStoreEvent", SaveStoreEvent},
    {184, "DataSet", DataSet},
    {185, "DataSetAt", DataSetAt},
    {186, "DataGet", DataGet},
    {187, "VarSetLocalTime", VarSetLocalTime},
    {188, "HitParticlesBox", HitParticlesBox},
    {189, "EmitterSetHomingTarget", EmitterSetHomingTarget},
    {190, "EmitterFireWith", EmitterFireWith},
    {191, "HitParticlesCircle", HitParticlesCircle},
    {192, "SoundWavPlayWith", SoundWavPlayWith},
    {193, "VarMod", VarMod},
    {194, "VarSin256", VarSin256},
    {195, "VarCos256", VarCos256},
    {196, "MapReplaceValue", MapReplaceValue},
    {197, "DrawSetSourceRect", DrawSetSourceRect},
    {198, "DebugPrintVar", DebugPrintVar},
    {199, "AudioSeek", AudioSeek},
    {200, "AudioSetRate", AudioSetRate},
    {201, "DrawSetPerspectiveZoom", DrawSetPerspectiveZoom},
    {202, "ParentOrbit", ParentOrbit},
    {203, "HitParticlesBoxTrail", HitParticlesBoxTrail},
    {204, "VarSin4096", VarSin4096},
    {205, "VarCos4096", VarCos4096},
    {206, "CallFunctionListIf", CallFunctionListIf},
    {207, "MoveByDir4096", MoveByDir4096},
    {208, "MoveAddDir4096", MoveAddDir4096},
    {209, "DirToEvent4096", DirToEvent4096},
    {210, "HitTestZoomBox", HitTestZoomBox},
    {211, "HitTestZoomCircle", HitTestZoomCircle},
    {212, "HitTestZoomBoxDepth", HitTestZoomBoxDepth},
    {213, "VarRandomBetween", VarRandomBetween},
    {214, "DrawSetColorKey", DrawSetColorKey},
    {215, "MapSlopeCeiling", MapSlopeCeiling},
    {216, "MapGetSize", MapGetSize},
    {217, "VarAutoRepeat", VarAutoRepeat},
    {218, "DrawSetColor", DrawSetColor},
    {219, "DrawLine", DrawLine},
    {220, "DrawBox", DrawBox},
    {221, "DrawFilledBox", DrawFilledBox},
    {222, "DrawEllipse", DrawEllipse},
    {223, "VarPointLineDistance", VarPointLineDistance},
    {224, "MovePosByDir4096", MovePosByDir4096},
    {225, "AnimStepBackward", AnimStepBackward},
    {226, "AnimStepBackwardOnce", AnimStepBackwardOnce},
    {227, "MapCollideKeepVelocity", MapCollideKeepVelocity},
    {228, "MapSlopeFloorCorner", MapSlopeFloorCorner},
    {229, "MapSlopeCeilingCorner", MapSlopeCeilingCorner},
    {230, "DebugPrintVarOf", DebugPrintVarOf},
    {231, "ParentFollowCentre", ParentFollowCentre},
    {232, "ParentCopyState", ParentCopyState},
    {233, "IfEventStopped", IfEventStopped},
    {234, "IfEventSuspended", IfEventSuspended},
    {235, "DebugPrintBits", DebugPrintBits},
    {236, "ParentFollowFrame", ParentFollowFrame},
    {237, "LabelSetChar", LabelSetChar},
    {238, "AnimSetKeepFrame", AnimSetKeepFrame},
    {239, "PadLearnButton", PadLearnButton},
    {240, "EmitterSetAimTarget", EmitterSetAimTarget},
    {241, "DrawLineAdd", DrawLineAdd},
    {242, "PadSetButtonMask", PadSetButtonMask},
    {243, "HitParticlesRangeBox", HitParticlesRangeBox},
    {244, "HitParticlesRangeCircle", HitParticlesRangeCircle},
    {245, "FlatSetColor", FlatSetColor},
    {246, "FlatSetColorVar", FlatSetColorVar},
    {247, "FlatSetColorTopLeft", FlatSetColorTopLeft},
    {248, "FlatSetColorTopRight", FlatSetColorTopRight},
    {249, "FlatSetColorBottomLeft", FlatSetColorBottomLeft},
    {250, "FlatSetColorBottomRight", FlatSetColorBottomRight},
    {251, "HitTestGroupBox", HitTestGroupBox},
    {252, "HitTestGroupCircle", HitTestGroupCircle},
    {253, "HitParticlesGroupBox", HitParticlesGroupBox},
    {254, "HitParticlesGroupCircle", HitParticlesGroupCircle},
    {255, "HitParticlesZoomBox", HitParticlesZoomBox},
    {256, "HitParticlesZoomCircle", HitParticlesZoomCircle},
    {257, "PathStep", PathStep},
    {258, "MoveRideOn", MoveRideOn},
}};
// Stops the build when the rows are out of number order. A new function goes at the end with the
// next number, 259 after MoveRideOn, and kEventFunctionCount has to grow with it: a row too many
// does not fit the std::array, and a count too large leaves empty rows at the end. Giving an
// existing row another number changes which handler that number calls.
static_assert(RowsInNumberOrder(kEventFunctionRows));

// Tells whether the engine has what a row asks for at the moment of the call. The answer itself is
// not stored, but the table entries chosen by it stay until the next install. Despite the name it
// has nothing to do with showing the screen, which is elDraw::Present.
bool Present(const Engine& engine, EventFunctionNeeds needs) {
  // There is no default case, so a compiler that warns about incomplete switches can point out a
  // new EventFunctionNeeds value that is not handled here.
  switch (needs) {
    case EventFunctionNeeds::Nothing:
      return true;
    // Row 13, SoundWavPlay, asks for this. With soundEnabled at 0 its number is installed as
    // DoNothing, so lists that use it need no test of their own.
    case EventFunctionNeeds::SoundDevice:
      return engine.sound.soundEnabled != 0;
  }
  // Reached only by a value without a case above. Such a function counts as absent and gets
  // DoNothing, so a need that nobody has described here never lets a handler run.
  return false;
}

}  // namespace

// Writes both per-number entries for every row, present or not, so a repeated call replaces all
// that an earlier one left for these numbers. Whether a function is present is decided here and
// not at each call: soundEnabled must have its final value beforehand, and if it changes later,
// row 13 follows only after another install.
void InstallEventFunctions(Engine& engine) {
  EventFunctionState& s = engine.functions;
  for (const EventFunctionRow& row : kEventFunctionRows) {
    // Asked once for each row, so that the handler and the common line below follow the same
    // answer.
    const bool present = Present(engine, row.needs);
    // The row's number, not its place in the loop, is the index into both arrays, so they need
    // room for the highest number, 258.
    const size_t n = static_cast<size_t>(row.number);
    // An absent function gets DoNothing and not null, because CallEventFunction calls the entry
    // without testing it.
    s.eventFunctionTable[n] = present ? row.handler : DoNothing;
    // An absent function loses its common line along with its handler; if only the handler were
    // replaced, the list runner could still run the line in its own loop and pass DoNothing by.
    // The value is stored as a byte and cast back by the runner, so the CommonLine values have to
    // stay within 0 to 255.
    s.commonLines[n] = static_cast<uint8_t>(present ? row.line : CommonLine::None);
  }
  // Set after the loop, when both arrays are filled, since this runner reads commonLines and
  // eventFunctionTable for the lines it runs. It replaces the runner that was set before.
  s.listRunner = RunListLinesWithCommonLines;
}

// Looks in the constant rows and not in the engine, so it can be used before the install. Its
// answer does not depend on what is present: 13 is SoundWavPlay even while the installed handler
// is DoNothing.
std::string_view EventFunctionName(int32_t function) {
  return NameOfRow(kEventFunctionRows, function);
}

// Calls one function by number with its four arguments given directly, without a list line. The
// handler answers with kNextLine, which asks for nothing more, or with a step to go on from, which
// is stored in the caller's program counter. Nothing jumps here: the stored step takes effect when
// the program counter is next read.
void CallEventFunction(Engine& engine, int32_t function, int32_t caller, int32_t a1, int32_t a2,
                       int32_t a3, int32_t a4) {
  // A number outside the table is ignored without a report. The test comes before the cast to
  // size_t, which would turn -1 into the largest index there is.
  if (function < 0 || function >= kEventFunctionCount) return;
  // The handler is called even when the caller does not exist, so each handler has to check that
  // for itself, as DebugPrintValue and MoveTurn do. The commonLines entry plays no part here: a
  // function with a common line runs through the handler its row carries.
  const LineStep step = engine.functions.eventFunctionTable[static_cast<size_t>(function)](
      engine, caller, a1, a2, a3, a4);
  // The program counter is left as the handler left it. DrawPresent and DebugPrintValue, for
  // example, return kNextLine on every path and so never reach the store below.
  if (step == kNextLine) return;
  // The caller is looked up after the handler has run, so the step goes to the event its index
  // names now. With no event there, the step is dropped.
  if (Event* self = EventAt(engine.events, caller))
    self->set(fld::programCounter, static_cast<int32_t>(step));
}

}  // namespace orvel
