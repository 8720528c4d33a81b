#include "particles/particle_moves.h"

#include "engine/engine.h"

namespace orvel {

void MoveParticle(Engine&, int32_t, int32_t) {}

}  // namespace orvel
