// Device-independent bitmaps: what the image decoders produce and what is stretched onto
// surfaces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/geometry.h"

namespace plat {

class Surface;

struct Bitmap {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;           // 1, 4, 8, 16, 24 or 32
  std::vector<uint32_t> palette;  // colours 0x00BBGGRR; indices past its end are black
  // Channel masks of 16-bit and 32-bit pixels; alpha only for 32-bit ones.
  uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
  size_t stride = 0;          // bytes per row, a multiple of 4
  std::vector<uint8_t> bits;  // rows bottom-up: the last row of the picture first

  // A blank bitmap with the standard masks and a zeroed colour table of 2^bits entries
  // for table depths; nullopt when the size is not 1..16384 a side, its bits would take
  // more than maxBytes, or the memory cannot be had.
  static std::optional<Bitmap> Make(int width, int height, int bitsPerPixel,
                                    uint64_t maxBytes = UINT64_MAX);

  uint8_t* rowFromTop(int y) { return bits.data() + static_cast<size_t>(height - 1 - y) * stride; }
  const uint8_t* rowFromTop(int y) const {
    return bits.data() + static_cast<size_t>(height - 1 - y) * stride;
  }
  // Pixel (x, y), y counted from the top, as a colour 0x00BBGGRR.
  uint32_t colorAt(int x, int y) const;
  // Its alpha 0..255 (32-bit bitmaps with an alpha mask; 0 for others).
  uint32_t alphaAt(int x, int y) const;
};

// The largest side the decoders accept.
constexpr int kMaxBitmapSide = 16384;

// A BMP file ("BM", file header, info header, colour table, bits); nullopt for anything
// that is not a readable picture, or whose bits would take more than maxBytes.
std::optional<Bitmap> DecodeBmpFile(const Bytes& file, uint64_t maxBytes = UINT64_MAX);
// A bitmap whose info header starts at infoOffset and whose bits start at bitsOffset,
// without a file header in front (what the marked files hold).
std::optional<Bitmap> DecodeDib(const Bytes& data, size_t infoOffset, size_t bitsOffset,
                                uint64_t maxBytes = UINT64_MAX);

// Stretches the source rectangle of a bitmap (width or height 0: the whole bitmap) over
// the whole surface, nearest pixel (StretchSource), through the surface's device
// context, which must be out. Colours go through PixelFromColor; a 32-bit bitmap's
// alpha goes into the alpha bits of formats that have them. False when the context is
// not out or the rectangle does not lie within the bitmap.
bool StretchBitmap(Surface& surface, const Bitmap& bitmap, int x, int y, int width, int height);

}  // namespace plat
