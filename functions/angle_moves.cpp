#include "functions/angle_moves.h"

#include "engine/engine.h"
#include "events/angle_tables.h"
#include "platform/crt.h"
#include "vars/variables.h"

namespace orvel {

void AimAtEvent(Engine& engine, int32_t event, int32_t target, int32_t targetVariable,
                int32_t resultVariable) {
  Event* e = EventAt(engine.events, event);
  if (!e) return;
  if (targetVariable != 0) target = plat::TruncToInt32(ReadVariable(engine, *e, targetVariable));
  const double cx = e->get(fld::centreOffsetX) + static_cast<double>(e->get(fld::cXnpos));
  const double cy = e->get(fld::centreOffsetY) + static_cast<double>(e->get(fld::cYnpos));
  double tx, ty;
  if (target == event) {
    tx = e->get(fld::centreOffsetX) + static_cast<double>(e->get(fld::cXpos));
    ty = e->get(fld::centreOffsetY) + static_cast<double>(e->get(fld::cYpos));
  } else {
    const Event* t = EventAt(engine.events, target);
    if (!t) return;
    tx = t->get(fld::centreOffsetX) + static_cast<double>(t->get(fld::cXnpos));
    ty = t->get(fld::centreOffsetY) + static_cast<double>(t->get(fld::cYnpos));
  }
  const float angle = static_cast<float>(AngleFromVector(engine, tx - cx, ty - cy));
  WriteVariable(engine, *e, resultVariable, angle);
}

void MoveByAngle(Engine& engine, int32_t event, int32_t angle, int32_t angleVariable, int32_t speed,
                 int32_t speedVariable) {
  Event* e = EventAt(engine.events, event);
  if (!e) return;
  int32_t a =
      angleVariable != 0 ? plat::TruncToInt32(ReadVariable(engine, *e, angleVariable)) : angle;
  a &= engine.sceneFile.angleMask;
  const double s = speedVariable != 0 ? ReadVariable(engine, *e, speedVariable) : speed * 0.01;
  e->set(fld::cXnpos, static_cast<float>(e->get(fld::cXnpos) + s * SinOfAngle(engine, a)));
  e->set(fld::cYnpos, static_cast<float>(e->get(fld::cYnpos) + s * NegCosOfAngle(engine, a)));
}

}  // namespace orvel
