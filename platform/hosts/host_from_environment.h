// Picks and configures the host for a run of the program from its environment.
#pragma once
#include <memory>

#include "platform/host.h"

namespace plat {

// ORVEL_HOST selects the host (headless or sdl, the default); the other ORVEL_ variables
// configure it, ORVEL_FRAMES on either host.
std::unique_ptr<Host> CreateHostFromEnvironment();

}  // namespace plat
