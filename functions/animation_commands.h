// Animation commands: choosing and stepping the caller's animation (forward, backward,
// looping or once, keeping the frame within the animation, or only its timing and
// limits), the drawn size in percent, the zoom from the depth, and one step along the
// path.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

ORVEL_EVENT_FUNCTION(AnimSet);
ORVEL_EVENT_FUNCTION(AnimStepForward);
ORVEL_EVENT_FUNCTION(AnimStepForwardOnce);
ORVEL_EVENT_FUNCTION(AnimStepBackward);
ORVEL_EVENT_FUNCTION(AnimStepBackwardOnce);
ORVEL_EVENT_FUNCTION(AnimSetKeepFrame);
ORVEL_EVENT_FUNCTION(AnimUpdate);
ORVEL_EVENT_FUNCTION(DrawSetSizePercent);
ORVEL_EVENT_FUNCTION(DrawSetPerspectiveZoom);
ORVEL_EVENT_FUNCTION(PathStep);

}  // namespace orvel
