#include "data/scene_loader.h"

#include "app/engine.h"

namespace orvel {

// The event data reader is not part of this build yet: every scene fails to load,
// which ends the game with the scene's message.
int LoadSceneResources(Engine&) {
  return -1;
}

void ReleaseSceneData(Engine&) {}

}  // namespace orvel
