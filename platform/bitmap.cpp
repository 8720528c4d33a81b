/*
 * Makes blank bitmaps, reads single pixels from them at each depth, and scales a rectangle of one
 * onto a surface. Make settles the stride, masks and palette that colorAt and alphaAt rely on.
 * StretchBitmap walks the pixels of the surface, not those of the bitmap, and reads one source
 * pixel for each through those two methods.
 */
#include "platform/bitmap.h"

#include <new>

#include "platform/surface.h"

namespace plat {
std::optional<Bitmap> Bitmap::Make(int width, int height, int bitsPerPixel, uint64_t maxBytes) {
  if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide)
    return std::nullopt;
  Bitmap b;
  b.width = width;
  b.height = height;
  b.bitsPerPixel = bitsPerPixel;
  // Rounds the row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 gives
  // 3 words, so 12 bytes.
  b.stride = (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32 * 4;
  if (b.stride * static_cast<uint64_t>(height) > maxBytes) return std::nullopt;
  try {
    b.bits.assign(b.stride * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  if (bitsPerPixel <= 8) b.palette.assign(size_t{1} << bitsPerPixel, 0);
  if (bitsPerPixel == 16) {
    b.redMask = 0x7C00;
    b.greenMask = 0x03E0;
    b.blueMask = 0x001F;
  } else if (bitsPerPixel == 32) {
    b.redMask = 0xFF0000;
    b.greenMask = 0x00FF00;
    b.blueMask = 0x0000FF;
    b.alphaMask = 0xFF000000;
  }
  return b;
}

uint32_t Bitmap::colorAt(int x, int y) const {
  const uint8_t* row = rowFromTop(y);
  const size_t ux = static_cast<size_t>(x);
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8: {
      const size_t bit = ux * static_cast<size_t>(bitsPerPixel);
      // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 starts at bit
      // 12: byte 1, shifted by 8 - 4 - 4 = 0, masked with 15.
      const unsigned index =
          (row[bit / 8] >> (8 - bitsPerPixel - bit % 8)) & ((1u << bitsPerPixel) - 1);
      return index < palette.size() ? palette[index] : 0;
    }
    case 16: {
      const uint32_t p = LoadLe16(row + ux * 2);
      return WidenChannel(p, redMask) | WidenChannel(p, greenMask) << 8 |
             WidenChannel(p, blueMask) << 16;
    }
    case 24: {
      const uint8_t* p = row + ux * 3;
      return uint32_t{p[2]} | uint32_t{p[1]} << 8 | uint32_t{p[0]} << 16;
    }
    default: {
      const uint32_t p = LoadLe32(row + ux * 4);
      return WidenChannel(p, redMask) | WidenChannel(p, greenMask) << 8 |
             WidenChannel(p, blueMask) << 16;
    }
  }
}

uint32_t Bitmap::alphaAt(int x, int y) const {
  if (bitsPerPixel != 32) return 0;
  return WidenChannel(LoadLe32(rowFromTop(y) + static_cast<size_t>(x) * 4), alphaMask);
}

bool StretchBitmap(Surface& surface, const Bitmap& bitmap, int x, int y, int width, int height) {
  if (!surface.dcOut()) return false;
  if (width == 0 || height == 0) {
    x = y = 0;
    width = bitmap.width;
    height = bitmap.height;
  }
  // The sums are taken in 64 bits, as x + width could overflow an int and slip past the test.
  if (x < 0 || y < 0 || width < 0 || height < 0 || int64_t{x} + width > bitmap.width ||
      int64_t{y} + height > bitmap.height)
    return false;
  const PixelFormat format = surface.format();
  const FormatMasks m = MasksOf(format);
  const bool alpha = m.alpha != 0 && bitmap.bitsPerPixel == 32;
  // __builtin_ctz is undefined for 0, hence the test for formats without alpha.
  const int alphaShift = m.alpha ? __builtin_ctz(m.alpha) : 0;
  const int alphaWidth = __builtin_popcount(m.alpha);
  const int dw = surface.width(), dh = surface.height();
  for (int dy = 0; dy < dh; ++dy) {
    const int sy = y + static_cast<int>(StretchSource(dy, height, dh));
    for (int dx = 0; dx < dw; ++dx) {
      const int sx = x + static_cast<int>(StretchSource(dx, width, dw));
      uint32_t pixel = PixelFromColor(format, bitmap.colorAt(sx, sy));
      // Keeps the highest bits of the alpha: with 4 alpha bits at shift 12, 200 >> 4 is 12, stored
      // as 0xC000.
      if (alpha) pixel |= (bitmap.alphaAt(sx, sy) >> (8 - alphaWidth)) << alphaShift;
      surface.setPixelAt(dx, dy, pixel);
    }
  }
  return true;
}

}  // namespace plat
