/*
 * Fills the engine's lookup tables in one pass at game start. The draw types and particle styles
 * come in a 32-bit and a 16-bit set, and colorDepth32 picks one set for both.
 */
#include "app/dispatch_tables.h"

#include "draw/draw_types.h"
#include "draw/layers.h"
#include "draw/map_draw_types.h"
#include "engine/engine.h"
#include "events/angle_tables.h"
#include "events/event_kinds.h"
#include "events/motion_types.h"
#include "functions/event_function_table.h"
#include "particles/particle_frames.h"
#include "particles/particle_styles.h"
#include "vars/variables.h"

namespace orvel {

void InstallDispatchTables(Engine& engine) {
  InstallKindTable(engine);
  InstallLayerKinds(engine);
  InstallParticleKinds(engine);
  InstallMotionTable(engine);
  InstallEventFunctions(engine);
  InstallVariables(engine.vars);
  // colorDepth32 must be settled before this call, since it is read only while installing.
  if (engine.app.colorDepth32)
    InstallDrawTypes32(engine);
  else
    InstallDrawTypes16(engine);
  InstallMapDrawTypes(engine);
  (engine.app.colorDepth32 ? InstallParticleStyles32 : InstallParticleStyles16)(engine);
  BuildAllAngleTables(engine.angles);
}

}  // namespace orvel
