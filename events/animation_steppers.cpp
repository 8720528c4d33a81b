/*
 * Advances an event's animation and turns the new frame into a rectangle of its picture strip. The
 * four public steppers differ only in the StepRule they hand to Step, which counts down cAnmCnt,
 * looks up the frame range, moves cNowFrm and has the rectangle rewritten. The progress is kept in
 * the event's own fields, while the frame range may come from another event that serves as the
 * table.
 */
#include "events/animation_steppers.h"

#include "engine/engine.h"

namespace orvel {
namespace {

struct FrameCell {
  int64_t column, row;
};

FrameCell CellOf(const Event& e, int32_t frame) {
  const int32_t perRow = e.get(fld::framesPerRow);
  if (perRow == 0) return {frame, 0};
  if (perRow == -1) return {0, -static_cast<int64_t>(frame)};  // avoids INT32_MIN / -1
  return {frame % perRow, frame / perRow};
}

enum class StepRule { Forward, Backward, ForwardOnce, BackwardOnce };

int Step(Engine& engine, Event& e, StepRule rule) {
  e.set(fld::cRetVal, 1);
  const int16_t k = e.get(fld::cNowAnm);
  const int32_t count = e.get(fld::cAnmCnt);
  // The wait holds only while the animation is unchanged; a new cNowAnm steps at once. A cAnimSp
  // of 3 gives three waiting calls and a step on the fourth.
  if (count != 0 && k == e.get(fld::lastAnim)) {
    e.set(fld::cAnmCnt, static_cast<int32_t>(static_cast<int64_t>(count) - 1));
    return 1;
  }
  const std::optional<AnimationFrames> frames = FramesOfAnimation(engine, e, k);
  if (!frames) return 1;
  const int16_t first = frames->first, last = frames->last;
  int16_t f = e.get(fld::cNowFrm);
  int result = 1;
  switch (rule) {
    case StepRule::Forward:
      f = f < first ? first : static_cast<int16_t>(f + 1);
      if (f > last) f = first, result = 0;
      break;
    case StepRule::Backward:
      f = f > last ? last : static_cast<int16_t>(f - 1);
      if (f < first) f = last, result = 0;
      break;
    case StepRule::ForwardOnce:
      f = f < first ? first : static_cast<int16_t>(f + 1);
      // For frames 4 to 7, frame 7 becomes 8 and is held at 7 with result 0, while frame 12
      // becomes 13 and restarts at 4 with result 1.
      if (f > last + 1) f = first;
      if (f > last) f = last, result = 0;
      break;
    case StepRule::BackwardOnce:
      f = f > last ? last : static_cast<int16_t>(f - 1);
      // Mirrored: frame 4 becomes 3 and is held at 4, frame 1 becomes 0 and restarts at 7.
      if (f < first - 1) f = last;
      if (f < first) f = first, result = 0;
      break;
  }
  e.set(fld::cNowFrm, f);
  if (result == 0) e.set(fld::cRetVal, 0);
  e.set(fld::lastAnim, k);
  SetSourceRect(e, f);
  e.set(fld::cAnmCnt, e.get(fld::cAnimSp));
  return e.get(fld::cRetVal);
}

}  // namespace

std::optional<AnimationFrames> FramesOfAnimation(Engine& engine, const Event& e, int32_t k) {
  const int32_t tableIndex = e.get(fld::animTableEvent);
  const Event* table = tableIndex != 0 ? EventAt(engine.events, tableIndex) : nullptr;
  if (!table || k < 0 || k >= fld::kAnimationEntries) return std::nullopt;
  auto entry = [&](int32_t n) { return static_cast<int16_t>(table->get(fld::animationEntry(n))); };
  // With entries 3 and 7, animation 1 runs from 4 to 7.
  const int16_t first = k == 0 ? int16_t{0} : static_cast<int16_t>(entry(k - 1) + 1);
  return AnimationFrames{first, entry(k)};
}

// Frame 6 at 4 frames per row and 32 wide lies in column 2, so dDrawX1 is 64 and dDrawX2 96.
void SetSourceRect(Event& e, int32_t frame) {
  const FrameCell c = CellOf(e, frame);
  const int64_t w = e.get(fld::frameWidth);
  const int32_t x1 = static_cast<int32_t>(c.column * w);
  e.set(fld::dDrawX1, x1);
  e.set(fld::dDrawX2, static_cast<int32_t>(x1 + w));
  SetSourceRows(e, frame);
}

void SetSourceRows(Event& e, int32_t frame) {
  const FrameCell c = CellOf(e, frame);
  const int64_t h = e.get(fld::frameHeight);
  const int32_t y1 = static_cast<int32_t>(c.row * h + e.get(fld::cAnimY));
  e.set(fld::dDrawY1, y1);
  e.set(fld::dDrawY2, static_cast<int32_t>(y1 + h));
}

int StepAnimationForward(Engine& engine, Event& e) {
  return Step(engine, e, StepRule::Forward);
}
int StepAnimationBackward(Engine& engine, Event& e) {
  return Step(engine, e, StepRule::Backward);
}
int StepAnimationForwardOnce(Engine& engine, Event& e) {
  return Step(engine, e, StepRule::ForwardOnce);
}
int StepAnimationBackwardOnce(Engine& engine, Event& e) {
  return Step(engine, e, StepRule::BackwardOnce);
}

}  // namespace orvel
