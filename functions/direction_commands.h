// Direction commands in steps of 256, 128, 64, 32, 16 or 4096 a turn: setting or adding
// a velocity in a direction, the direction to another event and of the own velocity,
// and turning the polar motion.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

ORVEL_EVENT_FUNCTION(MoveByDir256);
ORVEL_EVENT_FUNCTION(MoveByDir128);
ORVEL_EVENT_FUNCTION(MoveByDir64);
ORVEL_EVENT_FUNCTION(MoveByDir32);
ORVEL_EVENT_FUNCTION(MoveByDir16);
ORVEL_EVENT_FUNCTION(MoveByDir4096);
ORVEL_EVENT_FUNCTION(MoveAddDir256);
ORVEL_EVENT_FUNCTION(MoveAddDir128);
ORVEL_EVENT_FUNCTION(MoveAddDir64);
ORVEL_EVENT_FUNCTION(MoveAddDir32);
ORVEL_EVENT_FUNCTION(MoveAddDir16);
ORVEL_EVENT_FUNCTION(MoveAddDir4096);
ORVEL_EVENT_FUNCTION(DirToEvent256);
ORVEL_EVENT_FUNCTION(DirToEvent128);
ORVEL_EVENT_FUNCTION(DirToEvent64);
ORVEL_EVENT_FUNCTION(DirToEvent32);
ORVEL_EVENT_FUNCTION(DirToEvent16);
ORVEL_EVENT_FUNCTION(DirToEvent4096);
ORVEL_EVENT_FUNCTION(DirOfVelocity8);
ORVEL_EVENT_FUNCTION(DirOfVelocity16);
ORVEL_EVENT_FUNCTION(DirOfVelocity32);
ORVEL_EVENT_FUNCTION(MoveTurn);

}  // namespace orvel
