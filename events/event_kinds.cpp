#include "events/event_kinds.h"

#include "engine/engine.h"
#include "events/event_table.h"
#include "events/numbered_rows.h"

namespace orvel {
namespace {

// Every kind by number, with its frame function. Kinds without a name hold nothing that
// runs. The layers draw, so their frame functions live with the drawing
// (draw/layers.cpp), which puts them into slots 11 to 14 after this table; the particle
// kinds' frame functions live with the particles (particles/particle_frames.cpp), which
// puts them into slots 15 and 16.
constexpr std::array<NumberedRow<FrameFunction>, kEventKindCount> kEventKindRows{{
    {0, "", PassiveKind},
    {SpriteEvent, "SpriteEvent", UpdateSpriteEvent},
    {2, "", PassiveKind},
    {PathEvent, "PathEvent", PassiveKind},
    {DataTableEvent, "DataTableEvent", PassiveKind},
    {IncludeEvent, "IncludeEvent", PassiveKind},
    {6, "", PassiveKind},
    {7, "", PassiveKind},
    {8, "", PassiveKind},
    {9, "", PassiveKind},
    {FunctionListEvent, "FunctionListEvent", PassiveKind},
    {ZoomLayerEvent, "ZoomLayerEvent", PassiveKind},
    {MapLayerEvent, "MapLayerEvent", PassiveKind},
    {DepthLayerEvent, "DepthLayerEvent", PassiveKind},
    {SortedLayerEvent, "SortedLayerEvent", PassiveKind},
    {ParticleEmitterEvent, "ParticleEmitterEvent", PassiveKind},
    {ParticleDisplayEvent, "ParticleDisplayEvent", PassiveKind},
}};
static_assert(RowsInNumberOrder(kEventKindRows));

}  // namespace

void InstallKindTable(Engine& engine) {
  InstallRows(kEventKindRows, engine.events.eventKindTable);
}

std::string_view EventKindName(int32_t kind) {
  return NameOfRow(kEventKindRows, kind);
}

void UpdateSpriteEvent(Engine& engine, int32_t i) {
  if (const Event* e = EventAt(engine.events, i)) CallMotionType(engine, e->get(fld::moveType), i);
}

}  // namespace orvel
