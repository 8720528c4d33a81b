// The text layer: the face list, the logical font the selects fill in, and text drawn at
// a point and word-wrapped in a rectangle on both depths, looked at coarsely (where the
// ink of the text colour lies), with the layout's line count and the font cache.
#include <gtest/gtest.h>

#include <string>

#include "draw/fonts.h"
#include "platform/cp932.h"
#include "platform/text_renderer.h"
#include "tests/support/text_engine.h"

namespace {

using orvel::elDraw::DrawTextInRect;
using orvel::elDraw::ReleaseFont;
using orvel::elDraw::SelectNamedFont;
using orvel::elDraw::SelectPresetFont;
using orvel::elDraw::SetTextColors;
using support::Ink;
using support::TextEngine;

constexpr uint32_t kInk = 0x30F0C0;

std::string Sjis(const std::string& utf8) {
  return plat::Utf8ToCp932(utf8);
}

TEST(FontList, HoldsThePresetsAsJapaneseAndNamesThatFitTheFaceField) {
  TextEngine t(false);
  const orvel::FontState& f = t.engine.fonts;
  ASSERT_GE(f.fontCount, 2);
  ASSERT_LE(f.fontCount, orvel::kFontListSize);
  EXPECT_EQ(std::string(f.fontList[0].faceName.data()), Sjis("標準ゴシック"));
  EXPECT_EQ(std::string(f.fontList[1].faceName.data()), Sjis("標準明朝"));
  EXPECT_EQ(f.fontList[0].charSet, 128);
  EXPECT_EQ(f.fontList[1].charSet, 128);
  for (int i = 0; i < f.fontCount; ++i) {
    const std::string name = f.fontList[static_cast<size_t>(i)].faceName.data();
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 31u) << name;
    // No name ends in the first byte of a double-byte character.
    size_t p = 0;
    while (p < name.size()) p += plat::Cp932CharLength(std::string_view(name).substr(p));
    EXPECT_EQ(p, name.size());
  }
  for (size_t i = static_cast<size_t>(f.fontCount); i < f.fontList.size(); ++i)
    EXPECT_EQ(f.fontList[i].faceName[0], 0);
}

TEST(FontList, CutsNamesBetweenCharacters) {
  const std::string kana = Sjis("あいうえおかきくけこさしすせそた");  // 32 bytes
  EXPECT_EQ(plat::CutCp932(kana, 31), kana.substr(0, 30));
  EXPECT_EQ(plat::CutCp932("abc", 31), "abc");
}

TEST(Fonts, SelectsFillTheLogicalFontAndKeepTheFace) {
  TextEngine t(false);
  const plat::LogFont& lf = *t.engine.fonts.logFont;
  struct Select {
    int32_t preset, height, escapement, bold;
    uint8_t underline;
    const char* face;
    int32_t weight;
  } selects[] = {
      {orvel::MinchoPreset, 20, 90, 1, 0, "標準明朝", 700},
      {2, 30, 0, 0, 1, "標準明朝", 400},  // preset 2 keeps the face of the select before
      {orvel::GothicPreset, 30, 0, 2, 0, "標準ゴシック", 0},
  };
  for (const Select& c : selects) {
    SCOPED_TRACE(c.preset);
    SelectPresetFont(t.engine, c.preset, c.height, c.escapement, c.bold, 0, c.underline);
    EXPECT_EQ(lf.face(), Sjis(c.face));
    EXPECT_EQ(lf.height, c.height);
    EXPECT_EQ(lf.escapement, c.escapement * 10);  // tenths of a degree
    EXPECT_EQ(lf.weight, c.weight);
    EXPECT_EQ(lf.underline, c.underline);
    EXPECT_EQ(lf.charSet, 128);
    ReleaseFont(t.engine);
  }

  // A face in the list keeps its character set; one not in it, or too long for the
  // face field, becomes the gothic face.
  const orvel::FontRecord* western = nullptr;
  for (int i = 0; i < t.engine.fonts.fontCount; ++i)
    if (t.engine.fonts.fontList[static_cast<size_t>(i)].charSet == 0)
      western = &t.engine.fonts.fontList[static_cast<size_t>(i)];
  if (western) {
    SelectNamedFont(t.engine, western->faceName.data(), 16, 0, 0, 0, 0);
    EXPECT_EQ(lf.face(), std::string(western->faceName.data()));
    EXPECT_EQ(lf.charSet, 0);
    ReleaseFont(t.engine);
  }
  for (const std::string& face : {std::string("No Such Face"), std::string(40, 'A')}) {
    SelectNamedFont(t.engine, face, 16, 0, 0, 0, 0);
    EXPECT_EQ(lf.face(), Sjis("標準ゴシック"));
    EXPECT_EQ(lf.charSet, 128);
    ReleaseFont(t.engine);
  }
}

class TextOnScreen : public ::testing::TestWithParam<bool> {
 protected:
  TextOnScreen() : t(GetParam()) {}
  // The text drawn into the rectangle with the gothic preset at the height.
  Ink draw(const std::string& utf8, plat::Rect r, int32_t alignment, int32_t height = 24) {
    t.engine.draw.backBuffer->fill(nullptr, 0);
    SelectPresetFont(t.engine, orvel::GothicPreset, height, 0, 0, 0, 0);
    SetTextColors(t.engine, kInk, 0, 1);
    DrawTextInRect(t.engine, r.left, r.top, r.right, r.bottom, Sjis(utf8), alignment);
    ReleaseFont(t.engine);
    return TextEngine::InkOf(*t.engine.draw.backBuffer, kInk);
  }
  TextEngine t;
};

TEST_P(TextOnScreen, InkStaysInsideTheBoxAndFollowsTheAlignment) {
  const plat::Rect box{100, 50, 400, 90};
  const std::string text = "日本語 text & more text that does not fit in two lines of the box";
  const Ink left = draw(text, box, 0);
  ASSERT_GT(left.count, 50);
  EXPECT_GE(left.left, box.left);
  EXPECT_GE(left.top, box.top);
  EXPECT_LT(left.right, box.right);
  EXPECT_LT(left.bottom, box.bottom);

  const Ink shortLeft = draw("ABC", box, 0), centre = draw("ABC", box, 1),
            right = draw("ABC", box, 2);
  EXPECT_LT(shortLeft.left, box.left + 5);
  EXPECT_GT(centre.left, shortLeft.left + 100);
  EXPECT_GT(right.left, centre.left + 100);
  EXPECT_GT(right.right, box.right - 5);
  EXPECT_LT(right.right, box.right);
  EXPECT_EQ(draw("ABC", box, 3).count, 0);

  // A line break puts the second line one line lower.
  const Ink one = draw("AB", {0, 0, 640, 480}, 0), two = draw("AB\r\nAB", {0, 0, 640, 480}, 0);
  EXPECT_NEAR(two.bottom - one.bottom, 24, 1);
  EXPECT_EQ(two.right, one.right);
  const Ink lf = draw("AB\nAB", {0, 0, 640, 480}, 0);
  EXPECT_EQ(lf.bottom, two.bottom);
}

TEST_P(TextOnScreen, OpaqueTextFillsItsCellsWithTheBackground) {
  t.engine.draw.backBuffer->fill(nullptr, 0);
  SelectPresetFont(t.engine, orvel::GothicPreset, 20, 0, 0, 0, 0);
  SetTextColors(t.engine, kInk, 0x0000FF, 0);
  orvel::elDraw::TextOut(t.engine, 10, 10, "AB");
  ReleaseFont(t.engine);
  const Ink back = TextEngine::InkOf(*t.engine.draw.backBuffer, 0x0000FF);
  EXPECT_EQ(back.top, 10);
  EXPECT_EQ(back.bottom, 29);
  EXPECT_EQ(back.left, 10);
  EXPECT_EQ(back.right, 29);  // two cells of half the height
}

INSTANTIATE_TEST_SUITE_P(Depths, TextOnScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bits32" : "Bits16"; });

TEST(TextLayout, WrapsAtSpacesBetweenWideCharactersAndAtTheEdge) {
  TextEngine t(false);
  SelectPresetFont(t.engine, orvel::GothicPreset, 20, 0, 0, 0, 0);
  // Half-width characters are 10 pixels wide, full-width ones 20.
  struct Case {
    const char* text;
    int64_t width;
    int64_t lines;
  } cases[] = {
      {"", 100, 0},
      {"AAAA", 100, 1},
      {"AAAA BBBB", 100, 1},
      {"AAAA BBBB", 60, 2},
      {"AAAAAAAAAAAA", 50, 3},           // a long word breaks at the edge
      {"あいうえおかきくけこ", 100, 2},  // between wide characters
      {"AB\r\nCD\nEF\r\n", 100, 3},
      {"\r\n\r\n", 100, 2},
      {"A", 0, 1},
      {"ABC", 0, 3},  // at least one character a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(orvel::elDraw::MeasureTextHeight(t.engine, 0, c.width, Sjis(c.text)), c.lines * 20);
  }
  // Dropping characters from the front until the rest fits.
  const std::string text = Sjis("あいうえおかきくけこ");
  EXPECT_EQ(orvel::elDraw::DropTextToFit(t.engine, 0, 100, text, 40), 0u);
  EXPECT_EQ(orvel::elDraw::DropTextToFit(t.engine, 0, 100, text, 20), 10u);
  EXPECT_EQ(orvel::elDraw::DropTextToFit(t.engine, 0, 100, text, 0), text.size());
  ReleaseFont(t.engine);
}

TEST(TextLayout, HeightsAreCellHeightsAboveZeroAndEmHeightsBelow) {
  TextEngine t(false);
  for (int32_t h : {12, 16, 24, 40}) {
    SelectPresetFont(t.engine, orvel::GothicPreset, h, 0, 0, 0, 0);
    EXPECT_EQ(orvel::elDraw::MeasureTextHeight(t.engine, 0, 640, "A"), h);
    ReleaseFont(t.engine);
    SelectPresetFont(t.engine, orvel::GothicPreset, -h, 0, 0, 0, 0);
    EXPECT_GE(orvel::elDraw::MeasureTextHeight(t.engine, 0, 640, "A"), h);
    ReleaseFont(t.engine);
  }
}

TEST(TextCache, DrawingTheSameTextAgainOpensAndRendersNothing) {
  TextEngine t(true);
  auto frame = [&] {
    for (int i = 0; i < 2; ++i) {
      SelectPresetFont(t.engine, orvel::GothicPreset, 16, 0, 0, 0, 0);
      SetTextColors(t.engine, kInk, 0, 1);
      DrawTextInRect(t.engine, 0, 0, 320, 240, Sjis("同じ文字を二度 the same text"), 0);
      ReleaseFont(t.engine);
    }
  };
  frame();
  const plat::TextRenderer::Counts before = t.engine.fonts.renderer->counts();
  EXPECT_GT(before.glyphsRendered, 0);
  frame();
  const plat::TextRenderer::Counts after = t.engine.fonts.renderer->counts();
  EXPECT_EQ(after.facesOpened, before.facesOpened);
  EXPECT_EQ(after.fontsMade, before.fontsMade);
  EXPECT_EQ(after.glyphsRendered, before.glyphsRendered);
}

}  // namespace
