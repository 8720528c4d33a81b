// The pieces of the C run-time whose exact behaviour the games were authored against:
// its random generator, x86 truncation of reals, and atoi-style decimal reading.
#pragma once
#include <climits>
#include <cstdint>
#include <string_view>

namespace plat {

// The 15-bit linear congruential generator of the run-time library.
struct CrtRandom {
  uint32_t state = 1;
  void seed(uint32_t s) { state = s; }
  int next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

// Truncation toward zero with the x86 conversion's answer for NaN and values outside
// int32: INT32_MIN. Every real-to-integer conversion of the engine goes through here.
// Inline: the interpreter converts on almost every line. The range test is false for
// NaN, and the cast of a value inside it truncates toward zero.
inline int32_t TruncToInt32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}
// The same for a float without widening it first: the nearest floats to the limits
// above are -2^31 (inside) and 2^31 (outside), so the answers are those of the double
// form.
inline int32_t TruncToInt32(float value) {
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Whether a wide intermediate result can be held in an int32.
constexpr bool FitsInt32(int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX;
}

// Leading blanks skipped, an optional sign, digits up to the first other character;
// no digits give 0; values beyond int32 saturate.
int32_t ParseDecimal(std::string_view text);

}  // namespace plat
