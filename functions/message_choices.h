// The choices of a message window: the selection made with the mouse, the keys or
// joystick 1 while the window chooses, and the commands that set and read the fields of
// a window's run of variables.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

struct Engine;
struct Event;
class VariableBlock;

// The first defined choice becomes the selection (choice mode begins).
void SelectFirstChoice(VariableBlock& block);
// One call of the window in choice mode: the selection follows the mouse and the keys as
// inputBits allow, and the text variable gets the selected choice's target.
void RunChoiceMode(Engine& engine, Event& caller, VariableBlock& block, int32_t textVariable,
                   int32_t inputBits);

LineStep MsgSetTyping(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
LineStep MsgSetLayout(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
LineStep MsgSetFlow(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
LineStep MsgSetStyleColor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4);
LineStep MsgGetCursor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
LineStep MsgGetChoice(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4);
LineStep MsgGetChoicePos(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);

}  // namespace orvel
