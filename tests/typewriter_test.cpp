// The typewriter: the status, position and page start of its run of variables call by
// call (pages, stops, double-byte characters, tags, the end of a text and what scripts
// write into the run), the page that scrolls, the setters, and where the text lands on
// the screen or in the event's image, at both depths.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "functions/typewriter_commands.h"
#include "tests/support/text_engine.h"
#include "vars/variables.h"

namespace {

namespace fld = orvel::fld;
using support::Ink;
using support::TextEngine;

constexpr int32_t kCaller = 1;
constexpr int32_t kBlock = 200;  // i0: the run of 17 variables
constexpr uint32_t kInk = 0xF08030;

class Typewriter : public ::testing::TestWithParam<bool> {
 protected:
  Typewriter() : t(GetParam()) {
    orvel::Event& e = t.event(kCaller);
    e.set(fld::state, orvel::EventActive);
    e.set(fld::dBMPID, -1);
    box(10, 20, 209, 119);  // 200 x 100
    set(orvel::TextRed, 0x30);
    set(orvel::TextGreen, 0x80);
    set(orvel::TextBlue, 0xF0);
  }
  void box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    orvel::Event& e = t.event(kCaller);
    e.set(fld::cHitX1, x1);
    e.set(fld::cHitY1, y1);
    e.set(fld::cHitX2, x2);
    e.set(fld::cHitY2, y2);
  }
  float get(int32_t field) {
    return orvel::ReadVariable(t.engine, t.event(kCaller), kBlock + field);
  }
  void set(int32_t field, float v) {
    orvel::WriteVariable(t.engine, t.event(kCaller), kBlock + field, v);
  }
  void type(int32_t text = 0, bool shadow = false) {
    (shadow ? orvel::TextTypewriterShadow : orvel::TextTypewriter)(t.engine, kCaller, text, 0,
                                                                   kBlock, 0);
  }
  // Types the text call by call: the status, position and page start after each call.
  struct Trace {
    std::vector<int> status, position, pageStart;
  };
  Trace trace(int calls) {
    Trace r;
    for (int i = 0; i < calls; ++i) {
      type();
      r.status.push_back(static_cast<int>(get(orvel::TextStatus)));
      r.position.push_back(static_cast<int>(get(orvel::TextPosition)));
      r.pageStart.push_back(static_cast<int>(get(orvel::PageStart)));
    }
    return r;
  }
  Ink screenInk(uint32_t colour = kInk) {
    return TextEngine::InkOf(*t.engine.draw.backBuffer, colour);
  }

  TextEngine t;
};

using V = std::vector<int>;

TEST_P(Typewriter, PagesStopsAndTheEndGiveTheirStatuses) {
  struct Case {
    const char* text;
    int speed, calls;
    V status, position, pageStart;
  } cases[] = {
      {"AB%pDE", 1, 6, {0, 0, 1, 1, 1, 3}, {1, 2, 4, 5, 6, 6}, {0, 0, 4, 4, 4, 4}},
      {"A%sB", 10, 2, {2, 3}, {3, 4}, {0, 0}},
      {"日本", 1, 3, {0, 0, 3}, {2, 4, 4}, {0, 0, 0}},  // a double-byte character a step
      {"%xA", 1, 3, {0, 0, 3}, {2, 3, 3}, {0, 0, 0}},   // another tag is one step
      {"AB%", 5, 2, {3, 3}, {2, 2}, {0, 0}},            // a "%" before the end ends it
      {"A\x82", 5, 1, {3}, {1}, {0}},                   // so does a lone lead byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    // The lone lead byte is no UTF-8: that text is given in code page 932 as it is.
    t.engine.scene.textStrings = {text == "A\x82" ? text : plat::Utf8ToCp932(text)};
    set(orvel::TextStatus, -1);
    set(orvel::TypeSpeed, static_cast<float>(c.speed));
    const Trace r = trace(c.calls);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.position, c.position);
    EXPECT_EQ(r.pageStart, c.pageStart);
  }
}

TEST_P(Typewriter, ShowsTheTypedPartAndThePageMark) {
  t.texts({"AB%pDE"});
  set(orvel::TypeSpeed, 1);
  type();
  const Ink a = screenInk();
  ASSERT_GT(a.count, 0);
  EXPECT_GE(a.left, 10);
  EXPECT_GE(a.top, 20);
  type();
  const Ink ab = screenInk();
  EXPECT_GT(ab.right, a.right + 6);  // the B beside the A
  t.engine.draw.backBuffer->fill(nullptr, 0);
  set(orvel::PageMark, 1);
  type();
  const Ink marked = screenInk();  // AB and the mark after it
  EXPECT_GT(marked.right, ab.right + 12);
  // The next page starts at the top left again.
  t.engine.draw.backBuffer->fill(nullptr, 0);
  type();
  const Ink d = screenInk();
  EXPECT_LT(d.right, a.right + 6);
}

TEST_P(Typewriter, ScriptWrittenPositionsAreKeptInsideTheText) {
  t.texts({"ABCDEF"});
  set(orvel::TypeSpeed, 1);
  type();
  for (auto [position, pageStart] : {std::pair{1000.0f, 2.0f}, {-5.0f, -7.0f}, {3.0f, 99.0f}}) {
    set(orvel::TextPosition, position);
    set(orvel::PageStart, pageStart);
    type();
    EXPECT_GE(get(orvel::PageStart), 0);
    EXPECT_LE(get(orvel::PageStart), get(orvel::TextPosition));
    EXPECT_LE(get(orvel::TextPosition), 6);
  }
}

TEST_P(Typewriter, LinesComeFromTheBoxAndAFullPageScrolls) {
  const std::string letters(78, 'W');
  t.texts({letters});
  set(orvel::TypeSpeed, 100);
  type();
  EXPECT_EQ(get(orvel::LineCount), 4);  // 100 pixels at size 24
  EXPECT_EQ(get(orvel::TextStatus), 3);
  // The page starts at the first letter from which the rest fits four lines.
  const auto start = static_cast<size_t>(get(orvel::PageStart));
  ASSERT_GT(start, 0u);
  orvel::elDraw::SelectPresetFont(t.engine, orvel::MinchoPreset, 24, 0, 0, 0, 0);
  EXPECT_LE(orvel::elDraw::MeasureTextHeight(t.engine, 10, 210, letters.substr(start)), 96);
  EXPECT_GT(orvel::elDraw::MeasureTextHeight(t.engine, 10, 210, letters.substr(start - 1)), 96);
  orvel::elDraw::ReleaseFont(t.engine);
  const Ink ink = screenInk();
  EXPECT_LT(ink.bottom, 120);
  EXPECT_GT(ink.bottom, 20 + 3 * 24);

  // A box lower than a line with the line count 0 types nothing.
  set(orvel::LineCount, 0);
  set(orvel::TextStatus, -1);
  box(10, 20, 209, 30);
  type();
  EXPECT_EQ(get(orvel::LineCount), 0);
  EXPECT_EQ(get(orvel::TextPosition), 78);
}

TEST_P(Typewriter, TheShadowLiesUnderTheTextAndTheSettersFillTheRun) {
  t.texts({"ABC"});
  set(orvel::TypeSpeed, 10);
  type(0, true);
  const Ink text = screenInk(), shadow = screenInk(0x101010);
  ASSERT_GT(shadow.count, 0);
  EXPECT_EQ(shadow.right, text.right + 1);
  EXPECT_EQ(shadow.bottom, text.bottom + 1);

  orvel::TextSetFont(t.engine, kCaller, kBlock, 1, 0, 5);
  orvel::TextSetColor(t.engine, kCaller, kBlock, 1, 2, 3);
  orvel::TextSetLayout(t.engine, kCaller, kBlock, 45, 2, 1);
  const V expected = {1, 24, 1, 0, 1, 1, 2, 3, 45, 2, 1};
  V got;
  for (int32_t f = orvel::FontNumber; f <= orvel::PageMark; ++f)
    got.push_back(static_cast<int>(get(f)));
  EXPECT_EQ(got, expected);
}

TEST_P(Typewriter, InImageModeTheTextGoesIntoTheEventsImage) {
  t.images(1, 240, 160);
  orvel::Event& e = t.event(kCaller);
  e.set(fld::dBMPID, 0);
  e.set(fld::frameWidth, 240);
  e.set(fld::frameHeight, 160);
  // The clean copy holds a background the text is laid over.
  t.surface(t.engine.scene.imageSurfaces[1])
      .fill(nullptr, plat::PixelFromColor(t.engine.draw.backBuffer->format(), 0x0000FF));
  t.texts({"ABC"});
  set(orvel::TypeSpeed, 10);
  type();
  const plat::Surface& image = t.imageSurface(0);
  const Ink ink = TextEngine::InkOf(image, kInk);
  ASSERT_GT(ink.count, 0);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 20);
  EXPECT_EQ(TextEngine::InkOf(image, 0x0000FF).count + ink.count, 240 * 160);
  EXPECT_EQ(screenInk().count, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, Typewriter, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bits32" : "Bits16"; });

TEST(TypewriterImage, ASecondCopyThatFailsToLoadWarnsOnce) {
  TextEngine t(false);
  t.images(1, 64, 64, false);
  t.imageName(0, "missing.bmp");
  orvel::Event& e = t.boxed(kCaller, 64, 64);
  t.texts({"ABC"});
  for (int frame = 0; frame < 5; ++frame) orvel::TextTypewriter(t.engine, kCaller, 0, 0, kBlock, 0);
  EXPECT_EQ(t.d.host.messages.size(), 1u);
  EXPECT_EQ(t.engine.scene.imageSurfaces[1], 0);
  // Typing went on all the same.
  EXPECT_EQ(orvel::ReadVariable(t.engine, e, kBlock + orvel::TextPosition), 3);
}

}  // namespace
