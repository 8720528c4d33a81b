// Ranges of events named by script arguments: an inclusive pair of indices, clipped to
// the scene's events (the spare record is never part of a range), and the sprites in
// them that a command takes.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/event_table_state.h"

namespace orvel {

struct EventRange {
  int32_t first, last;  // first > last: empty
};

inline EventRange ClipRange(const EventTableState& t, int32_t first, int32_t last) {
  return {std::max(first, int32_t{0}), std::min<int32_t>(last, t.eventCount - 1)};
}

// The record when it is a sprite (kind 1) in the state, else null.
inline Event* SpriteInState(EventTableState& t, int32_t index, int32_t state) {
  Event* e = EventAt(t, index);
  return e && e->get(fld::kind) == SpriteEvent && e->get(fld::state) == state ? e : nullptr;
}

// Calls take(index, record) for each sprite of the range in the state, from first up
// (or from last down), until take answers false.
template <typename Take>
void ScanSprites(EventTableState& t, EventRange r, int32_t state, bool down, Take take) {
  for (int64_t k = 0, n = int64_t{r.last} - r.first + 1; k < n; ++k) {
    const int32_t j = static_cast<int32_t>(down ? r.last - k : r.first + k);
    if (Event* e = SpriteInState(t, j, state); e && !take(j, *e)) return;
  }
}

// How many a command may take: a count of 0 or less takes every candidate.
struct TakeCount {
  int32_t count;
  int64_t taken = 0;
  // Counts one taken and answers whether more may follow.
  bool takeOne() { return ++taken != count; }
};

}  // namespace orvel
