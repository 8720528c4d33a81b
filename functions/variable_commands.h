// Variable commands: assignment, arithmetic, bit operations, decimal digits, random
// numbers, distances and sines, the local clock, an auto-repeat timer and labels.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"
#include "functions/flow_commands.h"

namespace orvel {

ORVEL_EVENT_FUNCTION(VarSet);                // 6
ORVEL_EVENT_FUNCTION(VarCopyFromEvent);      // 7
ORVEL_EVENT_FUNCTION(VarAdd);                // 14
ORVEL_EVENT_FUNCTION(VarMul);                // 15
ORVEL_EVENT_FUNCTION(VarSetRandom);          // 18
ORVEL_EVENT_FUNCTION(VarAnd);                // 22
ORVEL_EVENT_FUNCTION(VarXor);                // 23
ORVEL_EVENT_FUNCTION(VarAddClamped);         // 26
ORVEL_EVENT_FUNCTION(VarSub);                // 32
ORVEL_EVENT_FUNCTION(VarSubClamped);         // 33
ORVEL_EVENT_FUNCTION(VarDecay);              // 45
ORVEL_EVENT_FUNCTION(VarAddRandom);          // 47
ORVEL_EVENT_FUNCTION(VarDigit);              // 68
ORVEL_EVENT_FUNCTION(VarShiftRight);         // 69
ORVEL_EVENT_FUNCTION(VarShiftLeft);          // 70
ORVEL_EVENT_FUNCTION(VarSetDistance);        // 71
ORVEL_EVENT_FUNCTION(VarOr);                 // 73
ORVEL_EVENT_FUNCTION(VarSetOfEvent);         // 74
ORVEL_EVENT_FUNCTION(VarDiv);                // 98
ORVEL_EVENT_FUNCTION(VarClampAbs);           // 109
ORVEL_EVENT_FUNCTION(VarMulAdd);             // 114
ORVEL_EVENT_FUNCTION(VarAbs);                // 141
ORVEL_EVENT_FUNCTION(VarSetLocalTime);       // 187
ORVEL_EVENT_FUNCTION(VarMod);                // 193
ORVEL_EVENT_FUNCTION(VarSin256);             // 194
ORVEL_EVENT_FUNCTION(VarCos256);             // 195
ORVEL_EVENT_FUNCTION(VarSin4096);            // 204
ORVEL_EVENT_FUNCTION(VarCos4096);            // 205
ORVEL_EVENT_FUNCTION(VarRandomBetween);      // 213
ORVEL_EVENT_FUNCTION(VarAutoRepeat);         // 217
ORVEL_EVENT_FUNCTION(VarPointLineDistance);  // 223
ORVEL_EVENT_FUNCTION(LabelSetChar);          // 237

// The digit table of VarDigit and the digit draw types: entry 0 is 1, entry n is
// 10 to the power n - 1.
inline constexpr int32_t powersOfTen[11] = {1,      1,       10,       100,       1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace orvel
