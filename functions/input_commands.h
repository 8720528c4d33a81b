// Input tests beyond the key and joystick variables: changes of the input word, the
// directions and logical buttons of the pads, single keys as the system reports them,
// and the assignment of physical pad buttons to logical ones.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

ORVEL_EVENT_FUNCTION(InputChanged);
ORVEL_EVENT_FUNCTION(InputAny);
ORVEL_EVENT_FUNCTION(PadGetDirection);
ORVEL_EVENT_FUNCTION(IfPadDirection);
ORVEL_EVENT_FUNCTION(IfPadButton);
ORVEL_EVENT_FUNCTION(KeyScan);
ORVEL_EVENT_FUNCTION(IfKeyDown);
ORVEL_EVENT_FUNCTION(PadMapButton);
ORVEL_EVENT_FUNCTION(PadLearnButton);
ORVEL_EVENT_FUNCTION(PadSetButtonMask);

}  // namespace orvel
