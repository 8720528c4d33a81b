/*
 * Reads keyboard and pad state for script lines and rewires pad buttons. The tests either report
 * through cRetVal and variables or choose between two jump targets with BranchOnHeld. Arguments
 * number buttons from 1 while the arrays count from 0, so the commands check the number and then
 * subtract one. InputChanged and InputAny share engine.input.lastInputWord, and the mapping
 * commands edit the buttonMasks of a pad's record, in which each physical button holds the set of
 * logical buttons it feeds.
 */
#include "functions/input_commands.h"

#include "engine/engine.h"
#include "functions/arguments.h"
#include "input/input_system.h"
#include "platform/keys.h"

namespace orvel {
namespace {

constexpr int32_t kPadButtons = 12;
constexpr int32_t kLastScannedKey = plat::kMaxVirtualKey;

// Pad p (1-6) is joystick record p; null for any other number.
JoystickState* PadOf(Engine& engine, int32_t pad) {
  if (!IsPad(pad)) return nullptr;
  return &engine.input.joystickStates[static_cast<size_t>(pad)];
}

bool IsButton(int32_t button) {
  return button >= 1 && button <= kPadButtons;
}

uint32_t MaskOf(int32_t logical) {
  // Logical 1 gives 1, 3 gives 4 and 12 gives 2048. The number must be 1 to 12; a 0 would shift by
  // a negative count, which is undefined.
  return 1u << (logical - 1);
}

// Whether the pad points the way of a direction bit: 1 up, 2 right, 4 down, 8 left.
bool PadPointsBit(const JoystickState& p, int32_t bit) {
  switch (bit) {
    case 1:
      return PadPoints(p, InputUp);
    case 2:
      return PadPoints(p, InputRight);
    case 4:
      return PadPoints(p, InputDown);
    case 8:
      return PadPoints(p, InputLeft);
    default:
      return false;
  }
}

// The test of a changed or any input word: the word when it counts, remembered.
LineStep ReportInputWord(Engine& engine, int32_t caller, bool counts(uint8_t word, uint8_t last)) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  const uint8_t word = FullInputWord(engine);
  if (!counts(word, engine.input.lastInputWord)) return kNextLine;
  e->set(fld::cRetVal, 1);
  // Stored only when reported, and shared by both tests and all callers: a word InputAny has just
  // reported is no change to InputChanged. InputAny never stores 0, so the release after it still
  // counts as a change.
  engine.input.lastInputWord = word;
  return kNextLine;
}

// Held: cRetVal 1 and the jump to the first line; not held: the jump to the other one.
LineStep BranchOnHeld(Event& e, bool held, int32_t heldLine, int32_t otherLine) {
  if (!held) return JumpIf(otherLine);
  e.set(fld::cRetVal, 1);
  return JumpIf(heldLine);
}

// A physical button assigned anew: the logical buttons it fed are let go first.
void AssignButton(Engine& engine, int32_t pad, int32_t physical, uint32_t mask) {
  // This has to run while the old mask is still stored; once it is replaced, nothing tells which
  // logical buttons this one was holding down.
  ApplyJoystickButton(engine, pad, physical, 0);
  engine.input.joystickStates[static_cast<size_t>(pad)].buttonMasks[static_cast<size_t>(physical)] =
      mask;
}

}  // namespace

LineStep InputChanged(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  return ReportInputWord(engine, caller, [](uint8_t word, uint8_t last) { return word != last; });
}

LineStep InputAny(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  return ReportInputWord(engine, caller, [](uint8_t word, uint8_t) { return word != 0; });
}

LineStep PadGetDirection(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  const JoystickState* pad = PadOf(engine, a2);
  if (!e || !pad) return kNextLine;
  int32_t bits = 0;
  for (int32_t bit : {1, 2, 4, 8})
    if (PadPointsBit(*pad, bit)) bits += bit;
  // Up and right together give 1 + 2 = 3; a centred pad writes 0, whereas an invalid pad number
  // leaves the variable alone.
  WriteValue(engine, *e, a1, bits);
  return kNextLine;
}

LineStep IfPadDirection(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  const JoystickState* pad = PadOf(engine, a1);
  if (!pad) return kNextLine;
  return BranchOnHeld(*e, PadPointsBit(*pad, a2), a3, a4);
}

LineStep IfPadButton(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  const JoystickState* pad = PadOf(engine, a1);
  if (!pad || !IsButton(a2)) return kNextLine;
  return BranchOnHeld(*e, pad->logicalButtons[static_cast<size_t>(a2 - 1)] != 0, a3, a4);
}

LineStep KeyScan(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  WriteValue(engine, *e, a1, 0);
  const int32_t first = a2 >= 1 && a2 <= kLastScannedKey ? a2 : 1;
  // Ends out of range fall back to the full scan: a2 = 65 with a3 = 40 scans from 65 to the last
  // key, while a3 = 65 tests that key alone.
  const int32_t last = a3 == 0 || a3 < first || a3 > kLastScannedKey ? kLastScannedKey : a3;
  int32_t count = 0, found = 0;
  const plat::KeyStateTable& keys = engine.host.keys();
  for (int32_t vk = first; vk <= last; ++vk) {
    if (!(keys.state(vk) & 0x80)) continue;
    // Each key that is down overwrites the one before, so the highest code is what remains in a1
    // and found.
    WriteValue(engine, *e, a1, vk);
    ++count;
    found = vk;
  }
  if (a4 != 0) {
    // A key that stays down is reported once.
    if (VarInt(engine, *e, a4) == found) {
      WriteValue(engine, *e, a1, 0);
      e->set(fld::cRetVal, 0);
      return kNextLine;
    }
    // With no key down, found is 0 and is stored too, which lets the same key be reported again
    // after its release. Since just the highest code is compared, a lower key pressed while it is
    // held goes unreported.
    WriteValue(engine, *e, a4, found);
  }
  e->set(fld::cRetVal, count);
  return kNextLine;
}

LineStep IfKeyDown(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  int state = 0;
  UpdateKeyState(engine, a1, &state);
  return BranchOnHeld(*e, state == 1, a2, a3);
}

LineStep PadMapButton(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e || !PadOf(engine, a1) || !IsButton(a2)) return kNextLine;
  const int32_t logical = IntOrLiteral(engine, *e, a4, a3);
  if (!IsButton(logical)) return kNextLine;
  AssignButton(engine, a1, a2 - 1, MaskOf(logical));
  return kNextLine;
}

LineStep PadLearnButton(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int32_t logical = IntOrLiteral(engine, *e, a3, a2);
  e->set(fld::cRetVal, 0);
  JoystickState* pad = PadOf(engine, a1);
  if (!pad || !IsButton(logical)) return kNextLine;
  for (int32_t b = 0; b < kPadButtons; ++b) {
    if (!pad->physicalButtons[static_cast<size_t>(b)]) continue;
    // Nonzero a4 adds the logical button to those already fed; zero replaces them, releasing the
    // old ones first.
    if (a4 != 0)
      pad->buttonMasks[static_cast<size_t>(b)] |= MaskOf(logical);
    else
      AssignButton(engine, a1, b, MaskOf(logical));
    e->set(fld::cRetVal, b + 1);
    return kNextLine;
  }
  return kNextLine;
}

LineStep PadSetButtonMask(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e || !PadOf(engine, a1) || a2 < 0 || a2 > kPadButtons) return kNextLine;
  const int32_t physical = IntOrLiteral(engine, *e, a4, a3);
  if (!IsButton(physical)) return kNextLine;
  // An a2 of 0 detaches the button with an empty mask and must not reach MaskOf. For physical 3
  // and a2 = 5, buttonMasks[2] becomes 16.
  AssignButton(engine, a1, physical - 1, a2 == 0 ? 0 : MaskOf(a2));
  return kNextLine;
}

}  // namespace orvel
