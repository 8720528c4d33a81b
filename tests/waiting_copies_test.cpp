// Copies between the surfaces of a display wait and are made together: whatever reads or
// writes a surface afterwards must find the pixels that copies made at once would have
// left. Each case runs the same steps on surfaces of a display and on surfaces without
// one (every copy made at once) and compares what the steps read and the pixels left,
// also after more copies than wait at once, which a worker thread may be making.
#include <gtest/gtest.h>
#include <sched.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/surface.h"
#include "tests/support/draw_engine.h"

namespace {

using plat::PixelFormat;
using plat::Rect;
using plat::Surface;
using plat::SurfaceResult;

constexpr uint32_t kKey = 0x0404;

// Two sprites a and b, keyed, a sprite wider than any width compared pixel by pixel, and
// a screen, made by a display or on their own.
class World {
 public:
  World(bool display, PixelFormat format) : format_(format) {
    if (display) display_ = std::make_unique<plat::Display>(host_);
    a = make(40, 30);
    b = make(24, 24);
    wide = make(200, 16);
    screen = make(256, 64);
    plat::CrtRandom r;
    for (Surface* s : {a.get(), b.get(), wide.get()}) {
      for (int y = 0; y < s->height(); ++y)
        for (int x = 0; x < s->width(); ++x) {
          const int dx = 2 * x - s->width() + 1, dy = 2 * y - s->height() + 1;
          const bool inside = dx * dx + dy * dy < s->width() * s->width();
          s->setPixelAt(x, y, inside ? 0x100 + static_cast<uint32_t>(r.next()) % 0xF000 : kKey);
        }
      s->setColorKey(kKey);
    }
    screen->fill(nullptr, 0x2222);
  }

  void loseAll() {
    if (display_)
      display_->loseAllSurfaces();
    else
      ++*epoch_;
  }
  SurfaceResult keyed(Surface& to, int x, int y, Surface& from) {
    return to.bltFast(x, y, from, from.bounds(), true);
  }
  // Every pixel of the surfaces that still exist, each surface's pixels after a marker.
  std::vector<uint32_t> pixels() const {
    std::vector<uint32_t> all;
    for (const Surface* s : {a.get(), b.get(), wide.get(), screen.get()}) {
      all.push_back(s ? 0xFEEDu : 0xDEADu);
      if (!s) continue;
      for (int y = 0; y < s->height(); ++y)
        for (int x = 0; x < s->width(); ++x) all.push_back(s->pixelAt(x, y));
    }
    return all;
  }

  std::unique_ptr<Surface> a, b, wide, screen;
  std::vector<uint32_t> seen;  // what the steps read

 private:
  std::unique_ptr<Surface> make(int w, int h) {
    if (display_) return display_->createSurface(w, h, format_);
    return std::make_unique<Surface>(w, h, format_, 0, epoch_, nullptr);
  }
  PixelFormat format_;
  support::CapturingHost host_;
  std::unique_ptr<plat::Display> display_;
  std::shared_ptr<uint64_t> epoch_ = std::make_shared<uint64_t>(0);
};

// Reads a surface through its lock.
void ReadLocked(World& w, Surface& s) {
  uint8_t* bits;
  int pitch;
  ASSERT_EQ(s.lock(&bits, &pitch), SurfaceResult::Ok);
  const int bpp = plat::BytesPerPixel(s.format());
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      uint32_t v = 0;
      std::memcpy(&v, bits + y * pitch + x * bpp, static_cast<size_t>(bpp));
      w.seen.push_back(v);
    }
  s.unlock();
}

struct Case {
  std::string name;
  std::function<void(World&)> steps;
};

const Case kCases[] = {
    {"copies then a lock of the screen",
     [](World& w) {
       for (int i = 0; i < 12; ++i) w.keyed(*w.screen, i * 5, i * 3, i % 2 ? *w.a : *w.b);
       ReadLocked(w, *w.screen);
     }},
    {"copies then the source filled",
     [](World& w) {
       w.keyed(*w.screen, 10, 10, *w.a);
       const Rect r{0, 0, 20, 30};
       w.a->fill(&r, 0x7777);
       w.keyed(*w.screen, 30, 20, *w.a);
     }},
    {"copies then the source's key changed",
     [](World& w) {
       // A key no pixel has: the whole rectangle is copied.
       w.keyed(*w.screen, 3, 4, *w.a);
       w.a->setColorKey(0x2222);
       w.keyed(*w.screen, 40, 4, *w.a);
       w.a->setColorKey(kKey);
       w.keyed(*w.screen, 20, 30, *w.a);
       w.a->clearColorKey();
       w.keyed(*w.screen, 50, 30, *w.a);
     }},
    {"copies then the source destroyed",
     [](World& w) {
       w.keyed(*w.screen, 7, 9, *w.b);
       w.b.reset();
     }},
    {"copies then the screen destroyed",
     [](World& w) {
       w.keyed(*w.screen, 7, 9, *w.b);
       w.a->bltFast(2, 2, *w.screen, {0, 0, 30, 20}, false);
       w.screen.reset();
     }},
    {"copies within one surface and between sprites",
     [](World& w) {
       w.keyed(*w.screen, 0, 0, *w.a);
       w.screen->bltFast(5, 3, *w.screen, {0, 0, 60, 40}, true);
       w.screen->bltFast(1, 1, *w.screen, {0, 0, 60, 40}, false);
       w.keyed(*w.a, 4, 2, *w.b);
       w.keyed(*w.screen, 30, 20, *w.a);
     }},
    {"copies then a stretch into the screen and from it",
     [](World& w) {
       w.keyed(*w.screen, 20, 20, *w.b);
       w.screen->blt({0, 0, 50, 40}, *w.a, {0, 0, 40, 30});
       w.keyed(*w.screen, 25, 15, *w.b);
       w.a->blt({0, 0, 40, 30}, *w.screen, {10, 10, 50, 50});
     }},
    {"copies then pixels through the device context",
     [](World& w) {
       w.keyed(*w.screen, 11, 12, *w.a);
       ASSERT_EQ(w.screen->getDC(), SurfaceResult::Ok);
       for (int x = 0; x < 60; ++x) w.seen.push_back(w.screen->pixelColor(x, 20));
       w.screen->setPixelColor(15, 20, 0x00FF00);
       w.screen->releaseDC();
       w.keyed(*w.screen, 12, 13, *w.a);
     }},
    {"copies then a direct write and rows read",
     [](World& w) {
       w.keyed(*w.screen, 30, 30, *w.a);
       w.screen->setPixelAt(35, 35, 0x1111);
       w.keyed(*w.screen, 33, 33, *w.b);
       const Surface& s = *w.screen;
       const uint8_t* row = s.row(40);
       for (int x = 0; x < 4 * plat::BytesPerPixel(s.format()); ++x) w.seen.push_back(row[x + 120]);
     }},
    {"copies then the memory lost and restored",
     [](World& w) {
       w.keyed(*w.screen, 5, 5, *w.a);
       w.loseAll();
       w.seen.push_back(static_cast<uint32_t>(w.keyed(*w.screen, 9, 9, *w.a)));
       ASSERT_EQ(w.screen->restore(), SurfaceResult::Ok);
       ASSERT_EQ(w.a->restore(), SurfaceResult::Ok);
       w.keyed(*w.screen, 9, 9, *w.b);
     }},
    {"more copies than wait at once, some refused",
     [](World& w) {
       plat::CrtRandom r;
       for (int i = 0; i < 3 * static_cast<int>(plat::WaitingCopies::kMost) + 5; ++i) {
         Surface& from = r.next() % 2 ? *w.a : *w.b;
         const SurfaceResult res = w.keyed(*w.screen, r.next() % 90 - 10, r.next() % 60 - 10, from);
         w.seen.push_back(static_cast<uint32_t>(res));
         if (i % 97 == 0) w.keyed(from, r.next() % 8, r.next() % 8, i % 2 ? *w.a : *w.b);
       }
     }},
    {"copies in a row from one sprite, narrow and wide, keyed and not",
     [](World& w) {
       for (int i = 0; i < 20; ++i) {
         w.keyed(*w.screen, i * 3, i % 5, *w.a);
         w.screen->bltFast(i * 3 + 1, i % 5, *w.a, {5, 3 + i % 4, 30, 25}, true);
         w.keyed(*w.screen, i, 20 + i % 7, *w.wide);
         w.keyed(*w.screen, 50 - i, 40 + i % 3, *w.wide);
         if (i % 4 == 0) w.screen->bltFast(i, 30, *w.wide, {i, 0, 180, 10}, false);
         if (i % 6 == 0) w.keyed(*w.a, i % 16, 2, *w.b);
       }
       ReadLocked(w, *w.screen);
     }},
    {"copies refused while a surface is locked",
     [](World& w) {
       w.keyed(*w.screen, 1, 1, *w.a);
       uint8_t* bits;
       int pitch;
       ASSERT_EQ(w.a->lock(&bits, &pitch), SurfaceResult::Ok);
       std::memset(bits + 3 * pitch, 0x33, 16);
       w.seen.push_back(static_cast<uint32_t>(w.keyed(*w.screen, 2, 2, *w.a)));
       w.a->unlock();
       w.keyed(*w.screen, 3, 3, *w.a);
     }},
};

class WaitingCopiesTest : public ::testing::TestWithParam<PixelFormat> {};

// More keyed copies than wait at once, over one another: a full batch goes to the worker
// thread (where there is one) and the steps of a case meet it still being made.
void Crowd(World& w) {
  for (int i = 0; i < static_cast<int>(plat::WaitingCopies::kMost) + 40; ++i) {
    Surface& from = i % 3 == 0 ? *w.a : i % 3 == 1 ? *w.b : *w.wide;
    w.keyed(*w.screen, (i * 37) % 60, (i * 11) % 40, from);
  }
}

// Every case on its own and after a crowd, on display surfaces and on stand-alone ones.
void RunCases(PixelFormat format) {
  for (bool crowd : {false, true})
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name + (crowd ? ", after a crowd" : ""));
      World now(false, format), waiting(true, format);
      for (World* w : {&now, &waiting}) {
        if (crowd) Crowd(*w);
        c.steps(*w);
      }
      EXPECT_EQ(now.seen, waiting.seen);
      EXPECT_EQ(now.pixels(), waiting.pixels());
    }
}

TEST_P(WaitingCopiesTest, LeaveThePixelsOfCopiesMadeAtOnce) {
  RunCases(GetParam());
}

// A process held to one processor starts no worker; the display makes its copies itself.
TEST_P(WaitingCopiesTest, LeaveThePixelsOfCopiesMadeAtOnceOnOneProcessor) {
  struct OneProcessor {
    cpu_set_t all;
    bool held = false;
    OneProcessor() {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(sched_getcpu(), &one);
      held = sched_getaffinity(0, sizeof all, &all) == 0 &&
             sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneProcessor() {
      if (held) sched_setaffinity(0, sizeof all, &all);
    }
  } one;
  ASSERT_TRUE(one.held);
  RunCases(GetParam());
}

// The run tables found by copies count in the display's memory before the next surface
// is made against its budget.
TEST_P(WaitingCopiesTest, TheRunTablesCountBeforeTheBudgetIsChecked) {
  support::CapturingHost host;
  plat::Display display(host);
  auto screen = display.createSurface(640, 100, GetParam());
  auto sprite = display.createSurface(400, 90, GetParam());
  ASSERT_TRUE(screen && sprite);
  sprite->setColorKey(0);
  for (int i = 0; i < 3; ++i) screen->bltFast(i, 0, *sprite, sprite->bounds(), true);
  const uint64_t counted = display.memoryInUse();
  EXPECT_GT(counted, screen->pitch() * 100u + sprite->pitch() * 90u);  // the runs
  plat::Display tight(host, counted);
  auto s2 = tight.createSurface(640, 100, GetParam());
  auto p2 = tight.createSurface(400, 90, GetParam());
  ASSERT_TRUE(s2 && p2);
  p2->setColorKey(0);
  for (int i = 0; i < 3; ++i) s2->bltFast(i, 0, *p2, p2->bounds(), true);
  // Nothing is left of the budget once the runs are counted.
  EXPECT_EQ(tight.createSurface(1, 1, GetParam()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Depths, WaitingCopiesTest,
                         ::testing::Values(PixelFormat::Rgb565, PixelFormat::Xrgb8888));

}  // namespace
