#include "draw/fonts.h"

#include "engine/engine.h"

namespace orvel::elDraw {

// Text rendering is not part of this build yet: the font list stays empty.
void InitFonts(Engine&) {}

}  // namespace orvel::elDraw
