// The demo's scene of text: a typewriter line and a message window in Japanese that
// ends in a choice of two, made with the keys or the mouse.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "fixture/game_builder.h"

// Writes the scene's files into dir and returns its records; the scene goes on to scene
// `next` when the player says yes, or after eight seconds without a key.
std::vector<fixture::SceneEntry> WriteTextScene(const std::filesystem::path& dir, int32_t scene,
                                                int32_t next);
