#include "functions/message_choices.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "functions/message_block.h"
#include "functions/text_support.h"
#include "input/input_system.h"

namespace orvel {
namespace {

bool Defined(VariableBlock& b, int32_t k) {
  return b.get(MsgAnchors + 2 * k + 1) >= 0;
}

void Select(VariableBlock& b, int32_t k) {
  b.set(MsgChoice, k);
  b.set(MsgChoiceX, b.get(MsgAnchors + 2 * k));
  b.set(MsgChoiceY, b.get(MsgAnchors + 2 * k + 1));
}

// The first defined choice from `from` on in steps of `step` (1 or -1) while inside the
// ten choices; -1 when there is none.
int32_t NearestDefined(VariableBlock& b, int64_t from, int32_t step) {
  for (int64_t k = from; k >= 0 && k < kChoiceCount; k += step)
    if (Defined(b, static_cast<int32_t>(k))) return static_cast<int32_t>(k);
  return -1;
}

// The choice whose line holds the pointer with its anchor nearest to it, in screen
// coordinates (the anchor plus the event's position); the lower choice on a tie.
void SelectByMouse(Engine& engine, const Event& caller, VariableBlock& b) {
  const int64_t mx = engine.app.mouseX, my = engine.app.mouseY;
  const int64_t size = b.get(MsgSize) == 0 ? kDefaultTextSize : b.get(MsgSize);
  int32_t best = -1;
  int64_t bestDistance = 0;
  for (int32_t k = 0; k < kChoiceCount; ++k) {
    if (!Defined(b, k)) continue;
    const int64_t x = plat::TruncToInt32(b.value(MsgAnchors + 2 * k) + caller.get(fld::cXnpos));
    const int64_t y = plat::TruncToInt32(b.value(MsgAnchors + 2 * k + 1) + caller.get(fld::cYnpos));
    if (mx < x || my < y || my > y + size) continue;
    const int64_t distance = (x - mx) * (x - mx) + (y - my) * (y - my);
    if (best < 0 || distance < bestDistance) {
      best = k;
      bestDistance = distance;
    }
  }
  if (best >= 0) Select(b, best);
}

}  // namespace

void SelectFirstChoice(VariableBlock& b) {
  if (const int32_t k = NearestDefined(b, 0, 1); k >= 0) Select(b, k);
}

void RunChoiceMode(Engine& engine, Event& caller, VariableBlock& b, int32_t textVariable,
                   int32_t inputBits) {
  if (inputBits & ChoiceMouse) SelectByMouse(engine, caller, b);
  // A held key moves the selection once: the keys count only when the input changed.
  const bool changed = InputWordChanged(engine);
  caller.set(fld::cRetVal, changed ? 1 : 0);
  if (changed) {
    const InputState& in = engine.input;
    const JoystickState& pad = in.joystickStates[1];
    const bool up = in.virtualInputs[InputUp] || in.keyUp || pad.y < 0;
    const bool down = in.virtualInputs[InputDown] || in.keyDown || pad.y > 0;
    const bool left = in.virtualInputs[InputLeft] || in.keyLeft || pad.x < 0;
    const bool right = in.virtualInputs[InputRight] || in.keyRight || pad.x > 0;
    const bool vertical = inputBits & ChoiceVerticalKeys,
               horizontal = inputBits & ChoiceHorizontalKeys;
    // The nearest defined choice before (after) the current one, else the last (first).
    if ((vertical && up) || (horizontal && left)) {
      const int64_t current = b.get(MsgChoice);
      int32_t k = NearestDefined(b, std::min<int64_t>(current - 1, kChoiceCount - 1), -1);
      if (k < 0) k = NearestDefined(b, kChoiceCount - 1, -1);
      if (k >= 0) Select(b, k);
    }
    if ((vertical && down) || (horizontal && right)) {
      const int64_t current = b.get(MsgChoice);
      int32_t k = NearestDefined(b, std::max<int64_t>(current + 1, 0), 1);
      if (k < 0) k = NearestDefined(b, 0, 1);
      if (k >= 0) Select(b, k);
    }
  }
  const int32_t current = b.get(MsgChoice);
  const int32_t target = current >= 0 && current < kChoiceCount ? b.get(MsgTargets + current) : -1;
  WriteVariable(engine, caller, textVariable,
                static_cast<float>(target >= 0 ? target : b.get(MsgTextNumber)));
}

namespace {

// The setters: the literals into the caller's run of variables at the offsets.
LineStep SetFields(Engine& engine, int32_t caller, int32_t base,
                   std::initializer_list<std::pair<int32_t, int32_t>> fields) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  VariableBlock b(engine, *e, base);
  for (const auto& [offset, value] : fields) b.set(offset, value);
  return kNextLine;
}

// The getters: fields of the run of an event (above 0 an index, else the caller) into
// variables of the caller.
LineStep GetFields(Engine& engine, int32_t caller, int32_t event, int32_t base,
                   std::initializer_list<std::pair<int32_t, int32_t>> fields) {
  Event* self = EventAt(engine.events, caller);
  Event* source = EventAt(engine.events, event > 0 ? event : caller);
  if (!self || !source) return kNextLine;
  for (const auto& [variable, offset] : fields)
    WriteVariable(engine, *self, variable, ReadVariable(engine, *source, int64_t{base} + offset));
  return kNextLine;
}

}  // namespace

LineStep MsgSetTyping(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  return SetFields(engine, caller, a1, {{MsgPerStep, a2}, {MsgLineGap, a3}, {MsgBackground, a4}});
}

LineStep MsgSetLayout(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  return SetFields(engine, caller, a1, {{MsgLargeSize, a2}, {MsgSmallSize, a3}, {MsgStyle, a4}});
}

LineStep MsgSetFlow(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  return SetFields(engine, caller, a1, {{MsgScrollStep, a2}, {MsgOverflow, a3}, {MsgSpeed, a4}});
}

LineStep MsgSetStyleColor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4) {
  return SetFields(engine, caller, a1,
                   {{MsgStyleRed, a2}, {MsgStyleGreen, a3}, {MsgStyleBlue, a4}});
}

LineStep MsgGetCursor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  return GetFields(engine, caller, a3, a4, {{a1, MsgPenX}, {a2, MsgPenY}});
}

LineStep MsgGetChoice(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  return GetFields(engine, caller, a2, a3, {{a1, MsgChoice}});
}

LineStep MsgGetChoicePos(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  return GetFields(engine, caller, a3, a4, {{a1, MsgChoiceX}, {a2, MsgChoiceY}});
}

}  // namespace orvel
