// The handlers of the particle draw styles. A style that writes pixels is a template
// on the colour depth (the 16-bit or the 32-bit pixel routines); the sprite styles draw
// through the draw-type table and serve both depths.
#pragma once

#include "engine/particle_style_state.h"

namespace orvel {

// Dots and points (particle_style_points.cpp).
template <bool Depth32>
void DrawParticleDot(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleDotTrail(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleFadingDotChain(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleSparkle(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleFadingDot(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleBlinkTrail(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleFadingTwinkle(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleFadingDotSpray(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleFadingBlock(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleAddFadingDot(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleAddSmearDot(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleAddFadingDotChain(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleAddDotTrail(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleAddFadingCross(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleAddSmearSpray(const ParticleDraw& d);

// Lines along the trail and arcs (particle_style_lines.cpp).
template <bool Depth32>
void DrawParticleLineTrail(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleLineTrailFromHead(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleArc(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleThickLineTrail(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleThickLineTrailFromHead(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleFadingLineTrail(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleAddLineTrail(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleAddArc(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleAddThickLineTrail(const ParticleDraw& d);
template <bool Depth32>
void DrawParticleAddFadingLineTrail(const ParticleDraw& d);

// Sprites of the template event (particle_style_sprites.cpp).
void DrawParticleSprite(const ParticleDraw& d);
void DrawParticleSpriteTrail(const ParticleDraw& d);
void DrawParticleSpriteLifeAnim(const ParticleDraw& d);
void DrawParticleSpriteTrailLifeAnim(const ParticleDraw& d);

}  // namespace orvel
