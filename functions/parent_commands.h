// Parent commands: an event follows, copies or orbits its parent, the event at its own
// index plus cParent (0 makes it its own parent). A parent outside the table does
// nothing. Those that report leave 1 in cRetVal while the parent is active, else 0.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// Stands at the parent's position plus its own initial position plus the offset in
// variables a1 (x) and a2 (y).
LineStep ParentFollow(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
// Its centre stands on the parent's centre plus the offset in variables a1, a2.
LineStep ParentFollowCentre(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t a4);
// Variables a1, a2 := the parent's velocity (Sum: plus the caller's own).
LineStep ParentGetVelocity(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                           int32_t a4);
LineStep ParentGetSumVelocity(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4);
// Takes the parent's state.
LineStep ParentCopyState(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
// Active while the parent is active and shows frame parentFrame, else stopped; an event
// without a parent does not change.
LineStep ParentFollowFrame(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                           int32_t a4);
// Keeps the offset ParentFollow would give (variables a1, a2), turned clockwise by the
// parent's dAngle: exactly (a4 nonzero) or along the angle tables, by whole steps and
// hundredths of a pixel; a3 nonzero also copies the parent's dAngle.
LineStep ParentOrbit(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);

}  // namespace orvel
