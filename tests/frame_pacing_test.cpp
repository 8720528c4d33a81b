// Frame intervals and the three ways a paced frame waits, on the virtual clock.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "engine/engine.h"
#include "tests/support/test_engine.h"

namespace {

TEST(FrameInterval, VsyncAndThe171617Cycle) {
  support::TestEngine t;
  t.engine.app.vsyncEnabled = 1;
  EXPECT_EQ(orvel::NextFrameInterval(t.engine), 14);
  t.engine.app.vsyncEnabled = 0;
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) seen.push_back(orvel::NextFrameInterval(t.engine));
  EXPECT_EQ(seen, (std::vector<int>{17, 16, 17, 17, 16, 17}));
}

TEST(WaitForFrame, EverySleepModeWaitsOutTheInterval) {
  for (int mode : {1, 0, -1}) {
    support::TestEngine t;
    const uint32_t start = t.engine.host.timeMs();
    t.engine.host.sleepMs(5);  // part of the frame has gone
    orvel::WaitForFrame(t.engine, start, 17, mode);
    const uint32_t end = static_cast<uint32_t>(t.host.virtualThirds() / 3);
    EXPECT_GE(end - start, 17u) << mode;
    EXPECT_LE(end - start, 19u) << mode;
  }
}

TEST(WaitForFrame, ALateFrameDoesNotSleep) {
  support::TestEngine t;
  const uint32_t start = t.engine.host.timeMs();
  t.engine.host.sleepMs(40);
  const uint64_t before = t.host.virtualThirds();
  orvel::WaitForFrame(t.engine, start, 17, 1);
  EXPECT_EQ(t.host.virtualThirds(), before);
}

TEST(WaitForFrame, TheClockWrapsWithoutAnEndlessWait) {
  support::TestEngine t;
  // A frame that started just before the 32-bit wrap: the difference is unsigned.
  orvel::WaitForFrame(t.engine, 0xFFFFFFF0u, 17, -1);
  SUCCEED();
}

}  // namespace
