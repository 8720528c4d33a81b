// The program's own 8 x 8 system font: a 128 x 48 picture of 8-bit grey levels, 16 x 6
// cells holding the characters 32 to 127, each cell bevelled, the glyphs in white.
#pragma once
#include "platform/bytes.h"

namespace plat {

// The picture as a complete BMP file, the form of the program's bitmap resources.
Bytes SystemFontBitmapFile();

}  // namespace plat
