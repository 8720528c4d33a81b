// Input recording and replay: the player's input recorded frame by frame as runs of
// equal input words, replayed through the virtual inputs, saved and loaded with the
// random seed so that a replay repeats the game; and the seed itself.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

ORVEL_EVENT_FUNCTION(RecordInput);
ORVEL_EVENT_FUNCTION(RecordReplay);
ORVEL_EVENT_FUNCTION(RecordSave);
ORVEL_EVENT_FUNCTION(RecordLoad);
ORVEL_EVENT_FUNCTION(RecordClear);
ORVEL_EVENT_FUNCTION(RandomSeed);

}  // namespace orvel
