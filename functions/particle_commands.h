// Particle commands: firing emitters, pointing them at events, and testing their
// particles against the caller's hit shapes, with the particles that hit bouncing,
// vanishing or firing sub-emitters. Emitter arguments are absolute indices (0 is event
// 0); an emitter that is not of kind 15 or 16 is left alone.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

// a1 the emitter, a2 the burst count; the emitter point from variables a3 and a4
// (EmitterFire) or the pair a3, a3 + 1 (0: the origin), EmitterFireAt's direction from
// variable a4, EmitterFireWith's direction, speed, fan step, spawn angle, lowest radius
// and spawn angle step from variables a4 .. a4 + 5 and, when a2 is 0, its count from
// a4 + 6. cRetVal := the particles the burst added.
LineStep EmitterFire(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);
LineStep EmitterFireAt(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4);
LineStep EmitterFireWith(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);

// Emitter a1's homing (aim) target := variable a2, or a3 when a2 is 0.
LineStep EmitterSetHomingTarget(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                int32_t a4);
LineStep EmitterSetAimTarget(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                             int32_t a4);

// The particles of emitter a1 (age 2 or more) inside the caller's box grown by margin a2
// (or overlapping it with the template's box for a negative margin), or within its hit
// radius plus a2: cRetVal := the hits; each reacts by a4 and bounces with the factor a3
// hundredths. The trail test also counts the trail points inside the box, up to the
// count in variable a3 + 1 (its factor in variable a3).
LineStep HitParticlesBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
LineStep HitParticlesCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t a4);
LineStep HitParticlesBoxTrail(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4);

// The same over the particle events a1..a2, margin or radius addition a3, reaction a4 (no
// bounce): against the caller's shapes, its group's (one count per particle, one
// reaction per member hit) or its zoomed ones. cRetVal starts at 0 in any case.
LineStep HitParticlesRangeBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4);
LineStep HitParticlesRangeCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                 int32_t a4);
LineStep HitParticlesGroupBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4);
LineStep HitParticlesGroupCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                 int32_t a4);
LineStep HitParticlesZoomBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                             int32_t a4);
LineStep HitParticlesZoomCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                int32_t a4);

}  // namespace orvel
