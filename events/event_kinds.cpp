#include "events/event_kinds.h"

#include "engine/engine.h"
#include "events/event_table.h"

namespace orvel {

void InstallKindTable(Engine& engine) {
  auto& k = engine.events.eventKindTable;
  k.fill(PassiveKind);
  k[SpriteEvent] = UpdateSpriteEvent;
  // The layer kinds (11-14) and the particle kinds (15, 16) get their frame functions
  // from the layer and particle modules; until they are built these kinds stay passive.
}

void UpdateSpriteEvent(Engine& engine, int32_t i) {
  if (const Event* e = EventAt(engine.events, i)) CallMotionType(engine, e->get(fld::moveType), i);
}

}  // namespace orvel
