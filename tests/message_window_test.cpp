// The message window: typing steps, waits and the end; pages, overflow and scrolling;
// the tags that set colours, fonts, variables and waits and that jump; inline images;
// choices moved by keys and the mouse; script-written positions; the block commands;
// and, coarsely, where the ink of the text lands.
#include "functions/message_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/message_block.h"
#include "functions/message_choices.h"
#include "tests/support/text_engine.h"
#include "vars/variables.h"

namespace {

namespace fld = orvel::fld;
using support::Ink;
using support::TextEngine;
using V = std::vector<int>;

constexpr int32_t kCaller = 1;
constexpr int32_t kBlock = 500;    // g0: the run of 61 variables, outside the event
constexpr int32_t kTextVar = 300;  // l0: the text variable
constexpr int32_t kBoxLeft = 8, kBoxTop = 8, kBoxRight = 312, kBoxBottom = 100;
constexpr uint32_t kInk = 0x3080F0;

class MessageWindow : public ::testing::TestWithParam<bool> {
 protected:
  MessageWindow() : t(GetParam()) {
    t.images(2, 320, 240);
    orvel::Event& e = t.event(kCaller);
    e.set(fld::state, orvel::EventActive);
    e.set(fld::dBMPID, 0);
    e.set(fld::cHitX1, kBoxLeft);
    e.set(fld::cHitY1, kBoxTop);
    e.set(fld::cHitX2, kBoxRight);
    e.set(fld::cHitY2, kBoxBottom);
    e.set(fld::frameWidth, 320);
    e.set(fld::frameHeight, 240);
    e.set(fld::dDrawY2, 240);
    set(orvel::MsgRed, 0xF0);
    set(orvel::MsgGreen, 0x80);
    set(orvel::MsgBlue, 0x30);
  }
  float get(int32_t field) {
    return orvel::ReadVariable(t.engine, t.event(kCaller), kBlock + field);
  }
  void set(int32_t field, float v) {
    orvel::WriteVariable(t.engine, t.event(kCaller), kBlock + field, v);
  }
  // A window on text 0 (or the text variable, with a2) with the choice input bits.
  void call(int32_t a2 = 0, int32_t bits = 0) {
    orvel::MsgWindow(t.engine, kCaller, 0, a2, kBlock, bits);
  }
  Ink imageInk(uint32_t colour = kInk) { return TextEngine::InkOf(t.imageSurface(0), colour); }

  TextEngine t;
};

TEST_P(MessageWindow, StepsWaitForTheSpeedAndEndAtTheTerminator) {
  t.texts({"abc"});
  set(orvel::MsgSpeed, 2);
  V status, position, penX;
  for (int i = 0; i < 10; ++i) {
    call();
    status.push_back(static_cast<int>(get(orvel::MsgStatus)));
    position.push_back(static_cast<int>(get(orvel::MsgPosition)));
    penX.push_back(static_cast<int>(get(orvel::MsgPenX)));
  }
  EXPECT_EQ(status, (V{0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
  EXPECT_EQ(position, (V{1, 1, 1, 2, 2, 2, 3, 3, 3, 3}));
  // A single-byte character takes half the size: 12 pixels at 24.
  EXPECT_EQ(penX, (V{20, 20, 20, 32, 32, 32, 44, 44, 44, 44}));
}

TEST_P(MessageWindow, TheInkStaysInTheBoxAndLinesGoDown) {
  // 25 letters fill a line of the box; then the rest, and a line after the CR.
  t.texts({"ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n日本語の文字"});
  set(orvel::MsgPerStep, 200);
  for (int i = 0; i < 4; ++i) call();
  EXPECT_EQ(get(orvel::MsgStatus), 3);
  const Ink ink = imageInk();
  ASSERT_GT(ink.count, 100);
  EXPECT_GE(ink.left, kBoxLeft);
  EXPECT_GE(ink.top, kBoxTop);
  EXPECT_LT(ink.right, kBoxRight);
  EXPECT_LT(ink.bottom, kBoxBottom);
  EXPECT_GT(ink.bottom, kBoxTop + 2 * 26);  // the third line
  EXPECT_EQ(TextEngine::InkOf(t.surface(t.engine.draw.scratchSurface), kInk).count, ink.count);
}

TEST_P(MessageWindow, APageEndWaitsAndTheNextPageStartsAtTheTopLeft) {
  t.texts({"ab%pcd"});
  set(orvel::MsgPerStep, 10);
  call();
  EXPECT_EQ(get(orvel::MsgStatus), 1);
  EXPECT_EQ(get(orvel::MsgPageStart), 4);
  EXPECT_EQ(get(orvel::MsgPosition), 4);
  call();  // waits for the script
  EXPECT_EQ(get(orvel::MsgPosition), 4);
  const int before = imageInk().count;
  set(orvel::MsgStatus, 0);
  call();
  EXPECT_EQ(get(orvel::MsgStatus), 3);
  EXPECT_EQ(get(orvel::MsgPenX), kBoxLeft + 24);
  EXPECT_EQ(get(orvel::MsgPenY), kBoxTop);
  EXPECT_LT(imageInk().count, before + before / 2);  // the first page was cleared
}

TEST_P(MessageWindow, AFullBoxEndsThePageOrScrollsAStepACall) {
  // Lines are 26 pixels apart; with the bottom at 70 the third line does not fit.
  t.event(kCaller).set(fld::cHitY2, 70);
  t.texts({"aa\r\nbb\r\ncc"});
  set(orvel::MsgPerStep, 100);
  set(orvel::MsgOverflow, 1);
  for (int i = 0; i < 3; ++i) call();
  EXPECT_EQ(get(orvel::MsgStatus), 1);
  EXPECT_EQ(get(orvel::MsgPageStart), 8);

  set(orvel::MsgStatus, -1);
  set(orvel::MsgOverflow, 0);
  set(orvel::MsgScrollStep, 10);
  V penY;
  for (int i = 0; i < 5; ++i) {
    call();
    penY.push_back(static_cast<int>(get(orvel::MsgPenY)));
  }
  EXPECT_EQ(penY, (V{34, 60, 50, 40, 40}));
  EXPECT_EQ(get(orvel::MsgStatus), 3);

  // No room below the box and a step of 0: the window still moves a pixel a call.
  t.event(kCaller).set(fld::dDrawY2, 70);
  set(orvel::MsgStatus, -1);
  set(orvel::MsgScrollStep, 0);
  V low;
  for (int i = 0; i < 4; ++i) {
    call();
    low.push_back(static_cast<int>(get(orvel::MsgPenY)));
  }
  EXPECT_EQ(low, (V{34, 60, 59, 58}));
}

TEST_P(MessageWindow, TagsSetColoursFontsWaitsAndVariables) {
  struct Case {
    const char* text;
    int32_t variable;  // read after the step: 0 none
    float expected;
  } cases[] = {
      {"%b3", fld::b(3).offset, 1},
      {"%b3=7", fld::b(3).offset, 7},
      {"%b70=1", 0, 0},
      {"%cr%cd", -orvel::MsgRed, 223},
      {"%cr%cd", -orvel::MsgGreen, 16},
      {"%t5a", -orvel::MsgWait, 5},
      {"%T7a", -orvel::MsgWait, 7},
      {"%T7a", -orvel::MsgSpeed, 7},
      {"%fB%fl", -orvel::MsgBold, 1},
      {"%fB%fl", -orvel::MsgSizeMode, 1},
      {"%fG", -orvel::MsgFont, 1},
      {"%x", -orvel::MsgPenX, kBoxLeft + 12},
      {"%b99", 0, 0},
      {"%b12345678901234567890=1", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    orvel::Event& e = t.event(kCaller);
    e.set(fld::b(3), 0);
    t.texts({c.text});
    set(orvel::MsgStatus, -1);
    set(orvel::MsgPerStep, 100);
    set(orvel::MsgWait, 0);
    set(orvel::MsgSpeed, 0);
    for (int32_t f : {orvel::MsgBold, orvel::MsgSizeMode, orvel::MsgFont}) set(f, 0);
    const orvel::Event before = e;
    call();
    if (c.variable > 0) {
      EXPECT_EQ(e.get(orvel::I32Field{static_cast<uint16_t>(c.variable)}), c.expected);
    } else if (c.variable < 0) {
      EXPECT_EQ(get(-c.variable), c.expected);
    } else {
      EXPECT_EQ(e.bytes, before.bytes);  // nothing of the event changed
    }
  }
  // Globals: toggled, then set.
  t.texts({"%g90%g91=12%g100=1"});
  set(orvel::MsgStatus, -1);
  const orvel::VariableState vars = t.engine.vars;
  call();
  EXPECT_EQ(t.engine.vars.globalVariables[90], 1);
  EXPECT_EQ(t.engine.vars.globalVariables[91], 12);
  for (int k = orvel::MsgSpeed + 1; k < 90; ++k)
    EXPECT_EQ(t.engine.vars.globalVariables[static_cast<size_t>(k)],
              vars.globalVariables[static_cast<size_t>(k)]);
}

TEST_P(MessageWindow, JumpsWriteTheTextVariableAndRestart) {
  t.texts({"ab%ib2:5:cd", "", "", "", "%ig95:3:4", "five"});
  orvel::Event& e = t.event(kCaller);
  set(orvel::MsgPerStep, 100);
  call(kTextVar);  // b2 is 0 and that target is empty: no jump
  EXPECT_EQ(get(orvel::MsgStatus), 3);
  EXPECT_EQ(e.get(fld::l(0)), 0);

  e.set(fld::b(2), 1);
  set(orvel::MsgStatus, -1);
  call(kTextVar);
  EXPECT_EQ(e.get(fld::l(0)), 5);
  EXPECT_EQ(get(orvel::MsgPosition), 0);
  call(kTextVar);  // text 5 starts
  EXPECT_EQ(get(orvel::MsgTextNumber), 5);
  EXPECT_EQ(get(orvel::MsgStatus), 3);

  e.set(fld::l(0), 4);  // g95 is 0: the second target
  set(orvel::MsgStatus, -1);
  call(kTextVar);
  EXPECT_EQ(e.get(fld::l(0)), 4);
  t.engine.vars.globalVariables[95] = 1;
  set(orvel::MsgStatus, -1);
  call(kTextVar);
  EXPECT_EQ(e.get(fld::l(0)), 3);

  // Without a text variable a jump starts the same text again.
  t.texts({"ab%j5cd"});
  set(orvel::MsgStatus, -1);
  call();
  EXPECT_EQ(get(orvel::MsgStatus), 0);
  EXPECT_EQ(get(orvel::MsgPosition), 0);
  EXPECT_EQ(get(orvel::MsgPageStart), 0);
}

TEST_P(MessageWindow, InlineImagesShowOnlyLiveEvents) {
  orvel::Event& other = t.event(2);
  other.set(fld::dBMPID, 1);
  other.set(fld::frameWidth, 16);
  other.set(fld::dDrawX2, 16);
  other.set(fld::dDrawY2, 16);
  t.imageSurface(1).fill(nullptr, plat::PixelFromColor(t.imageSurface(1).format(), 0x00FF00));
  t.texts({"%e2", "%e50"});
  set(orvel::MsgPerStep, 100);
  struct Case {
    int32_t text, state, penX;
    bool drawn;
  } cases[] = {
      {0, orvel::EventStopped, kBoxLeft + 16, true},
      {0, orvel::EventSuspended, kBoxLeft, false},
      {1, orvel::EventActive, kBoxLeft, false},  // no such event
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    other.set(fld::state, c.state);
    t.imageSurface(0).fill(nullptr, 0);
    set(orvel::MsgStatus, -1);
    orvel::MsgWindow(t.engine, kCaller, c.text, 0, kBlock, 0);
    EXPECT_EQ(get(orvel::MsgPenX), c.penX);
    EXPECT_EQ(imageInk(0x00FF00).count > 0, c.drawn);
  }
}

TEST_P(MessageWindow, ChoicesMoveWithTheKeysAndWrap) {
  std::vector<std::string> texts(12, "x");
  texts[0] = "%0:10はい%1:11いいえ%2さあ%?";
  t.texts(texts);
  orvel::InputState& in = t.engine.input;
  set(orvel::MsgPerStep, 100);
  call(kTextVar, orvel::ChoiceVerticalKeys);
  EXPECT_EQ(get(orvel::MsgStatus), 4);
  EXPECT_EQ(get(orvel::MsgChoice), 0);
  EXPECT_EQ(get(orvel::MsgChoiceX), kBoxLeft);
  EXPECT_EQ(get(orvel::MsgChoiceY), kBoxTop);
  const orvel::Event& e = t.event(kCaller);
  auto step = [&](int32_t bits) {
    call(kTextVar, bits);
    return std::pair{static_cast<int>(get(orvel::MsgChoice)), e.get(fld::l(0))};
  };
  EXPECT_EQ(step(1), std::pair(0, 10));
  in.keyDown = 1;
  EXPECT_EQ(step(1), std::pair(1, 11));
  EXPECT_EQ(step(1), std::pair(1, 11));  // held: no more
  in.keyDown = 0;
  EXPECT_EQ(step(1), std::pair(1, 11));
  in.keyDown = 1;
  EXPECT_EQ(step(1), std::pair(2, 0));  // no target: the current text
  in.keyDown = 0;
  step(1);
  in.keyDown = 1;
  EXPECT_EQ(step(1), std::pair(0, 10));  // wrapped
  in.keyDown = 0;
  step(1);
  in.keyUp = 1;
  EXPECT_EQ(step(1), std::pair(2, 0));  // wrapped the other way
  in.keyUp = 0;
  step(1);
  // Only the horizontal keys: Down does nothing, Right moves.
  in.keyDown = 1;
  EXPECT_EQ(step(2), std::pair(2, 0));
  in.keyDown = 0;
  in.keyRight = 1;
  EXPECT_EQ(step(2), std::pair(0, 10));
  in.keyRight = 0;
  // The mouse on the line: the nearest anchor to its left.
  t.engine.app.mouseX = 200;
  t.engine.app.mouseY = kBoxTop + 5;
  EXPECT_EQ(step(4), std::pair(2, 0));
  t.engine.app.mouseX = 40;
  EXPECT_EQ(step(4), std::pair(0, 10));
  // Joystick 1 pushed down moves it as the key does.
  in.joystickStates[1].y = 1000;
  EXPECT_EQ(step(1), std::pair(1, 11));
  in.joystickStates[1].y = 0;
  step(1);
  // A choice scrolled above the box cannot be chosen.
  set(orvel::MsgAnchors + 2 * 1 + 1, -3);
  set(orvel::MsgAnchors + 2 * 2 + 1, -3);
  in.keyDown = 1;
  EXPECT_EQ(step(1), std::pair(0, 10));
  in.keyDown = 0;

  // Confirming: the status 0 starts the chosen text.
  set(orvel::MsgStatus, 0);
  call(kTextVar);
  EXPECT_EQ(get(orvel::MsgTextNumber), 10);
}

TEST_P(MessageWindow, ScriptWrittenPositionsStayInsideTheText) {
  t.texts({"abc\r"});
  set(orvel::MsgPerStep, 100);
  call();
  // A CR before the terminator does not step over it.
  EXPECT_EQ(get(orvel::MsgPosition), 4);
  call();
  EXPECT_EQ(get(orvel::MsgStatus), 3);
  EXPECT_EQ(get(orvel::MsgPosition), 4);
  for (auto [position, pageStart] : {std::pair{500.0f, 1.0f}, {2.0f, 300.0f}, {-4.0f, -9.0f}}) {
    set(orvel::MsgStatus, 0);
    set(orvel::MsgPosition, position);
    set(orvel::MsgPageStart, pageStart);
    call();
    EXPECT_LE(get(orvel::MsgPosition), 4);
    EXPECT_GE(get(orvel::MsgPageStart), 0);
    EXPECT_LE(get(orvel::MsgPageStart), get(orvel::MsgPosition));
  }
}

TEST_P(MessageWindow, BlockCommandsSetAndGetTheirFields) {
  constexpr int32_t kOwn = 200;  // i0: a run in each event
  orvel::MsgSetTyping(t.engine, kCaller, kOwn, 3, 4, 1);
  orvel::MsgSetLayout(t.engine, kCaller, kOwn, 40, 10, 4);
  orvel::MsgSetFlow(t.engine, kCaller, kOwn, 6, 2, 9);
  orvel::MsgSetStyleColor(t.engine, kCaller, kOwn, 32, 64, 96);
  auto own = [&](orvel::Event& e, int32_t field) {
    return orvel::ReadVariable(t.engine, e, kOwn + field);
  };
  const std::pair<int32_t, int> expected[] = {
      {orvel::MsgPerStep, 3},    {orvel::MsgLineGap, 4},     {orvel::MsgBackground, 1},
      {orvel::MsgLargeSize, 40}, {orvel::MsgSmallSize, 10},  {orvel::MsgStyle, 4},
      {orvel::MsgScrollStep, 6}, {orvel::MsgOverflow, 2},    {orvel::MsgSpeed, 9},
      {orvel::MsgStyleRed, 32},  {orvel::MsgStyleGreen, 64}, {orvel::MsgStyleBlue, 96}};
  for (const auto& [field, value] : expected)
    EXPECT_EQ(own(t.event(kCaller), field), value) << field;

  // The getters read the run of the caller (event 0) or of the event named.
  orvel::Event& other = t.event(5);
  orvel::Event& e = t.event(kCaller);
  const std::pair<int32_t, float> fields[] = {
      {orvel::MsgPenX, 21}, {orvel::MsgPenY, 22}, {orvel::MsgChoice, 2}};
  for (const auto& [field, value] : fields) orvel::WriteVariable(t.engine, e, kOwn + field, value);
  orvel::WriteVariable(t.engine, other, kOwn + orvel::MsgChoice, 7);
  orvel::WriteVariable(t.engine, other, kOwn + orvel::MsgChoiceX, 70);
  orvel::WriteVariable(t.engine, other, kOwn + orvel::MsgChoiceY, 71);
  orvel::MsgGetCursor(t.engine, kCaller, 301, 302, 0, kOwn);
  orvel::MsgGetChoice(t.engine, kCaller, 303, 0, kOwn, 0);
  orvel::MsgGetChoicePos(t.engine, kCaller, 304, 305, 5, kOwn);
  orvel::MsgGetChoice(t.engine, kCaller, 306, 5, kOwn, 0);
  orvel::MsgGetChoice(t.engine, kCaller, 307, 999, kOwn, 0);  // no such event
  EXPECT_EQ((V{e.get(fld::l(1)), e.get(fld::l(2)), e.get(fld::l(3)), e.get(fld::l(4)),
               e.get(fld::l(5)), e.get(fld::l(6)), e.get(fld::l(7))}),
            (V{21, 22, 2, 70, 71, 7, 0}));
}

INSTANTIATE_TEST_SUITE_P(Depths, MessageWindow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bits32" : "Bits16"; });

TEST(MessageWindowImage, ABackgroundThatFailsToLoadWarnsOnce) {
  TextEngine t(false);
  // The window's own copy exists; the background's must be loaded, and is not there.
  t.images(2, 64, 64, false);
  t.engine.scene.imageSurfaces[2] =
      orvel::elDraw::CreateObject(t.engine, 64, 64, orvel::SystemMemorySurface);
  t.imageName(1, "gone.bmp");
  orvel::Event& e = t.boxed(kCaller, 64, 64);
  t.texts({"abc"});
  orvel::WriteVariable(t.engine, e, kBlock + orvel::MsgBackground, 1);
  for (int frame = 0; frame < 6; ++frame) orvel::MsgWindow(t.engine, kCaller, 0, 0, kBlock, 0);
  EXPECT_EQ(t.d.host.messages.size(), 1u);
  EXPECT_EQ(orvel::ReadVariable(t.engine, e, kBlock + orvel::MsgStatus), 3);
}

}  // namespace
