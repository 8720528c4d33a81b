// The group of an event in the group hit tests: the event itself and the active sprites
// whose parent it is.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/engine.h"
#include "functions/hit_geometry.h"

namespace orvel {

inline bool IsGroupMember(int32_t caller, int32_t j, const Event& e) {
  return e.get(fld::kind) == SpriteEvent && e.get(fld::state) == EventActive &&
         (j == caller || int64_t{j} + e.get(fld::cParent) == caller);
}

// The caller and the active sprites whose parent it is, over the whole table: the
// indices of the first and the last member bound the member loops.
struct Group {
  Engine& engine;
  int32_t caller;
  int32_t first = 0, last = -1;

  Group(Engine& engine, int32_t caller) : engine(engine), caller(caller) {
    for (int32_t j = 0; j < engine.events.eventCount; ++j) {
      if (!IsGroupMember(caller, j, engine.events.eventTable[static_cast<size_t>(j)])) continue;
      if (last == -1) first = j;  // the first member found
      last = j;
    }
  }
  bool has(int32_t j) {
    const Event* e = EventAt(engine.events, j);
    return e && IsGroupMember(caller, j, *e);
  }
  template <typename Visit>
  void forEach(Visit visit) {
    for (int32_t j = first; j <= last; ++j)
      if (has(j)) visit(engine.events.eventTable[static_cast<size_t>(j)]);
  }
};

// The smallest box holding every member's hit box; a box that nothing meets for an empty
// group.
inline HitBox UnionBoxOf(Group& group) {
  constexpr double kFar = std::numeric_limits<double>::infinity();
  HitBox all{kFar, kFar, -kFar, -kFar};  // empty until a member widens it
  group.forEach([&](const Event& m) {
    const HitBox box = BoxOf(m);
    all = {std::min(all.left, box.left), std::min(all.top, box.top), std::max(all.right, box.right),
           std::max(all.bottom, box.bottom)};
  });
  return all;
}

}  // namespace orvel
