// The players of the scene's media files.
#pragma once
#include <cstdint>
#include <string>

namespace orvel {

struct Engine;

// The handle of the player that opened the file; 128 when no player is free.
int32_t OpenMediaPlayer(Engine& engine, const std::string& cp932Name, int instances);
void CloseMediaPlayer(Engine& engine, int32_t handle);

}  // namespace orvel
