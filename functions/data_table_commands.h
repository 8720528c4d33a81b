// Data-table commands: consecutive data-table events form one table of 256 values
// each, addressed from the first.
#pragma once
#include "functions/flow_commands.h"

namespace orvel {

ORVEL_EVENT_FUNCTION(DataSet);
ORVEL_EVENT_FUNCTION(DataSetAt);
ORVEL_EVENT_FUNCTION(DataGet);

}  // namespace orvel
