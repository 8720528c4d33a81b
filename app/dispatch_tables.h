// The tables the scripts run through, installed once when a game starts.
#pragma once

namespace orvel {

struct Engine;

// The kind, motion-type and event-function tables, the variable tables, the draw types
// of the engine's colour depth and the angle tables, in that order.
void InstallDispatchTables(Engine& engine);

}  // namespace orvel
