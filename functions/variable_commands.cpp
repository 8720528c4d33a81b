/*
 * Computes values for script commands and stores them, mostly in variables of the calling event. A
 * typical command looks up its caller, gets its operands from variables or from literals in its
 * own arguments, and passes the result to WriteValue; the helpers at the top share the operand,
 * random and table steps. A missing caller makes a command do nothing, and every path returns
 * kNextLine. A few commands also report through the caller's cRetVal.
 */
#include "functions/variable_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "functions/arguments.h"
#include "platform/local_time.h"

namespace orvel {
namespace {

// Most commands change the caller's variable a1 by a value v: variable a2 when
// nonzero, else the hundredths literal a3.
struct Operands {
  Event* self;
  double v;
};
// self can be null, with v then 0, so callers test self before writing. With a2 = 0, an a3 of 150
// gives 1.5; with a2 = 7, v is variable 7.
Operands CallerAndValue(Engine& engine, int32_t caller, int32_t a2, int32_t a3) {
  Event* self = EventAt(engine.events, caller);
  return {self, self ? ValueOrHundredths(engine, *self, a2, a3) : 0.0};
}

// The limit of the clamping commands: a4 hundredths as a float.
float LimitOf(int32_t a4) {
  // The float rounding reaches the variable: a clamp at 10 hundredths stores about 0.1000000015,
  // not the double nearest 0.1.
  return static_cast<float>(Hundredths(a4));
}

int32_t BitOperand(Engine& engine, Event& self, int32_t a3, int32_t a4) {
  return IntOrLiteral(engine, self, a4, a3);
}

// lo + (hi - lo) * r / 32768 with r the engine's next random number.
double RandomIn(Engine& engine, double lo, double hi) {
  const int r = engine.random.next();
  // For r from 0 to 32767 the result can equal lo but stops short of hi: 2, 6 and r = 16384 give
  // 4.
  return lo + (hi - lo) * r / 32768;
}

// The mask wraps d, negative values too: -1 & 255 is 255. The offset is added afterwards and does
// not wrap, so the table needs mask + offset + 1 entries: 320 for 255 and 64.
template <size_t N>
void WriteTableValue(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     const std::array<double, N>& table, int32_t mask, int32_t offset) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return;
  const int32_t d = IntOrLiteral(engine, *self, a2, a3);
  WriteValue(engine, *self, a1, table[static_cast<size_t>((d & mask) + offset)]);
}

}  // namespace

// The source event is the number in variable a4 if a4 is nonzero; otherwise a negative a2 means
// the event before the caller, 0 the one after it, and a positive a2 is the number itself. The
// 64-bit sums cannot overflow.
LineStep VarCopyFromEvent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  int64_t from;
  if (a4 != 0)
    from = VarInt(engine, *self, a4);
  else if (a2 < 0)
    from = int64_t{caller} - 1;
  else if (a2 == 0)
    from = int64_t{caller} + 1;
  else
    from = a2;
  Event* e = EventAt(engine.events, from);
  if (!e) return kNextLine;
  // An a3 of 9 yields the source event's number, not its variable 9.
  const double value = a3 == 9 ? static_cast<double>(from) : ReadVariable(engine, *e, a3);
  WriteValue(engine, *self, a1, value);
  return kNextLine;
}

LineStep VarSetOfEvent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  auto [self, v] = CallerAndValue(engine, caller, a2, a3);
  if (!self) return kNextLine;
  if (Event* e = EventAt(engine.events, VarInt(engine, *self, a4))) WriteValue(engine, *e, a1, v);
  return kNextLine;
}

LineStep VarMul(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  auto [self, v] = CallerAndValue(engine, caller, a2, a3);
  if (self) WriteValue(engine, *self, a1, ReadVariable(engine, *self, a1) * v);
  return kNextLine;
}

LineStep VarSub(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  auto [self, v] = CallerAndValue(engine, caller, a2, a3);
  if (self) WriteValue(engine, *self, a1, ReadVariable(engine, *self, a1) - v);
  return kNextLine;
}

LineStep VarDiv(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  auto [self, v] = CallerAndValue(engine, caller, a2, a3);
  // A zero divisor leaves a1 as it was.
  if (self && v != 0) WriteValue(engine, *self, a1, ReadVariable(engine, *self, a1) / v);
  return kNextLine;
}

LineStep VarAddClamped(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  auto [self, v] = CallerAndValue(engine, caller, a2, a3);
  if (!self) return kNextLine;
  double s = ReadVariable(engine, *self, a1) + v;
  const float limit = LimitOf(a4);
  // The limit's sign picks the side: from zero up it is a ceiling, below zero a floor. 4.5 + 1
  // with a4 = 500 gives 5.
  if (limit >= 0 ? s > limit : s < limit) s = limit;
  WriteValue(engine, *self, a1, s);
  return kNextLine;
}

LineStep VarSubClamped(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  auto [self, v] = CallerAndValue(engine, caller, a2, a3);
  if (!self) return kNextLine;
  double s = ReadVariable(engine, *self, a1) - v;
  const float limit = LimitOf(a4);
  // The sides are the reverse of VarAddClamped: 1.5 - 2 with a4 = 0 stops at the floor, 0.
  if (limit >= 0 ? s < limit : s > limit) s = limit;
  WriteValue(engine, *self, a1, s);
  return kNextLine;
}

LineStep VarDecay(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  auto [self, v] = CallerAndValue(engine, caller, a2, a3);
  if (!self) return kNextLine;
  const double x = ReadVariable(engine, *self, a1);
  const double limit = LimitOf(a4);
  // Steps toward zero and stops at the limit on x's own side: with v = 2 and limit 1, -5 goes to
  // -3, then -1. A 0 is pushed out to 1.
  WriteValue(engine, *self, a1, x >= 0 ? std::max(x - v, limit) : std::min(x + v, -limit));
  return kNextLine;
}

LineStep VarClampAbs(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  auto [self, v] = CallerAndValue(engine, caller, a2, a3);
  if (!self) return kNextLine;
  const double x = ReadVariable(engine, *self, a1);
  WriteValue(engine, *self, a1, x >= 0 ? std::min(x, v) : std::max(x, -v));
  return kNextLine;
}

LineStep VarMulAdd(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  auto [self, v] = CallerAndValue(engine, caller, a2, a3);
  if (!self) return kNextLine;
  const double m = ReadVariable(engine, *self, a4);
  WriteValue(engine, *self, a1, m * ReadVariable(engine, *self, a1) + v);
  return kNextLine;
}

LineStep VarAbs(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  if (Event* self = EventAt(engine.events, caller))
    WriteValue(engine, *self, a1, std::fabs(ReadVariable(engine, *self, a2)));
  return kNextLine;
}

LineStep VarMod(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  // The literal divisor loses its fraction: 350 divides by 3, and 99 becomes 0, which leaves a1
  // unchanged.
  const int32_t d = a3 != 0 ? VarInt(engine, *self, a3) : plat::TruncToInt32(Hundredths(a4));
  if (d == 0) return kNextLine;
  const int32_t x = VarInt(engine, *self, a2);
  const int32_t r = d == -1 ? 0 : x % d;  // INT32_MIN % -1 would trap
  WriteValue(engine, *self, a1, r);
  return kNextLine;
}

LineStep VarAnd(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (Event* self = EventAt(engine.events, caller))
    WriteValue(engine, *self, a1, VarInt(engine, *self, a2) & BitOperand(engine, *self, a3, a4));
  return kNextLine;
}

LineStep VarXor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (Event* self = EventAt(engine.events, caller))
    WriteValue(engine, *self, a1, VarInt(engine, *self, a2) ^ BitOperand(engine, *self, a3, a4));
  return kNextLine;
}

LineStep VarOr(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (Event* self = EventAt(engine.events, caller))
    WriteValue(engine, *self, a1, VarInt(engine, *self, a2) | BitOperand(engine, *self, a3, a4));
  return kNextLine;
}

// The result goes to a3, or back to a1 when a3 is 0. Only the low five bits of a2 count, so 33
// shifts by 1; the sign stays: -8 by 1 gives -4.
LineStep VarShiftRight(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t) {
  if (Event* self = EventAt(engine.events, caller))
    WriteValue(engine, *self, a3 != 0 ? a3 : a1, VarInt(engine, *self, a1) >> (a2 & 31));
  return kNextLine;
}

LineStep VarShiftLeft(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  // Unsigned, so that high bits drop off without signed overflow; 1 shifted by 31 comes back
  // negative.
  const uint32_t x = static_cast<uint32_t>(VarInt(engine, *self, a1));
  WriteValue(engine, *self, a3 != 0 ? a3 : a1, static_cast<int32_t>(x << (a2 & 31)));
  return kNextLine;
}

// Stores one decimal digit of a1, sign ignored, in a3: for 1234, position 3 divides by 100 and
// gives 2. Positions 0 and 1 both give the last digit. cRetVal is 0 for a position beyond the
// number, such as 5 here; the last digit reports 1 even for a value of 0.
LineStep VarDigit(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  if (a2 < 0 || a2 > 10) {
    WriteValue(engine, *self, a3, 0);
    self->set(fld::cRetVal, 1);
    return kNextLine;
  }
  // Widened first because the magnitude of INT32_MIN does not fit 32 bits.
  const int64_t x = std::llabs(int64_t{VarInt(engine, *self, a1)});
  WriteValue(engine, *self, a3, static_cast<double>((x / powersOfTen[a2]) % 10));
  if (Event* after = EventAt(engine.events, caller))
    after->set(fld::cRetVal, a2 >= 2 && x < powersOfTen[a2] ? 0 : 1);
  return kNextLine;
}

LineStep VarSetRandom(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  if (Event* self = EventAt(engine.events, caller)) {
    const float lo = static_cast<float>(Hundredths(a2));
    WriteValue(engine, *self, a1, RandomIn(engine, lo, Hundredths(a3)));
  }
  return kNextLine;
}

LineStep VarAddRandom(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const double lo = static_cast<float>(Hundredths(a2));
  const double hi = Hundredths(a3);
  const int r = engine.random.next();
  WriteValue(engine, *self, a1, ReadVariable(engine, *self, a1) + lo + (hi - lo) * r / 32768);
  return kNextLine;
}

LineStep VarRandomBetween(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t) {
  if (Event* self = EventAt(engine.events, caller)) {
    const double lo = ReadVariable(engine, *self, a2), hi = ReadVariable(engine, *self, a3);
    WriteValue(engine, *self, a1, RandomIn(engine, lo, hi));
  }
  return kNextLine;
}

LineStep VarSetDistance(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const Event* e = EventAt(engine.events, IntOrLiteral(engine, *self, a3, a2));
  if (!e) return kNextLine;
  const EventCentre from = CentreOf(*self), to = CentreOf(*e);
  const double dx = to.x - from.x, dy = to.y - from.y;
  WriteValue(engine, *self, a1, std::sqrt(dx * dx + dy * dy));
  return kNextLine;
}

LineStep VarSin256(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  WriteTableValue(engine, caller, a1, a2, a3, engine.angles.sineTable256, 255, 0);
  return kNextLine;
}
LineStep VarCos256(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  // A quarter turn is 64 of 256 steps, so d = 0 reads entry 64.
  WriteTableValue(engine, caller, a1, a2, a3, engine.angles.sineTable256, 255, 64);
  return kNextLine;
}
LineStep VarSin4096(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  WriteTableValue(engine, caller, a1, a2, a3, engine.angles.sineTable4096, 4095, 0);
  return kNextLine;
}
LineStep VarCos4096(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  WriteTableValue(engine, caller, a1, a2, a3, engine.angles.sineTable4096, 4095, 1024);
  return kNextLine;
}

// Signed distance of point (a2, a3) from the endless line through A and B, whose coordinates are
// the four variables from a4 on. With A (0, 0) and B (10, 0), point (5, 3) gives -3 and (5, -3)
// gives 3.
LineStep VarPointLineDistance(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  const auto var = [&](int64_t n) -> double { return ReadVariable(engine, *self, n); };
  const double px = var(a2), py = var(a3);
  const double ax = var(a4), ay = var(int64_t{a4} + 1), bx = var(int64_t{a4} + 2),
               by = var(int64_t{a4} + 3);
  const double length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
  if (length == 0) return kNextLine;  // no line through one point
  WriteValue(engine, *self, a1, ((px - ax) * (by - ay) - (py - ay) * (bx - ax)) / length);
  return kNextLine;
}

LineStep VarSetLocalTime(Engine& engine, int32_t caller, int32_t a1, int32_t, int32_t, int32_t) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  // One clock reading serves all eight variables, so they describe the same instant. With a1 = 20,
  // the hour lands in 23.
  const plat::LocalTime t = plat::ReadLocalTime();
  const int32_t values[8] = {t.year,   t.month,  t.day,          t.hour,
                             t.minute, t.second, t.milliseconds, t.weekday};
  for (int k = 0; k < 8; ++k) WriteValue(engine, *self, int64_t{a1} + k, values[k]);
  return kNextLine;
}

// While variable a1 is nonzero, cRetVal is 1 on the first call, again a3 calls later, then every
// a4 + 1 calls. Variable a2 counts between calls: negative before the first repeat, positive
// between repeats, 0 when released. With a3 = 3 and a4 = 1, calls 1, 4, 6 and 8 report 1.
LineStep VarAutoRepeat(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  self->set(fld::cRetVal, 0);
  if (a1 == 0) return kNextLine;
  if (VarInt(engine, *self, a1) == 0) {
    WriteValue(engine, *self, a2, 0);
    return kNextLine;
  }
  if (a2 == 0) return kNextLine;
  int64_t c = VarInt(engine, *self, a2);
  if (c == 0) {  // the first frame of a press
    // One below -a3 because the increment that follows also runs in this call: an a3 of 3 stores
    // -3.
    c = -1 - int64_t{a3};
    self->set(fld::cRetVal, 1);
  }
  ++c;
  // The count restarts at 1, since a stored 0 would read as a new press.
  if (c == 0 || c > int64_t{a4} + 1) {
    WriteValue(engine, *self, a2, 1);
    if (Event* after = EventAt(engine.events, caller)) after->set(fld::cRetVal, 1);
  } else {
    WriteValue(engine, *self, a2, static_cast<double>(c));
  }
  return kNextLine;
}

LineStep LabelSetChar(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self || a1 < 0 || a1 >= fld::kLabelSize) return kNextLine;
  const int32_t c = IntOrLiteral(engine, *self, a2, a3);
  // An a4 of 0 means the caller. Only the low byte of c is kept, so 321 is stored as 65.
  if (Event* e = EventAt(engine.events, a4 != 0 ? a4 : caller))
    e->bytes[fld::label + static_cast<size_t>(a1)] = static_cast<uint8_t>(c);
  return kNextLine;
}

}  // namespace orvel
