#include "particles/particle_styles.h"

#include "engine/engine.h"

namespace orvel {

void InstallParticleStyles16(Engine&) {}
void InstallParticleStyles32(Engine&) {}
void ClearParticleStyles(Engine&) {}
void DrawParticleStyle(Engine&, int32_t, int32_t, int32_t) {}

}  // namespace orvel
