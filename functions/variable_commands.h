// Variable commands: arithmetic, bit operations, decimal digits, random
// numbers, distances and sines, the local clock, an auto-repeat timer and labels.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"
#include "functions/flow_commands.h"

namespace orvel {

ORVEL_EVENT_FUNCTION(VarCopyFromEvent);
ORVEL_EVENT_FUNCTION(VarMul);
ORVEL_EVENT_FUNCTION(VarSetRandom);
ORVEL_EVENT_FUNCTION(VarAnd);
ORVEL_EVENT_FUNCTION(VarXor);
ORVEL_EVENT_FUNCTION(VarAddClamped);
ORVEL_EVENT_FUNCTION(VarSub);
ORVEL_EVENT_FUNCTION(VarSubClamped);
ORVEL_EVENT_FUNCTION(VarDecay);
ORVEL_EVENT_FUNCTION(VarAddRandom);
ORVEL_EVENT_FUNCTION(VarDigit);
ORVEL_EVENT_FUNCTION(VarShiftRight);
ORVEL_EVENT_FUNCTION(VarShiftLeft);
ORVEL_EVENT_FUNCTION(VarSetDistance);
ORVEL_EVENT_FUNCTION(VarOr);
ORVEL_EVENT_FUNCTION(VarSetOfEvent);
ORVEL_EVENT_FUNCTION(VarDiv);
ORVEL_EVENT_FUNCTION(VarClampAbs);
ORVEL_EVENT_FUNCTION(VarMulAdd);
ORVEL_EVENT_FUNCTION(VarAbs);
ORVEL_EVENT_FUNCTION(VarSetLocalTime);
ORVEL_EVENT_FUNCTION(VarMod);
ORVEL_EVENT_FUNCTION(VarSin256);
ORVEL_EVENT_FUNCTION(VarCos256);
ORVEL_EVENT_FUNCTION(VarSin4096);
ORVEL_EVENT_FUNCTION(VarCos4096);
ORVEL_EVENT_FUNCTION(VarRandomBetween);
ORVEL_EVENT_FUNCTION(VarAutoRepeat);
ORVEL_EVENT_FUNCTION(VarPointLineDistance);
ORVEL_EVENT_FUNCTION(LabelSetChar);

// The digit table of VarDigit and the digit draw types: entry 0 is 1, entry n is
// 10 to the power n - 1.
inline constexpr int32_t powersOfTen[11] = {1,      1,       10,       100,       1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace orvel
