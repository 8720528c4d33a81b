// The particle draw styles at both depths, drawn from hand-made particles of an emitter
// on a headless screen: the trail walks of living and dying particles, anchored dots,
// colours along the trail and by age, additive saturation, clipping, the random figures,
// the arc, the sprite styles through the template event, and what draws nothing.
#include "particles/particle_styles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "data/scene_file.h"
#include "draw/draw_types.h"
#include "draw/primitives.h"
#include "draw/surfaces.h"
#include "engine/emitter_fields.h"
#include "events/angle_tables.h"
#include "events/event_table.h"
#include "tests/support/draw_engine.h"

namespace {

namespace fld = orvel::fld;
using orvel::Event;
using Point = std::pair<int, int>;
using Pixels = std::map<Point, uint32_t>;  // screen pixels that are not black

constexpr int32_t kEmitter = 1;
constexpr int32_t kTemplate = 2;
constexpr int32_t kAnimTable = 3;

// An emitter (event 1) with a particle array of four slots on a 64 x 48 screen of one
// depth (the parameter: 32-bit), angles of 256 steps.
class ParticleStyles : public ::testing::TestWithParam<bool> {
 protected:
  ParticleStyles() : e(GetParam(), 64, 48) {}
  void SetUp() override {
    ASSERT_TRUE(e.ok);
    orvel::Engine& en = e.engine;
    orvel::SetAngleSteps(en.sceneFile, 256);
    orvel::BuildAllAngleTables(en.angles);
    orvel::AllocateEventTable(en.events, 6);
    if (GetParam()) {
      orvel::InstallParticleStyles32(en);
      orvel::InstallDrawTypes32(en);
    } else {
      orvel::InstallParticleStyles16(en);
      orvel::InstallDrawTypes16(en);
    }
    emitter(3);
    e.back().fill(nullptr, 0);
  }

  orvel::Engine& engine() { return e.engine; }
  Event& at(int32_t i) { return engine().events.eventTable[static_cast<size_t>(i)]; }
  plat::Surface& back() { return e.back(); }

  // The emitter with a fresh array of trails of trailLength + 1 points.
  void emitter(int32_t trailLength) {
    Event& em = at(kEmitter);
    em = Event{};
    em.set(fld::kind, orvel::ParticleEmitterEvent);
    em.set(fld::state, orvel::EventActive);
    em.set(fld::particleCount, 4);
    em.set(fld::trailLength, trailLength);
    em.set(fld::particleLife, 30);
    orvel::ParticleArray a;
    a.count = 4;
    a.trailLength = trailLength;
    a.particles.assign(4, orvel::Particle{});
    a.trails.assign(4 * static_cast<size_t>(trailLength + 1), orvel::TrailPoint{});
    engine().particles.arrays[kEmitter] = std::move(a);
  }
  orvel::ParticleArray& array() { return engine().particles.arrays[kEmitter]; }
  orvel::Particle& particle(int slot = 0) { return array().particles[static_cast<size_t>(slot)]; }
  orvel::TrailPoint* trail(int slot = 0) { return array().trail(slot); }
  // Three fields of the emitter, red, green and blue.
  template <class Field, class Value>
  void rgb(Field r, Field g, Field b, Value vr, Value vg, Value vb) {
    at(kEmitter).set(r, vr);
    at(kEmitter).set(g, vg);
    at(kEmitter).set(b, vb);
  }
  void start(int32_t r, int32_t g, int32_t b) {
    rgb(fld::startRed, fld::startGreen, fld::startBlue, r, g, b);
  }
  void end(int32_t r, int32_t g, int32_t b) {
    rgb(fld::endRed, fld::endGreen, fld::endBlue, r, g, b);
  }
  void trailSteps(float r, float g, float b) {
    rgb(fld::trailStepRed, fld::trailStepGreen, fld::trailStepBlue, r, g, b);
  }
  void lifeSteps(float r, float g, float b) {
    rgb(fld::lifeStepRed, fld::lifeStepGreen, fld::lifeStepBlue, r, g, b);
  }

  // The particle of slot 0 at (10, 20) with its trail points T[i] at (14 + 4i, 20).
  void trailInARow(int32_t age) {
    particle() = orvel::Particle{age, 10.5f, 20.25f, 1, 1, 0, 0, 0, 0};
    for (int i = 0; i <= array().trailLength; ++i) trail()[i] = {14.0f + 4 * i + 0.75f, 20.5f};
  }

  // Draws slot `slot` with the style, inside a lock of the screen as the frame functions
  // hold one for every style but the sprite styles.
  void draw(int32_t style, int slot = 0) {
    at(kEmitter).set(fld::drawStyle, style);
    const bool lock = !orvel::IsSpriteStyle(style);
    if (lock) {
      ASSERT_EQ(GetParam() ? orvel::elDraw::LockBackBuffer32(engine())
                           : orvel::elDraw::LockBackBuffer16(engine()),
                1);
    }
    orvel::DrawParticleStyle(engine(), kEmitter, slot, kEmitter);
    if (lock) back().unlock();
  }

  // The screen pixel a colour 0x00BBGGRR becomes.
  uint32_t pixel(uint32_t colour) { return plat::PixelFromColor(back().format(), colour); }
  // The drawn pixels, cleared again.
  Pixels drawn() {
    Pixels p;
    for (int y = 0; y < back().height(); ++y)
      for (int x = 0; x < back().width(); ++x)
        if (uint32_t v = back().pixelAt(x, y)) p[{x, y}] = v, back().setPixelAt(x, y, 0);
    return p;
  }
  static uint32_t At(const Pixels& p, int x, int y) {
    auto it = p.find({x, y});
    return it == p.end() ? 0 : it->second;
  }
  static std::vector<Point> Where(const Pixels& p) {
    std::vector<Point> out;
    for (const auto& [point, value] : p) out.push_back(point);
    return out;
  }
  // What the screen shows after the lines or pixels that `paint` draws on a clear screen
  // through the primitives.
  Pixels painted(const std::function<void()>& paint) {
    EXPECT_TRUE(drawn().empty());
    GetParam() ? orvel::elDraw::LockBackBuffer32(engine())
               : orvel::elDraw::LockBackBuffer16(engine());
    paint();
    back().unlock();
    return drawn();
  }
  void line(int x1, int y1, int x2, int y2, uint32_t c) {
    const int32_t colour = static_cast<int32_t>(c);
    GetParam() ? orvel::elDraw::DrawLine32(engine(), x1, y1, x2, y2, colour, 1)
               : orvel::elDraw::DrawLine16(engine(), x1, y1, x2, y2, colour, 1);
  }
  void addPixel(int x, int y, uint32_t c) {
    const int32_t colour = static_cast<int32_t>(c);
    GetParam() ? orvel::elDraw::PutPixelAdd32(engine(), x, y, colour)
               : orvel::elDraw::PutPixelAdd16(engine(), x, y, colour);
  }

  support::DrawEngine e;
};

TEST_P(ParticleStyles, DotIsDrawnAtTheAnchoredPositionInTheStartColour) {
  start(255, 0, 0);
  at(kEmitter).set(fld::anchorX, 10);
  at(kEmitter).set(fld::anchorY, -3);
  particle() = orvel::Particle{1, 3.9f, 7.2f, 1, 1, 0, 0, 0, 0};
  draw(1);
  const Pixels p = drawn();
  ASSERT_EQ(Where(p), (std::vector<Point>{{13, 4}}));
  EXPECT_EQ(p.at({13, 4}), GetParam() ? 0xFF0000u : 0xF800u);
  // Truncation toward zero: x -10.5 becomes -10, drawn in column 0 (not -1).
  particle().x = -10.5f;
  particle().y = 3.5f;
  draw(1);
  EXPECT_EQ(Where(drawn()), (std::vector<Point>{{0, 0}}));
  // A dying particle has no dot.
  particle().age = -2;
  draw(1);
  EXPECT_TRUE(drawn().empty());
}

// Which trail points and segments each walk draws, for living and dying particles.
TEST_P(ParticleStyles, TrailWalksOfLivingAndDyingParticles) {
  const Point P{10, 20};
  auto T = [](int i) { return Point{14 + 4 * i, 20}; };
  // Segment T[i-1]-T[i] (i 0: the head segment from P) as its pixels along the row.
  auto segment = [](int i) {
    std::vector<Point> s;
    for (int x = 10 + 4 * i; x <= 14 + 4 * i; ++x) s.push_back({x, 20});
    return s;
  };
  const std::vector<Point> cross = {{9, 20}, {11, 20}, {10, 19}, {10, 21}, {10, 20}};
  struct Case {
    int32_t style, trailLength, age;
    std::vector<Point> points;
    std::vector<int> segments;  // 0 the head segment
  } cases[] = {
      // Trail length 0: T[0] only, or the head segment only.
      {2, 0, 5, {T(0), P}, {}},
      {3, 0, 5, {}, {0}},
      {5, 0, 5, {}, {0}},
      // One frame old.
      {2, 3, 1, {T(3), T(2), T(1), T(0), P}, {}},
      {3, 3, 1, {}, {1, 0}},
      {23, 3, 1, {T(1), T(0)}, {}},
      {5, 3, 1, {}, {0, 1, 2}},
      {3, 3, 9, {}, {3, 2, 1, 0}},
      // Just died: every trail point, every trail segment, no head.
      {2, 3, -4, {T(3), T(2), T(1), T(0)}, {}},
      {3, 3, -4, {}, {3, 2, 1}},
      {23, 3, -4, {T(3), T(2), T(1), T(0)}, {}},
      {5, 3, -4, {}, {1, 2}},
      // Nearly gone.
      {2, 3, -1, {T(3)}, {}},
      {3, 3, -1, {}, {}},
      {3, 3, -2, {}, {3}},
      {23, 3, -2, {T(3), T(2)}, {}},
  };
  start(255, 255, 255);
  end(255, 255, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "style " << c.style << " trail " << c.trailLength << " age " << c.age);
    emitter(c.trailLength);
    start(255, 255, 255);
    end(255, 255, 255);
    trailInARow(c.age);
    draw(c.style);
    std::map<Point, bool> expected;
    for (const Point& q : c.points) expected[q] = true;
    for (int i : c.segments)
      for (const Point& q : segment(i)) expected[q] = true;
    if (c.style == 23 && c.age > 0)
      for (const Point& q : cross) expected[q] = true;
    std::vector<Point> want;
    for (const auto& [q, on] : expected) want.push_back(q);
    EXPECT_EQ(Where(drawn()), want);
  }
}

TEST_P(ParticleStyles, TrailColoursStepFromTheEndOrFromTheStart) {
  const uint32_t startC = 0x2864C8, endC = 0x001428;  // (200,100,40), (40,20,0)
  auto colour = [](int r, int g, int b) { return static_cast<uint32_t>(r | g << 8 | b << 16); };
  start(200, 100, 40);
  end(40, 20, 0);
  trailSteps(40, 20, 10);
  trailInARow(9);
  const uint32_t step1 = colour(80, 40, 10), step2 = colour(120, 60, 20),
                 step3 = colour(160, 80, 30);
  struct Case {
    const char* what;
    int32_t style;
    std::vector<std::pair<int, uint32_t>> columns;  // on row 20; colour 0: not drawn
  } cases[] = {
      {"dots from the end colour at the oldest point, the particle in the start colour",
       2,
       {{26, endC}, {22, step1}, {18, step2}, {14, step3}, {10, startC}}},
      {"lines from the tail, a step a segment, the head segment in the start colour",
       3,
       {{24, endC}, {20, step1}, {16, step2}, {12, startC}}},
      {"lines from the head: the head and T[0]-T[1] in the start colour, then falling; the "
       "oldest point not reached",
       5,
       {{12, startC}, {16, startC}, {20, step3}, {24, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    draw(c.style);
    const Pixels p = drawn();
    for (const auto& [x, want] : c.columns) EXPECT_EQ(At(p, x, 20), want ? pixel(want) : 0) << x;
  }
  // Channels keep their low byte: 256 draws as 0, -1 as 255.
  start(256, -1, 0x1FF);
  draw(1);
  EXPECT_EQ(At(drawn(), 10, 20), pixel(colour(0, 255, 255)));
}

TEST_P(ParticleStyles, LifeColoursFadeByAgeAndByTheOwnersLifeOnceDying) {
  start(250, 100, 0);
  lifeSteps(10, 2.5f, -3);
  trailInARow(5);
  draw(7);  // 250 - 50, 100 - 12.5 truncated, 0 + 15
  EXPECT_EQ(At(drawn(), 10, 20), pixel(0x0F57C8));
  // Style 14 dying: the colour of age particleLife (30): 250 - 300 = -50 -> 206,
  // 100 - 75 = 25, 90.
  particle().age = -4;
  draw(14);
  const Pixels p = drawn();
  ASSERT_FALSE(p.empty());
  for (const auto& [q, v] : p) EXPECT_EQ(v, pixel(0x5A19CE)) << q.first;
}

TEST_P(ParticleStyles, AdditiveStylesAddOntoTheScreenAndSaturate) {
  start(200, 16, 0);
  lifeSteps(0, 0, 0);
  trailInARow(5);
  // A dot added twice: red reaches its maximum, green adds up.
  draw(20);
  draw(20);
  const uint32_t twice = back().pixelAt(10, 20);
  const plat::PixelFormat f = back().format();
  EXPECT_EQ(plat::ColorFromPixel(f, twice) & 0xFF, plat::ColorFromPixel(f, pixel(0xFF)) & 0xFF);
  EXPECT_EQ(Where(drawn()), (std::vector<Point>{{10, 20}}));
  const Pixels greenTwice = painted([&] {
    addPixel(10, 20, 0x001000);
    addPixel(10, 20, 0x001000);
  });
  EXPECT_EQ(twice & pixel(0x00FF00), greenTwice.at({10, 20}));

  // A thick additive line: where the copies overlap the colour is added again.
  emitter(0);
  start(60, 0, 0);
  trailInARow(5);  // the head segment from (10, 20) to (14, 20)
  draw(28);
  const Pixels thick = drawn();
  const Pixels thrice = painted([&] {
    for (int k = 0; k < 3; ++k) addPixel(12, 20, 0x3C);
    addPixel(12, 19, 0x3C);
  });
  EXPECT_EQ(thick.at({12, 20}), thrice.at({12, 20}));
  EXPECT_EQ(thick.at({12, 19}), thrice.at({12, 19}));
  EXPECT_EQ(thick.at({12, 21}), thrice.at({12, 19}));

  // The smear takes the left neighbour plus the colour; at the clip's left edge it draws
  // nothing.
  start(0, 0, 100);
  back().setPixelAt(9, 20, pixel(0x000050));
  draw(21);
  const Pixels smear = drawn();
  const Pixels expected = painted([&] {
    addPixel(10, 20, 0x000050);
    addPixel(10, 20, 0x640000);
  });
  EXPECT_EQ(smear.at({10, 20}), expected.at({10, 20}));
  particle().x = 0;
  draw(21);
  EXPECT_TRUE(drawn().empty());
}

TEST_P(ParticleStyles, FiguresStopAtTheClipRectangle) {
  orvel::DrawState& d = engine().draw;
  d.clipLeft = 12;
  d.clipTop = 19;
  d.clipRight = 22;
  d.clipBottom = 21;
  start(255, 255, 255);
  end(255, 255, 255);
  trailInARow(9);
  // A line trail from x 10 to 26 on row 20: columns 12 to 21 only.
  draw(3);
  std::vector<Point> want;
  for (int x = 12; x < 22; ++x) want.push_back({x, 20});
  EXPECT_EQ(Where(drawn()), want);
  // A thick trail keeps to rows 19 and 20.
  draw(12);
  for (const Point& q : Where(drawn())) {
    EXPECT_TRUE(q.first >= 12 && q.first < 22 && q.second >= 19 && q.second < 21)
        << q.first << "," << q.second;
  }
  // Dots at the edges: the last column and row inside are drawn, right and bottom not.
  struct Case {
    float x, y;
    bool shown;
  } cases[] = {{12, 19, true},  {21, 20, true},  {22, 20, false},
               {11, 20, false}, {15, 21, false}, {15, 18, false}};
  for (const Case& c : cases) {
    particle().x = c.x;
    particle().y = c.y;
    draw(1);
    EXPECT_EQ(drawn().size(), c.shown ? 1u : 0u) << c.x << "," << c.y;
  }
}

TEST_P(ParticleStyles, RandomFiguresTakeTheirValuesInOrder) {
  start(255, 255, 255);
  end(0, 0, 255);
  lifeSteps(0, 0, 0);
  trailInARow(5);
  const Point P{10, 20};
  // Sparkle: the end colour for 0..16383, the start colour above.
  for (int k = 0; k < 6; ++k) {
    plat::CrtRandom next = engine().random;
    const int r = next.next();
    draw(6);
    EXPECT_EQ(drawn().at(P), pixel(r <= 16383 ? 0xFF0000 : 0xFFFFFF)) << r;
  }
  // The chain and the spray, predicted from a copy of the generator.
  auto step3 = [](plat::CrtRandom& g) { return 3 * g.next() / 32768 - 1; };
  for (int style : {4, 22}) {
    plat::CrtRandom g = engine().random;
    std::map<Point, bool> want{{P, true}};
    int dx = step3(g), dy = step3(g);
    for (int k = 0; k < 4; ++k) {
      want[{P.first + dx, P.second + dy}] = true;
      if (k < 3) dx += step3(g), dy += step3(g);
    }
    draw(style);
    std::vector<Point> expected;
    for (const auto& [q, on] : want) expected.push_back(q);
    EXPECT_EQ(Where(drawn()), expected) << style;
    EXPECT_EQ(engine().random.state, g.state) << "eight values";
  }
  {
    plat::CrtRandom g = engine().random;
    std::map<Point, bool> want;
    for (int n : {6, 6, 4}) {
      const int dx = n * g.next() / 32768 - n / 2;
      const int dy = n * g.next() / 32768 - n / 2;
      want[{P.first + dx, P.second + dy}] = true;
    }
    draw(10);
    std::vector<Point> expected;
    for (const auto& [q, on] : want) expected.push_back(q);
    EXPECT_EQ(Where(drawn()), expected);
    EXPECT_EQ(engine().random.state, g.state) << "six values";
  }
  // Dying particles draw none of them and take no values.
  particle().age = -1;
  const uint32_t before = engine().random.state;
  for (int style : {4, 6, 10, 22, 25}) draw(style);
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(engine().random.state, before);
}

TEST_P(ParticleStyles, AlternateFramesBlinkAndTwinkle) {
  emitter(1);
  start(255, 255, 255);
  end(255, 255, 255);
  trailInARow(5);  // T[0] (14, 20), T[1] (18, 20)
  const std::vector<Point> cross = {{9, 20}, {10, 19}, {10, 20}, {10, 21}, {11, 20}};
  struct Case {
    int32_t style, alternate, age;
    std::vector<Point> points;
  } cases[] = {
      {8, 0, 5, {{10, 20}}},
      {8, 0, -1, {}},
      {8, 1, 5, {cross[0], cross[1], cross[2], cross[3], cross[4], {14, 20}, {18, 20}}},
      {8, 1, -1, {{18, 20}}},
      {9, 0, 5, {{10, 20}}},
      {9, 1, 5, cross},
      {24, 0, 5, cross},
      {15, 0, 5, {{10, 20}, {10, 21}, {11, 20}, {11, 21}}},
  };
  for (const Case& c : cases) {
    engine().app.alternateFrame = c.alternate;
    particle().age = c.age;
    draw(c.style);
    EXPECT_EQ(Where(drawn()), c.points) << c.style << " alternate " << c.alternate;
  }
}

TEST_P(ParticleStyles, ArcsRunAroundTheEmitterPoint) {
  start(255, 255, 255);
  lifeSteps(0, 0, 0);
  Event& em = at(kEmitter);
  em.set(fld::emitX, 30);
  em.set(fld::emitY, 24);
  em.set(fld::arcStep, 64);
  em.set(fld::anchorX, 2);
  particle() = orvel::Particle{3, 30, 14, 1, 1, 0, 0, 0.9f, 0};  // 10 above, heading up
  em.set(fld::arcSegments, 0);
  draw(11);
  EXPECT_TRUE(drawn().empty());
  // Four segments of a quarter turn: the square through the heading point.
  em.set(fld::arcSegments, 4);
  draw(11);
  const Pixels square = drawn();
  const Pixels want = painted([&] {
    line(42, 24, 32, 14, 0xFFFFFF);
    line(32, 34, 42, 24, 0xFFFFFF);
    line(22, 24, 32, 34, 0xFFFFFF);
    line(32, 14, 22, 24, 0xFFFFFF);
  });
  EXPECT_EQ(square, want);
  // Endless segments go round and round: plain ones show the same square, additive ones
  // fill every channel they add to, and both come to an end.
  em.set(fld::arcSegments, INT32_MAX);
  draw(11);
  EXPECT_EQ(drawn(), want);
  start(0, 16, 0);
  draw(27);
  const Pixels full = drawn();
  ASSERT_EQ(Where(full), Where(want));
  for (const auto& [q, v] : full) EXPECT_EQ(v, pixel(0x00FF00)) << q.first << "," << q.second;
}

// The sprite styles: what they set in the template event for each drawn point, as a
// draw type of the test sees it.
struct SpriteCall {
  float x, y;
  int32_t angle, blend;
  float zoom;
  int32_t x1, y1, x2, y2;
  float width;
  int16_t frame;
};
std::vector<SpriteCall>& SpriteCalls() {
  static std::vector<SpriteCall> calls;
  return calls;
}
void RecordSprite(orvel::Engine& engine, int32_t index) {
  const Event& t = engine.events.eventTable[static_cast<size_t>(index)];
  SpriteCalls().push_back({t.get(fld::dXdwpos), t.get(fld::dYdwpos), t.get(fld::dAngle),
                           t.get(fld::dBlend), t.get(fld::dZoom), t.get(fld::dDrawX1),
                           t.get(fld::dDrawY1), t.get(fld::dDrawX2), t.get(fld::dDrawY2),
                           t.get(fld::dSXsiz), t.get(fld::cNowFrm)});
}

class SpriteStyles : public ParticleStyles {
 protected:
  void SetUp() override {
    ParticleStyles::SetUp();
    SpriteCalls().clear();
    engine().events.drawTypeTable[40] = RecordSprite;
    at(kEmitter).set(fld::templateEvent, kTemplate);
    Event& t = at(kTemplate);
    t.set(fld::kind, orvel::SpriteEvent);
    t.set(fld::dDrawFn, 40);
    t.set(fld::centreOffsetX, 2);
    t.set(fld::centreOffsetY, 3);
    t.set(fld::animTableEvent, kAnimTable);
    t.set(fld::framesPerRow, 2);
    t.set(fld::frameWidth, 4);
    t.set(fld::frameHeight, 5);
    t.set(fld::cAnimY, 1);
    at(kAnimTable).set(fld::animationEntry(0), 3);  // frames 0..3
  }
};

TEST_P(SpriteStyles, FramesFollowTheAgeAndFallBackToFrameZero) {
  Event& t = at(kTemplate);
  particle() = orvel::Particle{5, 20, 10, 4, 5, 0, 0, 0, 0};
  struct Case {
    const char* what;
    int32_t style, age, wait, last, perRow;
    int32_t x1, y1;  // of the source rectangle
  } cases[] = {
      {"age 5 at 2 calls a frame: frame 2", 16, 5, 1, 3, 2, 0, 6},
      {"age 7, 1 call a frame: frame 3", 16, 7, 0, 3, 2, 4, 6},
      {"age 9 wraps to frame 1", 16, 9, 0, 3, 2, 4, 1},
      {"over a life of 30: trunc(4 / 31 * 15) = 1", 18, 15, 0, 3, 2, 4, 1},
      {"cAnimSp -1", 16, 5, -1, 3, 2, 0, 1},
      {"L -1", 16, 5, 0, -1, 2, 0, 1},
      {"no frames a row", 16, 5, 0, 3, 0, 0, 1},
      {"life animation, L -1", 18, 15, 0, -1, 2, 0, 1},
      {"dying trail, life 30 at 1 call a frame: frame 2", 17, -2, 0, 3, 2, 0, 6},
      {"dying trail of the life animation: frame L", 19, -2, 0, 3, 2, 4, 6},
      {"dying trail of the life animation, cAnimSp -1", 19, -2, -1, 3, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteCalls().clear();
    particle().age = c.age;
    t.set(fld::cAnimSp, c.wait);
    t.set(fld::framesPerRow, c.perRow);
    at(kAnimTable).set(fld::animationEntry(0), c.last);
    draw(c.style);
    ASSERT_FALSE(SpriteCalls().empty());
    const SpriteCall& s = SpriteCalls().back();
    EXPECT_EQ(s.x1, c.x1);
    EXPECT_EQ(s.y1, c.y1);
    EXPECT_EQ(s.x2, c.x1 + 4);
    EXPECT_EQ(s.y2, c.y1 + 5);
    EXPECT_EQ(s.width, 4.0f);
    if (c.style >= 18) {
      EXPECT_EQ(s.frame, (c.x1 / 4) + 2 * ((c.y1 - 1) / 5));
    }
  }
  // Without an animation table the first rectangle is shown.
  t.set(fld::animTableEvent, 0);
  t.set(fld::initRectLeft, 7);
  t.set(fld::initRectRight, 9);
  t.set(fld::initRectBottom, 12);
  particle().age = 5;
  SpriteCalls().clear();
  draw(16);
  ASSERT_EQ(SpriteCalls().size(), 1u);
  EXPECT_EQ(SpriteCalls()[0].x1, 7);
  EXPECT_EQ(SpriteCalls()[0].y1, 1);
  EXPECT_EQ(SpriteCalls()[0].x2, 9);
  EXPECT_EQ(SpriteCalls()[0].y2, 12);
}

TEST_P(SpriteStyles, TrailSpritesTurnFadeAndSpin) {
  emitter(2);
  Event& em = at(kEmitter);
  em.set(fld::templateEvent, kTemplate);
  em.set(fld::anchorX, 100);
  em.set(fld::spriteFlags, 3);
  em.set(fld::spinRate, 100);
  em.set(fld::blendFade, 1);
  em.set(fld::startBlend, 40);
  em.set(fld::endBlend, 10);
  em.set(fld::trailStepBlend, 5);
  em.set(fld::zoomFade, 1);
  em.set(fld::startZoom, 100);
  em.set(fld::endZoom, 50);
  em.set(fld::trailStepZoom, 12.5f);
  // Moving right along y 0: T[2] (0, 0), T[1] (4, 0), T[0] (8, 0), the particle (12, 0).
  particle() = orvel::Particle{5, 12, 0, 4, 5, 0, 0, 70.6f, 0};
  for (int i = 0; i <= 2; ++i) trail()[i] = {8.0f - 4 * i, 0};
  draw(17);
  const std::vector<SpriteCall>& c = SpriteCalls();
  ASSERT_EQ(c.size(), 4u);
  // Ages 2, 3, 4 for T[2], T[1], T[0] and 5 for the particle; each spins by
  // trunc(age x 100 x 0.01f), one less than the age, on a heading of 64 (right) or 70.
  const float xs[] = {98, 102, 106, 110};
  const int32_t angles[] = {64 + 1, 64 + 2, 64 + 3, 70 + 4};
  const int32_t blends[] = {10, 15, 20, 40};
  const float zooms[] = {50, 62.5f, 75, 100};
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(c[k].x, xs[k]);
    EXPECT_EQ(c[k].y, -3.0f);
    EXPECT_EQ(c[k].angle, angles[k]);
    EXPECT_EQ(c[k].blend, blends[k]);
    EXPECT_EQ(c[k].zoom, zooms[k]);
  }
  // A spin of 10000 hundredths gives 99; without flags the angle is 0 whatever it was.
  em.set(fld::spinRate, 10000);
  em.set(fld::spriteFlags, 2);
  particle().age = 1;
  SpriteCalls().clear();
  draw(16);
  ASSERT_EQ(SpriteCalls().size(), 1u);
  EXPECT_EQ(SpriteCalls()[0].angle, 99);
  em.set(fld::spriteFlags, 0);
  at(kTemplate).set(fld::dAngle, 33);
  draw(16);
  EXPECT_EQ(SpriteCalls().back().angle, 0);
  EXPECT_EQ(at(kTemplate).get(fld::dAngle), 0);
  // A dying particle: its trail points only, and no sprite of 16 or 18.
  particle().age = -2;  // T[2] and T[1]
  SpriteCalls().clear();
  draw(16);
  draw(18);
  EXPECT_TRUE(SpriteCalls().empty());
  draw(19);
  EXPECT_EQ(SpriteCalls().size(), 2u);
}

TEST_P(SpriteStyles, TheTemplateIsDrawnWithItsOwnDrawType) {
  // A 2 x 2 frame of one colour, image 0, drawn keyed centred on the particle.
  orvel::Engine& en = engine();
  en.scene.sceneImageTotal = 1;
  en.scene.imageSurfaces.assign(2, 0);
  const int index = orvel::elDraw::CreateObject(en, 8, 4, orvel::PlainSurface);
  e.surface(index).fill(nullptr, pixel(0x00FF00));
  en.scene.imageSurfaces[0] = index;
  Event& t = at(kTemplate);
  t.set(fld::dDrawFn, 0);
  t.set(fld::dBMPID, 0);
  t.set(fld::frameWidth, 2);
  t.set(fld::frameHeight, 2);
  t.set(fld::cAnimY, 0);
  t.set(fld::centreOffsetX, 1);
  t.set(fld::centreOffsetY, 1);
  particle() = orvel::Particle{1, 20, 10, 2, 2, 0, 0, 0, 0};
  draw(16);
  EXPECT_EQ(Where(drawn()), (std::vector<Point>{{19, 9}, {19, 10}, {20, 9}, {20, 10}}));
  // A template outside the table, or none, draws nothing.
  for (int32_t bad : {0, 99, -1}) {
    at(kEmitter).set(fld::templateEvent, bad);
    draw(16);
    draw(17);
  }
  EXPECT_TRUE(drawn().empty());
}

TEST_P(ParticleStyles, NothingIsDrawnOutsideTheTableOrTheArray) {
  start(255, 255, 255);
  trailInARow(5);
  for (int32_t style : {30, -1, INT32_MIN, 0}) draw(style);
  draw(1, 4);  // beyond the slots
  draw(1, -1);
  draw(1, 1);                            // a free slot
  orvel::ClearParticleStyles(engine());  // a late frame
  for (int32_t style = 0; style < orvel::kParticleStyleCount; ++style) draw(style);
  EXPECT_TRUE(drawn().empty());
  // An owner without an array, or a record that counts fewer slots than the array.
  GetParam() ? orvel::InstallParticleStyles32(engine()) : orvel::InstallParticleStyles16(engine());
  at(kEmitter).set(fld::particleCount, 0);
  draw(1);
  engine().particles.arrays.clear();
  at(kEmitter).set(fld::particleCount, 4);
  draw(1);
  EXPECT_TRUE(drawn().empty());
}

INSTANTIATE_TEST_SUITE_P(Depths, ParticleStyles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bits32" : "Bits16"; });
INSTANTIATE_TEST_SUITE_P(Depths, SpriteStyles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bits32" : "Bits16"; });

}  // namespace
