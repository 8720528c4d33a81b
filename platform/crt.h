// The pieces of the C run-time whose exact behaviour the games were authored against:
// its random generator, x86 truncation of reals, and atoi-style decimal reading.
#pragma once
#include <climits>
#include <cstdint>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// Inline: the interpreter converts on almost every line, and the particle styles twice
// a pixel. Where the processor has it, the conversion instruction itself gives exactly
// that answer (its "integer indefinite" value for NaN and values out of range); elsewhere
// the range test is false for NaN, and the cast of a value inside it truncates toward
// zero. For a float the nearest floats to the limits are -2^31 (inside) and 2^31
// (outside), so the answers are those of the double form.
#if defined(__SSE2__)
inline int32_t TruncToInt32(double value) {
  return _mm_cvttsd_si32(_mm_set_sd(value));
}
inline int32_t TruncToInt32(float value) {
  return _mm_cvttss_si32(_mm_set_ss(value));
}
#else
inline int32_t TruncToInt32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}
inline int32_t TruncToInt32(float value) {
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(value);
}
#endif

// Whether a wide intermediate result can be held in an int32.
constexpr bool FitsInt32(int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX;
}

// Leading blanks skipped, an optional sign, digits up to the first other character;
// no digits give 0; values beyond int32 saturate.
int32_t ParseDecimal(std::string_view text);

}  // namespace plat
