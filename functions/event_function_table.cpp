#include "functions/event_function_table.h"

#include "engine/engine.h"
#include "functions/activation_commands.h"
#include "functions/data_table_commands.h"
#include "functions/flow_commands.h"
#include "functions/save_commands.h"
#include "functions/variable_commands.h"

namespace orvel {

void InstallEventFunctions(Engine& engine) {
  auto& t = engine.functions.eventFunctionTable;
  t.fill(DoNothing);  // 0, and every function whose module is not built yet
  t[1] = GotoOnFirstRun;
  t[4] = IfNonZero;
  t[5] = Goto;
  t[6] = VarSet;
  t[7] = VarCopyFromEvent;
  t[8] = GotoEnd;
  t[9] = EventSuspend;
  t[10] = EventStop;
  t[11] = EventStart;
  t[14] = VarAdd;
  t[15] = VarMul;
  t[16] = LoopWhileLess;
  t[17] = EventReset;
  t[18] = VarSetRandom;
  t[20] = CallFunctionList;
  t[22] = VarAnd;
  t[23] = VarXor;
  t[26] = VarAddClamped;
  t[32] = VarSub;
  t[33] = VarSubClamped;
  t[36] = SceneChange;
  t[37] = SceneQuit;
  t[39] = IfEqual;
  t[40] = IfNotEqual;
  t[41] = IfLessEqual;
  t[42] = IfGreaterEqual;
  t[43] = IfLess;
  t[44] = IfGreater;
  t[45] = VarDecay;
  t[47] = VarAddRandom;
  t[68] = VarDigit;
  t[69] = VarShiftRight;
  t[70] = VarShiftLeft;
  t[71] = VarSetDistance;
  t[72] = IfEventActive;
  t[73] = VarOr;
  t[74] = VarSetOfEvent;
  t[98] = VarDiv;
  t[109] = VarClampAbs;
  t[114] = VarMulAdd;
  t[126] = IfInRange;
  t[127] = CallFunctionListIfInRange;
  t[137] = SaveRequest;
  t[138] = SaveLoadRequest;
  t[139] = SavePeek;
  t[141] = VarAbs;
  t[176] = SaveWriteGlobal;
  t[182] = SaveLoadEvent;
  t[183] = SaveStoreEvent;
  t[184] = DataSet;
  t[185] = DataSetAt;
  t[186] = DataGet;
  t[187] = VarSetLocalTime;
  t[193] = VarMod;
  t[194] = VarSin256;
  t[195] = VarCos256;
  t[204] = VarSin4096;
  t[205] = VarCos4096;
  t[206] = CallFunctionListIf;
  t[213] = VarRandomBetween;
  t[217] = VarAutoRepeat;
  t[223] = VarPointLineDistance;
  t[233] = IfEventStopped;
  t[234] = IfEventSuspended;
  t[237] = LabelSetChar;
  // Slot 13 (SoundWavPlay) stays empty while the sound device is off, and its module
  // is not built yet either way.
}

void CallEventFunction(Engine& engine, int32_t function, int32_t caller, int32_t a1, int32_t a2,
                       int32_t a3, int32_t a4) {
  if (function >= 0 && function < kEventFunctionCount)
    engine.functions.eventFunctionTable[static_cast<size_t>(function)](engine, caller, a1, a2, a3,
                                                                       a4);
}

}  // namespace orvel
