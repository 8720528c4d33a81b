// Hit tests of the caller against the active sprites of a range (never itself): boxes
// with the tolerance sHitCom, boxes within a depth window, boxes and circles scaled by
// the draw zoom, circles, and the union of the caller and its children. Each hit is
// reported both ways: the hit event's cHitEvt names the caller (and its cHitDir the
// side bits or the direction), the caller's cHitEvt names the last event hit and its
// cRetVal counts them.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// Range a1..a2, each end replaced by variable a3 (a4) when its number is nonzero.
LineStep HitTestBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
LineStep HitTestCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4);
LineStep HitTestGroupBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
LineStep HitTestGroupCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t a4);
// Inclusive edges, among the events whose depth lies within a3 hundredths of the
// caller's.
LineStep HitTestBoxDepth(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
// Zoomed shapes, inclusive edges; cHitDir is left alone by the boxes.
LineStep HitTestZoomBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4);
LineStep HitTestZoomBoxDepth(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                             int32_t a4);
LineStep HitTestZoomCircle(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                           int32_t a4);
// cRetVal := 1 when the caller's box meets the rectangle (a1, a2)-(a3, a4), edges
// inclusive, else 0.
LineStep HitTestRect(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);
// The caller's hit box := (a1, a2)-(a3, a4).
LineStep HitSetBox(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);

}  // namespace orvel
