#include "events/event_pass.h"

#include <algorithm>

#include "d3d/d3d_device.h"
#include "engine/engine.h"
#include "events/event_table.h"

namespace orvel {
namespace {

constexpr uint32_t kLateWithVsyncMs = 18;
constexpr uint32_t kLateWithoutVsyncMs = 32;

// The records are large and touched in scattered places: fetch a coming one ahead.
void Prefetch(const EventTableState& t, int64_t i) {
  if (i >= static_cast<int64_t>(t.eventTable.size())) return;
  const uint8_t* p = t.eventTable[static_cast<size_t>(i)].bytes.data();
  for (size_t at = 0; at < kEventSize; at += 64) __builtin_prefetch(p + at);
}

// The movement walk reads and writes a few fields of each record: fetch those of a
// coming one.
void PrefetchMovementFields(const EventTableState& t, int64_t i) {
  if (i >= static_cast<int64_t>(t.eventTable.size())) return;
  const uint8_t* p = t.eventTable[static_cast<size_t>(i)].bytes.data();
  __builtin_prefetch(p + fld::state.offset);
  __builtin_prefetch(p + fld::cXpos.offset);
  __builtin_prefetch(p + fld::cZnpos.offset);
  __builtin_prefetch(p + fld::cXlsadd.offset);
  __builtin_prefetch(p + fld::kind.offset);
}

bool IsLive(const Event& e) {
  return e.get(fld::state) > kLiveStateAbove;
}

// Runs event i's frame function; the walk goes on from currentEvent.
int32_t RunFrameFunction(Engine& engine, int32_t i) {
  EventTableState& t = engine.events;
  t.currentEvent = i;
  const Event* e = EventAt(t, i);
  if (!e || !IsLive(*e)) return i;
  CallEventKind(engine, e->get(fld::kind), i);
  return t.currentEvent;
}

void DrawIfLoose(Engine& engine, int32_t i) {
  EventTableState& t = engine.events;
  t.currentEvent = i;
  Event* e = EventAt(t, i);
  if (!e || e->get(fld::kind) != SpriteEvent || e->get(fld::state) != EventActive ||
      e->get(fld::dLayer) != -1)
    return;
  // Loose sprites draw their flats with point filtering.
  if (engine.d3d.use3D) {
    engine.d3d.minFilterMode = engine.d3d.magFilterMode = 1;
    el4D::SetTextureFilter(engine, 1, 1);
  }
  e->set(fld::dXdwpos, DrawPosition(e->get(fld::cXnpos)));
  e->set(fld::dYdwpos, DrawPosition(e->get(fld::cYnpos)));
  CallDrawType(engine, e->get(fld::dDrawFn), i);
}

void AdvanceFrameTiming(Engine& engine) {
  AppState& a = engine.app;
  EventTableState& t = engine.events;
  a.skipDrawing = 0;
  if (!a.frameSkipEnabled) {
    a.alternateFrame = a.alternateFrame ? 0 : 1;
    return;
  }
  t.previousPassTime = t.passTime;
  t.passTime = engine.host.timeMs();
  const uint32_t elapsed = t.passTime - t.previousPassTime;
  if (elapsed > (a.vsyncEnabled ? kLateWithVsyncMs : kLateWithoutVsyncMs))
    a.skipDrawing = 1;
  else
    a.alternateFrame = a.alternateFrame ? 0 : 1;
}

}  // namespace

void RunEventPass(Engine& engine) {
  EventTableState& t = engine.events;
  // The walks stay inside the table whatever the header says.
  const auto count = [&t] {
    return std::clamp<int64_t>(t.eventCount, 0, static_cast<int64_t>(t.eventTable.size()) - 1);
  };

  // The layer range first, its end fixed before the walk.
  const int64_t layerFirst = std::max<int64_t>(t.layerEventFirst, 0);
  const int64_t layerEnd = std::min(int64_t{t.layerEventFirst} + t.layerEventCount, count());
  for (int64_t i = layerFirst; i >= 0 && i < layerEnd; ++i)
    i = RunFrameFunction(engine, static_cast<int32_t>(i));

  // Then the frame-skip timing and the alternate-frame flag.
  AdvanceFrameTiming(engine);

  // Then the main range, its count read again at every step; loose sprites drawn at once.
  for (int64_t i = 0; i >= 0 && i < std::min<int64_t>(t.mainEventCount, count()); ++i) {
    Prefetch(t, i + 4);
    i = RunFrameFunction(engine, static_cast<int32_t>(i));
    DrawIfLoose(engine, static_cast<int32_t>(i));
    i = t.currentEvent;
  }

  // Last, the movement of the frame, for every event but the particle kinds.
  for (int64_t i = 0; i < count(); ++i) {
    PrefetchMovementFields(t, i + 8);
    t.currentEvent = static_cast<int32_t>(i);
    Event& e = t.eventTable[static_cast<size_t>(i)];
    if (!IsLive(e) || IsParticleKind(e.get(fld::kind))) continue;
    e.set(fld::cXlsadd, e.get(fld::cXnpos) - e.get(fld::cXpos));
    e.set(fld::cYlsadd, e.get(fld::cYnpos) - e.get(fld::cYpos));
    e.set(fld::cXpos, e.get(fld::cXnpos));
    e.set(fld::cYpos, e.get(fld::cYnpos));
    e.set(fld::cZpos, e.get(fld::cZnpos));
  }
}

}  // namespace orvel
