// The tables the scripts run through, installed once when a game starts.
#pragma once

namespace orvel {

struct Engine;

// The kind table with the layers' frame functions, the motion-type and event-function
// tables, the variable tables, the draw types of the engine's colour depth, the map draw
// types and the angle tables, in that order.
void InstallDispatchTables(Engine& engine);

}  // namespace orvel
