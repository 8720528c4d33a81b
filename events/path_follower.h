// The path follower: moves an event one frame along the points of its path event and
// runs the command of every point it reaches.
#pragma once
#include <cstdint>

#include "events/event_table.h"

namespace orvel {

struct Engine;

// Path commands, run when a point is reached.
enum PathCommand : int16_t {
  PathEnd = 0,
  PathPlain = 1,
  PathAccelerate = 2,
  PathDecelerate = 3,
  PathSetSpeed = 4,
  PathWait = 5,
  PathJump = 6,
  PathJumpKeepPosition = 7,
  PathStop = 8,
  PathSuspendEvent = 9,
  PathStopEvent = 10,
  PathStartEvent = 11,
  PathFireEmitter = 12,
};

void StepPath(Engine& engine, int32_t eventIndex);
// Follows path from its start: no point reached, no wait, no offset, the path's speed.
void AttachPath(EventTableState& table, Event& follower, int32_t path);

}  // namespace orvel
