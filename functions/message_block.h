// The run of 61 script variables that holds a message window's state, by offset. The
// font and colour fields have the offsets of the typewriter's run.
#pragma once
#include <cstdint>

#include "functions/typewriter_commands.h"

namespace orvel {

enum MsgBlockField : int32_t {
  MsgStatus = TextStatus,  // TypingStatus, 4 choosing
  MsgPosition = TextPosition,
  MsgTextNumber = TextNumber,
  MsgPageStart = PageStart,
  MsgPerStep = 4,  // characters a typing step handles
  MsgLineGap = 5,  // pixels between lines beyond size + 2
  MsgFont = FontNumber,
  MsgSize = TextSize,
  MsgBold = TextBold,
  MsgItalic = TextItalic,
  MsgUnderline = TextUnderline,
  MsgRed = TextRed,
  MsgGreen = TextGreen,
  MsgBlue = TextBlue,
  MsgLargeSize = 14,
  MsgSmallSize = 15,
  MsgWait = 16,  // frames before the next typing step
  MsgStyle = 17,
  MsgScrollStep = 18,
  MsgSizeMode = 19,  // 1 large, 2 small, else normal
  MsgPenX = 20,
  MsgPenY = 21,
  MsgBackground = 22,
  MsgStyleRed = 23,
  MsgStyleGreen = 24,
  MsgStyleBlue = 25,
  MsgChoice = 26,
  MsgChoiceX = 27,
  MsgChoiceY = 28,
  MsgOverflow = 29,  // 1 page, 2 continuous scroll, else scroll when full
  MsgAnchors = 30,   // choice k: x at +30 + 2k, y at +31 + 2k; y -1 = no choice k
  MsgTargets = 50,   // choice k's target text at +50 + k; -1 = none
  MsgSpeed = 60,     // frames to wait after each typing step
};

constexpr int32_t kChoiceCount = 10;

enum ChoiceInputBits : int32_t {
  ChoiceVerticalKeys = 1,
  ChoiceHorizontalKeys = 2,
  ChoiceMouse = 4
};

}  // namespace orvel
