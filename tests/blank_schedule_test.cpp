// The vertical blanks of a host without a display: a 60 Hz schedule of its own in which
// every blank is served once, on time or, for a frame that overran it, late.
#include "platform/hosts/blank_schedule.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = plat::BlankSchedule::Clock;
using std::chrono::microseconds;
using std::chrono::nanoseconds;

const Clock::time_point kOrigin = Clock::time_point(std::chrono::seconds(1000));

Clock::time_point Blank(int n) {
  return kOrigin + nanoseconds((n * int64_t{1'000'000'000} + 59) / 60);
}

TEST(BlankSchedule, WaitsForTheNextBlankOrServesALateOneAtOnce) {
  plat::BlankSchedule s;
  struct Case {
    const char* what;
    Clock::time_point at, ends;
  } cases[] = {
      {"the first wait starts the schedule", kOrigin, kOrigin},
      {"early in a served blank: the next", kOrigin + microseconds(5000), Blank(1)},
      {"the same blank again: the one after", Blank(1), Blank(2)},
      {"2 ms into blank 3, unserved: at once", Blank(3) + microseconds(2000),
       Blank(3) + microseconds(2000)},
      {"a few blanks missed: only the latest, at once", Blank(9) + microseconds(100),
       Blank(9) + microseconds(100)},
      {"then the next in turn", Blank(9) + microseconds(200), Blank(10)},
  };
  for (const Case& c : cases) EXPECT_EQ(s.serve(c.at), c.ends) << c.what;
}

// A frame of 14 ms of sleep after its present, the sleep overshooting by up to 2.6 ms:
// every blank is served, each within its own frame period, 60 in a second.
TEST(BlankSchedule, OvershootingSleepsKeepSixtyFramesASecond) {
  plat::BlankSchedule s;
  Clock::time_point t = kOrigin;
  for (int n = 0; n < 60; ++n) {
    const Clock::time_point served = std::max(t, s.serve(t));
    EXPECT_GE(served, Blank(n)) << n;
    EXPECT_LT(served, Blank(n + 1)) << n;
    t = served + microseconds(200 + 14'000 + (n % 4) * 870);
  }
}

}  // namespace
