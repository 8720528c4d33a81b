// Movement commands: the held directions of keys, joysticks, pads and the virtual inputs
// turned into velocity (4-way, 8-way, acceleration along x with friction), stepping,
// keeping inside an area, steering, polar motion, placement and riding on a platform.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

ORVEL_EVENT_FUNCTION(Move4ByInput);
ORVEL_EVENT_FUNCTION(Move8ByInput);
ORVEL_EVENT_FUNCTION(Move8ByInputKeypad);
ORVEL_EVENT_FUNCTION(Move4ByKeys);
ORVEL_EVENT_FUNCTION(Move4ByJoy1);
ORVEL_EVENT_FUNCTION(Move4ByJoy2);
ORVEL_EVENT_FUNCTION(Move8ByKeys);
ORVEL_EVENT_FUNCTION(Move8ByJoy1);
ORVEL_EVENT_FUNCTION(Move8ByJoy2);
ORVEL_EVENT_FUNCTION(Move4ByPad);
ORVEL_EVENT_FUNCTION(Move8ByPad);
ORVEL_EVENT_FUNCTION(MoveAccelXByInput);
ORVEL_EVENT_FUNCTION(MoveAccelXByKeys);
ORVEL_EVENT_FUNCTION(MoveAccelXByJoy1);
ORVEL_EVENT_FUNCTION(MoveAccelXByJoy2);
ORVEL_EVENT_FUNCTION(MoveAccelXByPad);
ORVEL_EVENT_FUNCTION(MoveStep);
ORVEL_EVENT_FUNCTION(MoveStepWithParent);
ORVEL_EVENT_FUNCTION(MoveClampToArea);
ORVEL_EVENT_FUNCTION(MoveToward);
ORVEL_EVENT_FUNCTION(MoveToMouse);
ORVEL_EVENT_FUNCTION(MoveByAngleSpeed);
ORVEL_EVENT_FUNCTION(MovePosByDir256);
ORVEL_EVENT_FUNCTION(MovePosByDir4096);
ORVEL_EVENT_FUNCTION(MovePosBySumDir);
ORVEL_EVENT_FUNCTION(MoveAddPolar);
ORVEL_EVENT_FUNCTION(MoveThrust);
ORVEL_EVENT_FUNCTION(MoveSetPosition);
ORVEL_EVENT_FUNCTION(MoveSetVelocity);
ORVEL_EVENT_FUNCTION(MoveRideOn);

}  // namespace orvel
