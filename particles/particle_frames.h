// The frame functions of the particle kinds: an emitter (kind 15) emits, moves, culls,
// draws and ages its particles once a frame; a display (kind 16) only draws them. An
// event of either kind whose moveMode is 11 is an echo: it draws the particles of its
// sourceEmitter with its own style, colours and anchor.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// Puts the two frame functions into their slots of the kind table, and the burst where
// the path follower finds it.
void InstallParticleKinds(Engine& engine);

void UpdateParticleEmitter(Engine& engine, int32_t index);
void DrawParticleDisplay(Engine& engine, int32_t index);

}  // namespace orvel
