// The scene's event table, the header counts of its event data file, the event that
// is running, the per-frame dispatch tables indexed by kind, motion type and draw
// type, and the bounds of the function-list runner.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/event_record.h"

namespace orvel {

struct Engine;

// Kind frame functions, motion types and draw types: f(engine, event index).
using FrameFunction = void (*)(Engine& engine, int32_t eventIndex);

// What an empty slot of each table does: nothing.
inline void PassiveKind(Engine&, int32_t) {}
inline void NoMotion(Engine&, int32_t) {}
inline void DrawNothing(Engine&, int32_t) {}

constexpr int kMotionTypeCount = 12;
constexpr int kDrawTypeCount = 49;
// Lines one list run may execute in a frame, and how deep lists may call lists.
constexpr int32_t kListLineBudget = 100000;
constexpr int32_t kMaxListNesting = 64;

struct EventTableState {
  // eventCount records and the spare record at index eventCount.
  std::vector<Event> eventTable;
  // The flat each record draws through, 0 = none: one entry per record, allocated and
  // freed with the table; the 3-D layer gives flats to the events that draw in 3-D.
  std::vector<int32_t> eventFlats;
  int32_t eventCount = 0;
  int32_t mainEventCount = 0;
  int32_t eventHeaderReserved2 = 0, eventHeaderReserved3 = 0;
  int32_t layerEventFirst = 0, layerEventCount = 0;
  int32_t currentEvent = 0;

  std::array<FrameFunction, kEventKindCount> eventKindTable{};
  std::array<FrameFunction, kMotionTypeCount> motionTable{};
  // Filled by the draw-type installers; until then every slot draws nothing.
  std::array<FrameFunction, kDrawTypeCount> drawTypeTable{};

  uint32_t passTime = 0, previousPassTime = 0;

  // The function-list runner: lines left in the outermost run, and the runs in
  // progress (1 while a list runs, +1 for each list it calls).
  int32_t listLinesLeft = 0;
  int32_t listDepth = 0;

  EventTableState() {
    eventKindTable.fill(PassiveKind);
    motionTable.fill(NoMotion);
    drawTypeTable.fill(DrawNothing);
  }
};

// The record at index, or null when the index lies outside the table (the spare
// record counts as inside).
inline Event* EventAt(EventTableState& t, int64_t index) {
  // One unsigned comparison: a negative index wraps above any table size.
  if (static_cast<uint64_t>(index) >= t.eventTable.size()) return nullptr;
  return &t.eventTable[static_cast<size_t>(index)];
}
// The same for the 32-bit indices of scripts, tested in bytes: a negative index wraps
// to at least 2^31 records, and that times the record size cannot overflow, so no
// division by the record size is needed.
inline Event* EventAt(EventTableState& t, int32_t index) {
  const size_t offset = size_t{static_cast<uint32_t>(index)} * sizeof(Event);
  const size_t bytes = t.eventTable.size() * sizeof(Event);
  if (offset >= bytes) return nullptr;
  return t.eventTable.data() + static_cast<uint32_t>(index);
}
// The flat of the record at index; 0 (none) outside the table.
inline int32_t FlatOf(const EventTableState& t, int64_t index) {
  if (static_cast<uint64_t>(index) >= t.eventFlats.size()) return 0;
  return t.eventFlats[static_cast<size_t>(index)];
}
inline bool EventHasKind(EventTableState& t, int64_t index, int32_t kind) {
  const Event* e = EventAt(t, index);
  return e && e->get(fld::kind) == kind;
}

}  // namespace orvel
