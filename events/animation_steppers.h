// The animation steppers: one step of an event's current animation, forward or
// backward, looping or held at the end, with the source rectangle of the new frame.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/event_record.h"

namespace orvel {

struct Engine;

// The frames animation k spans in the event's animation table: first(0) = 0, first(k) =
// entry k - 1 plus 1, last(k) = entry k, in 16 bits as all frame arithmetic is. None for
// an event without a table, a table index outside the event table, or k outside the
// table's entries.
struct AnimationFrames {
  int16_t first, last;
};
std::optional<AnimationFrames> FramesOfAnimation(Engine& engine, const Event& e, int32_t k);

// Each returns 1, or 0 on a wrapping step (the looping forms) or a step that finds the
// frame at its end (the Once forms), and stores the result in cRetVal.
int StepAnimationForward(Engine& engine, Event& e);
int StepAnimationBackward(Engine& engine, Event& e);
int StepAnimationForwardOnce(Engine& engine, Event& e);
int StepAnimationBackwardOnce(Engine& engine, Event& e);

// The source rectangle of frame f in the strip (framesPerRow 0: one row).
void SetSourceRect(Event& e, int32_t frame);
// Only the rows: dDrawY1 and dDrawY2.
void SetSourceRows(Event& e, int32_t frame);

}  // namespace orvel
