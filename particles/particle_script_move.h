// The scripted move mode: the emitter's particleScript runs for each particle on the
// spare event, which holds the particle for the length of the run.
#pragma once

#include "particles/particle_move_steps.h"

namespace orvel {

// Copies the particle into the spare event, runs the spare event's function list (the
// emitter's update has pointed it at particleScript) and copies the particle back; a
// script that leaves its host below the stopped state ends the particle's life.
void MoveScriptedParticle(MovingParticle& m);

}  // namespace orvel
