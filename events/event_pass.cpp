#include "events/event_pass.h"

#include "app/engine.h"

namespace orvel {

// The event table is not part of this build yet: a scene has no events to run.
void RunEventPass(Engine&) {}

}  // namespace orvel
