// The hit tests that answer a hit physically: pushing the caller's box out of the boxes
// it overlaps, or those boxes away from it, and bouncing the caller's circle, which moves
// by its polar motion (cMAngle, cMSpeed), off circles or back inside rings.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// Range a1..a2; a4 the side mask (0 resolves nothing); variable a3 := the side bits of
// every event hit.
LineStep HitPushOut(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
LineStep HitPushAway(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);
// Range a1..a2; the speed is multiplied at each bounce by variable a4 when nonzero, else
// by the hundredths a3.
LineStep HitBounceCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
LineStep HitBounceRing(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4);

}  // namespace orvel
