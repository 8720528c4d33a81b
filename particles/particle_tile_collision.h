// Tile-map collision of the particles of move modes 3 and 6: the cells of the emitter's
// map layer that the particle's box entered this frame, and the emitter's reaction to
// them (bounce, vanish, sub-emitters).
#pragma once

#include "particles/particle_move_steps.h"

namespace orvel {

// ParticleTileReaction: what a particle does on touching a colliding cell; any other
// value lets it pass.
enum ParticleTileReaction : int32_t {
  TileBounce = 0,
  TileVanish = 1,
  TileBurstVanish = 2,
  TileHitBounce = 3,
  TileHitVanish = 4,
  TileBurstHitVanish = 5,
};

// Collides the moved particle, which stood at (x0, y0) before this frame's move, with the
// map of the emitter's mapEvent; nothing happens when that names no map layer with a
// map of positive tile size.
void CollideWithTiles(MovingParticle& m, float x0, float y0);

}  // namespace orvel
