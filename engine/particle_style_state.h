// The particle draw styles in force: one handler per drawStyle number, installed for
// the colour depth before each drawing pass of a particle event (or emptied for a late
// frame).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/draw_state.h"

namespace orvel {

constexpr int32_t kParticleStyleCount = 30;

// One particle of an owner's array drawn with a style event's settings (the type lives
// with the styles, particles/particle_style_draw.h).
struct ParticleDraw;
using ParticleStyleHandler = void (*)(const ParticleDraw& draw);

// What an empty slot does: nothing.
inline void NoParticleStyle(const ParticleDraw&) {}

// The screen colours of a tail run along a trail (from the end colour by the trail
// steps), kept for the settings and the screen channels they were made from: every
// particle of an emitter walks the same run.
struct TailRunColours {
  std::array<uint32_t, 6> settings{};  // end red, green, blue and the three steps, as bits
  elDraw::ChannelLayout channels;
  std::vector<elDraw::ScreenColour> colours;  // after 0, 1, 2 ... steps
};

struct ParticleStyleState {
  std::array<ParticleStyleHandler, kParticleStyleCount> particleStyleTable{};
  TailRunColours tailRun;

  ParticleStyleState() { particleStyleTable.fill(NoParticleStyle); }
};

}  // namespace orvel
