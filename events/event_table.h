// Operations on the event table as a whole, and the guarded dispatch through its kind,
// motion-type and draw-type tables.
#pragma once
#include <cstdint>

#include "engine/event_table_state.h"

namespace orvel {

struct Engine;

// A fresh table of count records plus the spare, all zero, each without a flat.
void AllocateEventTable(EventTableState& t, int32_t count);
// The table and its flats freed.
void FreeEventTable(EventTableState& t);
// Clears the drawing, animation and motion fields of the spare record after a load.
void ResetSpareEvent(EventTableState& t);

// Guarded dispatch: a kind, motion type or draw type outside its table does nothing.
void CallEventKind(Engine& engine, int32_t kind, int32_t eventIndex);
void CallMotionType(Engine& engine, int32_t moveType, int32_t eventIndex);
void CallDrawType(Engine& engine, int32_t drawType, int32_t eventIndex);

}  // namespace orvel
