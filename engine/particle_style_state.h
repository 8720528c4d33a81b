// The particle draw styles in force: one handler per drawStyle number, installed for
// the colour depth before each drawing pass of a particle event (or emptied for a late
// frame).
#pragma once
#include <array>
#include <cstdint>

namespace orvel {

constexpr int32_t kParticleStyleCount = 30;

// One particle of an owner's array drawn with a style event's settings (the type lives
// with the styles, particles/particle_style_draw.h).
struct ParticleDraw;
using ParticleStyleHandler = void (*)(const ParticleDraw& draw);

// What an empty slot does: nothing.
inline void NoParticleStyle(const ParticleDraw&) {}

struct ParticleStyleState {
  std::array<ParticleStyleHandler, kParticleStyleCount> particleStyleTable{};

  ParticleStyleState() { particleStyleTable.fill(NoParticleStyle); }
};

}  // namespace orvel
