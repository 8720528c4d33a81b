/*
 * Checks the platform layer's random numbers, float-to-integer conversion and decimal parsing
 * against fixed expected values. The tests share no state, and the conversion and parsing ones
 * walk tables of inputs chosen at the edges of int32. A change in any answer here is a change in
 * behaviour for callers.
 */
#include "platform/crt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(CrtRandom, SequenceOfTheRuntimeLibrary) {
  plat::CrtRandom r;
  r.seed(1);
  // The first values of the run-time library's generator seeded with 1.
  EXPECT_EQ(r.next(), 41);
  // Each value comes from the state the previous call left, so the order of these checks matters.
  EXPECT_EQ(r.next(), 18467);
  EXPECT_EQ(r.next(), 6334);
  EXPECT_EQ(r.next(), 26500);
}

TEST(TruncToInt32, TowardZeroAndTheIndefiniteValue) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {2147483647.0, 2147483647},
      {2147483648.0, std::numeric_limits<int32_t>::min()},
      {-2147483648.9, std::numeric_limits<int32_t>::min()},
      {std::nan(""), std::numeric_limits<int32_t>::min()},
      {1e300, std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::TruncToInt32(c.in), c.out) << c.in;
}

// Floats convert without widening, with the same answers at the edges of int32.
TEST(TruncToInt32, FloatsTowardZeroAndTheIndefiniteValue) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // This is also the proper result for -2^31 itself, so the value alone does not tell a failed
  // conversion from a good one.
  constexpr int32_t kIndefinite = std::numeric_limits<int32_t>::min();
  struct Case {
    float in;
    int32_t out;
  } cases[] = {
      {1.9f, 1},
      {-1.9f, -1},
      {-0.0f, 0},
      {0x1.fffffep+30f, 2147483520},  // the largest float below 2^31
      {0x1p+31f, kIndefinite},
      {-0x1p+31f, kIndefinite},  // inside: -2^31 itself
      {-0x1.000002p+31f, kIndefinite},
      {std::numeric_limits<float>::quiet_NaN(), kIndefinite},
      {kInf, kIndefinite},
      {-kInf, kIndefinite},
      {std::numeric_limits<float>::denorm_min(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::TruncToInt32(c.in), c.out) << c.in;
    // Widening a float to double is exact, so both overloads must agree.
    EXPECT_EQ(plat::TruncToInt32(c.in), plat::TruncToInt32(static_cast<double>(c.in))) << c.in;
  }
  // These fractions need double: floats just inside -2^31 are 128 apart.
  EXPECT_EQ(plat::TruncToInt32(-2147483648.75), kIndefinite);
  EXPECT_EQ(plat::TruncToInt32(-2147483647.75), -2147483647);
  EXPECT_EQ(plat::TruncToInt32(-std::numeric_limits<double>::infinity()), kIndefinite);
}

// Blanks may precede the sign but not follow it, so "- 3" has no digits and gives 0.
TEST(ParseDecimal, LeadingDigitsOnlyAndSaturation) {
  struct Case {
    const char* in;
    int32_t out;
  } cases[] = {
      {"640", 640},
      {"640abc", 640},
      {"", 0},
      {"  -12", -12},
      {"+7", 7},
      {"x12", 0},
      {"- 3", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ParseDecimal(c.in), c.out) << c.in;
}

}  // namespace
