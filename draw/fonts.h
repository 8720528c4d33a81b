// The font list of the text windows.
#pragma once

namespace orvel {

struct Engine;

namespace elDraw {
// Clears the font list and fills it with the installed faces.
void InitFonts(Engine& engine);
}  // namespace elDraw

}  // namespace orvel
