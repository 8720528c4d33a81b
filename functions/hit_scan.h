// The scan every hit test shares: the active sprites of a range but the caller, each hit
// recorded both ways (the hit event's cHitEvt names the caller, the caller's names the
// last event hit) and counted in the caller's cRetVal.
#pragma once
#include <cstdint>

#include "engine/event_record.h"
#include "functions/event_ranges.h"

namespace orvel {

// hits(index, record) answers whether the candidate is hit, and writes what else the
// test reports on it. The caller's results start at 0.
template <typename Hits>
void ScanHits(EventTableState& t, int32_t caller, Event& self, EventRange r, Hits hits) {
  self.set(fld::cHitEvt, 0);
  self.set(fld::cRetVal, 0);
  ScanSprites(t, r, EventActive, false, [&](int32_t j, Event& b) {
    if (j != caller && hits(j, b)) {
      b.set(fld::cHitEvt, caller);
      self.set(fld::cHitEvt, j);
      self.set(fld::cRetVal, self.get(fld::cRetVal) + 1);
    }
    return true;
  });
}

}  // namespace orvel
