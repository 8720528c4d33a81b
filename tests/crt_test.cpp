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
