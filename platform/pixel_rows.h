// Rows of surface pixels as colours of 8 bits a channel, for what leaves the platform
// (the window's texture, picture files): every channel widened by repeating its bits
// downwards, as ColorFromPixel does.
#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace plat {

// width pixels of a row of the format as X8R8G8B8 words, the top byte 0.
void RowToXrgb(PixelFormat format, const uint8_t* row, int width, uint32_t* out);
// The same as red, green and blue bytes.
void RowToRgb(PixelFormat format, const uint8_t* row, int width, uint8_t* out);

}  // namespace plat
