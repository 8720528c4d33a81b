// The incremental scene loader and the release of a scene's data.
#pragma once

namespace orvel {

struct Engine;

// One step of the pending scene load: 0 more to do, 1 complete, anything else failed.
int LoadSceneResources(Engine& engine);
// Releases everything the current scene holds.
void ReleaseSceneData(Engine& engine);

}  // namespace orvel
