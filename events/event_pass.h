// The per-frame pass over the event table.
#pragma once

namespace orvel {

struct Engine;

void RunEventPass(Engine& engine);

}  // namespace orvel
