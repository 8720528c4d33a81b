// The typewriter: a text of the scene typed a few characters a call into an event's box,
// page by page and with stops, its state in a run of 17 script variables; and the three
// setters of that run's appearance fields.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;

// The fields of the typewriter's run of variables, by offset. The font and colour fields
// (6 to 13) sit at the same offsets in a message window's run.
enum TextBlockField : int32_t {
  TextStatus = 0,  // 0 typing, 1 page end, 2 stop, 3 end of text; -1 asks for a restart
  TextPosition = 1,
  TextNumber = 2,
  PageStart = 3,
  TypeSpeed = 4,
  LineCount = 5,
  FontNumber = 6,
  TextSize = 7,
  TextBold = 8,
  TextItalic = 9,
  TextUnderline = 10,
  TextRed = 11,
  TextGreen = 12,
  TextBlue = 13,
  TextEscapement = 14,
  TextAlignment = 15,
  PageMark = 16,
};

enum TypingStatus : int32_t {
  StatusRestart = -1,
  StatusTyping = 0,
  StatusPageEnd = 1,
  StatusStop = 2,
  StatusTextEnd = 3,
  StatusChoosing = 4,
};

// The font height that a size of 0 stands for.
constexpr int32_t kDefaultTextSize = 24;

LineStep TextTypewriter(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4);
LineStep TextTypewriterShadow(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4);
LineStep TextSetFont(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);
LineStep TextSetColor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
LineStep TextSetLayout(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4);

}  // namespace orvel
