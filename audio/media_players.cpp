#include "audio/media_players.h"

#include "engine/engine.h"
#include "engine/scene_state.h"

namespace orvel {

// No media player is part of this build: none is ever free, and the handle names no
// player, so every operation on the item does nothing.
int32_t OpenMediaPlayer(Engine&, const std::string&, int) {
  return kNoMediaPlayer;
}
void CloseMediaPlayer(Engine&, int32_t) {}

}  // namespace orvel
