#include "particles/particle_bursts.h"

#include "engine/engine.h"

namespace orvel {

void EmitParticleBurst(Engine&, int32_t) {}

void FireSubEmitter(Engine&, int32_t, int32_t, SubEmitter) {}

}  // namespace orvel
