#include "events/event_activation.h"

#include "engine/engine.h"
#include "events/animation_steppers.h"

namespace orvel {
namespace {

bool IsSpriteOrLayer(int32_t kind) {
  return kind == SpriteEvent || (kind >= ZoomLayerEvent && kind <= SortedLayerEvent);
}

}  // namespace

void SuspendEvent(Engine& engine, int32_t index, bool restart) {
  Event* e = EventAt(engine.events, index);
  if (!e || e->get(fld::state) == EventSuspended) return;
  e->set(fld::state, EventSuspended);
  if (IsSpriteOrLayer(e->get(fld::kind))) {
    e->set(fld::cNowFlg, 2);
    if (restart) e->set(fld::cScrCnt, 0);
  }
}

void StopEvent(Engine& engine, int32_t index, bool restart) {
  Event* e = EventAt(engine.events, index);
  if (!e || e->get(fld::state) == EventStopped) return;
  e->set(fld::state, EventStopped);
  if (IsSpriteOrLayer(e->get(fld::kind)) && restart) e->set(fld::cScrCnt, 0);
}

void StartEvent(Engine& engine, int32_t index, int32_t starter, bool reset) {
  Event* e = EventAt(engine.events, index);
  if (!e || e->get(fld::state) == EventActive) return;
  e->set(fld::state, EventActive);
  if (IsSpriteOrLayer(e->get(fld::kind))) {
    if (index != starter) e->set(fld::cActEvt, starter);
    if (reset) ResetEvent(engine, index);
  }
}

void ResetEvent(Engine& engine, int32_t index) {
  Event* e = EventAt(engine.events, index);
  if (!e) return;
  const float x = static_cast<float>(e->get(fld::cInitX));
  const float y = static_cast<float>(e->get(fld::cInitY));
  const float z = static_cast<float>(e->get(fld::initZ));
  e->set(fld::cXnpos, x);
  e->set(fld::cXpos, x);
  e->set(fld::cYnpos, y);
  e->set(fld::cYpos, y);
  e->set(fld::cZnpos, z);
  e->set(fld::cZpos, z);
  for (F32Field f : {fld::cXadd, fld::cYadd, fld::cZadd, fld::cXlsadd, fld::cYlsadd})
    e->set(f, 0.0f);
  if (e->get(fld::cPthEvt) != 0)
    if (const Event* path = EventAt(engine.events, e->get(fld::cPthEvt)))
      e->set(fld::cPtNSpd, path->get(fld::pathDefaultSpeed));
  e->set(fld::cPtNPoi, int16_t{-1});
  for (I16Field f : {fld::cPtWait, fld::pathOffsetX, fld::pathOffsetY}) e->set(f, int16_t{0});
  const int16_t anim = e->get(fld::initAnim);
  const int16_t frame = e->get(fld::initFrame);
  e->set(fld::cNowAnm, anim);
  e->set(fld::lastAnim, anim);
  e->set(fld::cNowFrm, frame);
  e->set(fld::cAnmCnt, e->get(fld::cAnimSp));
  e->set(fld::cScrCnt, 1);
  e->set(fld::cNowFlg, 0);
  e->set(fld::waveSign, 1);
  for (F32Field f : {fld::effectPhase, fld::scrollOffsetX, fld::scrollOffsetY}) e->set(f, 0.0f);
  if (e->get(fld::animTableEvent) != 0) {
    SetSourceRect(*e, frame);
  } else {
    e->set(fld::dDrawX1, e->get(fld::initRectLeft));
    e->set(fld::dDrawY1, e->get(fld::cAnimY));
    e->set(fld::dDrawX2, e->get(fld::initRectRight));
    e->set(fld::dDrawY2, e->get(fld::initRectBottom));
  }
}

}  // namespace orvel
