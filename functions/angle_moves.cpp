/*
 * Converts between vectors and angles on event records: the direction from one centre to another,
 * a shift of cXnpos and cYnpos along an angle, and a velocity as angle and length.
 */
#include "functions/angle_moves.h"

#include <cmath>

#include "engine/engine.h"
#include "events/angle_tables.h"
#include "functions/arguments.h"
#include "vars/variables.h"

namespace orvel {

void AimAtEvent(Engine& engine, int32_t event, int32_t target, int32_t targetVariable,
                int32_t resultVariable) {
  Event* e = EventAt(engine.events, event);
  if (!e) return;
  target = IntOrLiteral(engine, *e, targetVariable, target);
  const EventCentre from = CentreOf(*e);
  EventCentre to;
  // Tested after the variable is resolved, so a variable holding the event's own index comes here
  // too. CentreOf would give the same point twice and leave a zero vector.
  if (target == event) {
    to = CentreAt(*e, fld::cXpos, fld::cYpos);
  } else {
    const Event* t = EventAt(engine.events, target);
    if (!t) return;
    to = CentreOf(*t);
  }
  const float angle = static_cast<float>(AngleFromVector(engine, to.x - from.x, to.y - from.y));
  WriteVariable(engine, *e, resultVariable, angle);
}

void MoveByAngle(Engine& engine, int32_t event, int32_t angle, int32_t angleVariable, int32_t speed,
                 int32_t speedVariable) {
  Event* e = EventAt(engine.events, event);
  if (!e) return;
  // The mask wraps the angle: with 255, for instance, 256 becomes 0 and -1 becomes 255.
  const int32_t a = IntOrLiteral(engine, *e, angleVariable, angle) & engine.sceneFile.angleMask;
  const double s = ValueOrHundredths(engine, *e, speedVariable, speed);
  e->set(fld::cXnpos, static_cast<float>(e->get(fld::cXnpos) + s * SinOfAngle(engine, a)));
  e->set(fld::cYnpos, static_cast<float>(e->get(fld::cYnpos) + s * NegCosOfAngle(engine, a)));
}

void PolarFromVelocity(const Engine& engine, Event& e) {
  const double x = e.get(fld::cXadd), y = e.get(fld::cYadd);
  e.set(fld::cMAngle, AngleOfVector(engine, x, y));
  e.set(fld::cMSpeed, static_cast<float>(std::sqrt(x * x + y * y)));
}

}  // namespace orvel
