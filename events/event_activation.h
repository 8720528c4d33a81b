// Event activation: suspending, stopping, starting and resetting one event of the table.
// An index outside the table does nothing.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// The event is skipped by the pass from now on; a sprite or layer shows it in cNowFlg,
// and with restart it starts again from its first frame (cScrCnt 0) when started.
void SuspendEvent(Engine& engine, int32_t index, bool restart);
// Its kind function goes on running; it is not drawn.
void StopEvent(Engine& engine, int32_t index, bool restart);
// It runs and is drawn; a sprite or layer started by another event remembers the
// starter in cActEvt, and with reset takes its authored initial state.
void StartEvent(Engine& engine, int32_t index, int32_t starter, bool reset);
// The event's authored initial state becomes its live state.
void ResetEvent(Engine& engine, int32_t index);

// Pausing freezes a live event where it stands: a sprite or layer swaps its motion type
// for the empty slot that stands for it (0, 1, 3, 6 and 8 pause; 2 and 10 do not), an
// emitter becomes a display that keeps drawing its particles. Resuming swaps back, and
// turns every display into an emitter. Events below the stopped state do not change.
void PauseEvent(Engine& engine, int32_t index);
void ResumeEvent(Engine& engine, int32_t index);

}  // namespace orvel
