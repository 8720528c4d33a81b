// The draw styles of particles, in 16-bit and 32-bit sets, installed into the style
// table before each drawing pass.
#pragma once
#include <cstdint>

#include "engine/particle_style_state.h"

namespace orvel {

struct Engine;

// Sprite styles draw the emitter's template event and need no lock of the target.
inline bool IsSpriteStyle(int32_t style) {
  return style >= 16 && style <= 19;
}
// Additive styles add onto a copy of the screen (the scratch surface) for emitters.
inline bool IsAdditiveStyle(int32_t style) {
  return style >= 20 && style <= 29;
}

// Slot 0 draws nothing, 1-15 and 20-29 take the handlers of the depth, 16-19 the
// sprite handlers that serve both.
void InstallParticleStyles16(Engine& engine);
void InstallParticleStyles32(Engine& engine);
// Every slot draws nothing (a late frame).
void ClearParticleStyles(Engine& engine);

// Draws the particle in the slot of the owner's array with the style of the style
// event (its drawStyle, colours, steps, anchor) through the installed table. A style
// outside 0..29, an owner without a particle array, a slot outside it or a free slot
// draws nothing.
void DrawParticleStyle(Engine& engine, int32_t ownerIndex, int32_t slot, int32_t styleIndex);
// The same for an owner that draws with its own settings and whose record and array the
// caller holds (the emitter's own walk).
struct ParticleArray;
struct Event;
void DrawOwnParticleStyle(Engine& engine, const Event& owner, int32_t ownerIndex,
                          ParticleArray& array, int32_t slot);

}  // namespace orvel
