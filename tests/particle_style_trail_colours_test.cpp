// The colours of a dot trail follow the style event's end colour and trail steps from
// draw to draw: a change of any of them, or a longer trail than drawn before, gives the
// colours of the new settings, at both depths; and they follow the screen from one depth
// to the other.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "draw/primitives.h"
#include "engine/emitter_fields.h"
#include "events/event_table.h"
#include "particles/particle_styles.h"
#include "tests/support/draw_engine.h"

namespace {

namespace fld = orvel::fld;

constexpr int32_t kEmitter = 1;

class TrailColours : public ::testing::TestWithParam<bool> {
 protected:
  TrailColours() : e(GetParam(), 64, 48) {}
  void SetUp() override {
    ASSERT_TRUE(e.ok);
    orvel::AllocateEventTable(e.engine.events, 3);
    install();
  }
  void install() {
    depth32 ? orvel::InstallParticleStyles32(e.engine) : orvel::InstallParticleStyles16(e.engine);
    e.back().fill(nullptr, 0);
  }
  orvel::Event& emitter() { return e.engine.events.eventTable[kEmitter]; }

  // A living particle at (2, 10) whose trail of trailLength + 1 points runs along row 10
  // from column 4, a column a point; the emitter draws it as a dot trail.
  void particle(int32_t trailLength) {
    orvel::Event& em = emitter();
    em.set(fld::kind, orvel::ParticleEmitterEvent);
    em.set(fld::particleCount, 1);
    em.set(fld::trailLength, trailLength);
    em.set(fld::drawStyle, 2);
    orvel::ParticleArray a;
    a.count = 1;
    a.trailLength = trailLength;
    a.particles.assign(1, orvel::Particle{5, 2.5f, 10.5f, 1, 1, 0, 0, 0, 0});
    for (int i = 0; i <= trailLength; ++i) a.trails.push_back({4.0f + i, 10.0f});
    e.engine.particles.arrays[kEmitter] = std::move(a);
  }
  void settings(int32_t r, int32_t g, int32_t b, float dr, float dg, float db) {
    orvel::Event& em = emitter();
    em.set(fld::endRed, r);
    em.set(fld::endGreen, g);
    em.set(fld::endBlue, b);
    em.set(fld::trailStepRed, dr);
    em.set(fld::trailStepGreen, dg);
    em.set(fld::trailStepBlue, db);
  }
  // The trail point `i` steps from the oldest of a trail of trailLength, after a draw.
  uint32_t drawnAt(int32_t trailLength, int steps) {
    depth32 ? orvel::elDraw::LockBackBuffer32(e.engine) : orvel::elDraw::LockBackBuffer16(e.engine);
    orvel::DrawParticleStyle(e.engine, kEmitter, 0, kEmitter);
    e.back().unlock();
    return e.back().pixelAt(4 + trailLength - steps, 10);
  }
  uint32_t pixel(int r, int g, int b) {
    return plat::PixelFromColor(e.back().format(), static_cast<uint32_t>(r | g << 8 | b << 16));
  }

  support::DrawEngine e;
  bool depth32 = GetParam();
};

TEST_P(TrailColours, FollowTheSettingsOfEachDraw) {
  particle(3);
  settings(0, 0, 0, 8, 16, 32);
  EXPECT_EQ(drawnAt(3, 3), pixel(24, 48, 96));
  struct Case {
    const char* what;
    int32_t r, g, b;
    float dr, dg, db;
    uint32_t want;  // three steps from the oldest point
  } cases[] = {
      {"a new end colour", 100, 0, 0, 8, 16, 32, pixel(124, 48, 96)},
      {"a new red step", 100, 0, 0, 1, 16, 32, pixel(103, 48, 96)},
      {"a new blue step", 100, 0, 0, 1, 16, 2, pixel(103, 48, 6)},
      {"a new green end", 100, 50, 0, 1, 16, 2, pixel(103, 98, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings(c.r, c.g, c.b, c.dr, c.dg, c.db);
    EXPECT_EQ(drawnAt(3, 3), c.want);
  }
  // A longer trail with the same settings reaches further along the run.
  particle(6);
  EXPECT_EQ(drawnAt(6, 6), pixel(106, 146, 12));
  EXPECT_EQ(drawnAt(6, 3), pixel(103, 98, 6));
}

// The same settings drawn again on a screen of the other depth give that screen's pixels.
TEST_P(TrailColours, FollowTheScreenFromDepthToDepth) {
  particle(3);
  settings(0, 0, 0, 8, 16, 32);
  ASSERT_EQ(drawnAt(3, 3), pixel(24, 48, 96));
  depth32 = !depth32;
  e.engine.app.colorDepth32 = depth32 ? 1 : 0;
  ASSERT_EQ(orvel::elDraw::Screen(e.engine, 64, 48, 1), 1);
  ASSERT_EQ(plat::BytesPerPixel(e.back().format()), depth32 ? 4 : 2);
  install();
  EXPECT_EQ(drawnAt(3, 3), pixel(24, 48, 96));
  EXPECT_EQ(drawnAt(3, 1), pixel(8, 16, 32));
}

INSTANTIATE_TEST_SUITE_P(Depths, TrailColours, ::testing::Bool());

}  // namespace
