// Aiming one event at another and moving an event along an angle, with the target,
// the angle and the speed taken from the event's variables when their numbers are
// nonzero.
#pragma once
#include <cstdint>

#include "engine/event_record.h"

namespace orvel {

struct Engine;

// Writes the angle from the event's centre to the target's centre (to its own previous
// centre when it aims at itself) into variable resultVariable.
void AimAtEvent(Engine& engine, int32_t event, int32_t target, int32_t targetVariable,
                int32_t resultVariable);
// Moves the position by speed (hundredths, or the speed variable) along the angle;
// the velocity is not touched.
void MoveByAngle(Engine& engine, int32_t event, int32_t angle, int32_t angleVariable, int32_t speed,
                 int32_t speedVariable);

// The polar motion that describes the event's velocity: cMAngle its direction in the
// angle unit (rounded), cMSpeed its length.
void PolarFromVelocity(const Engine& engine, Event& e);

}  // namespace orvel
