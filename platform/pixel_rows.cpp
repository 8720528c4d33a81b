/*
 * Converts rows of surface pixels to 8-bit channels. RowToXrgb takes a vector path for 5-6-5, a
 * plain mask for X8R8G8B8 and ColorFromPixel for the rest; RowToRgb runs it over short pieces and
 * splits the words into bytes.
 */
#include "platform/pixel_rows.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

// Swaps the outer channels, as the colour keeps red in its low byte: 0x000000FF becomes
// 0x00FF0000.
uint32_t XrgbOfColor(uint32_t colour) {
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// 5-6-5 eight pixels at a time: each field widened in 16-bit lanes, green and blue paired
// below red.
void Rgb565ToXrgb(const uint8_t* row, int width, uint32_t* out) {
  int x = 0;
  const __m128i six = _mm_set1_epi16(63), five = _mm_set1_epi16(31);
  for (; x + 8 <= width; x += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * x));
    __m128i r = _mm_srli_epi16(p, 11);
    __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), six);
    __m128i b = _mm_and_si128(p, five);
    // The top bits refill the low ones, so 31 becomes 248 | 7 = 255 and 0 stays 0.
    r = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
    g = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
    b = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
    const __m128i gb = _mm_or_si128(_mm_slli_epi16(g, 8), b);
    // Interleaving puts gb in the low half and r in the high half of each word, giving 0x00RRGGBB;
    // the low four pixels go out first, then the high four.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(gb, r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(gb, r));
  }
  // The last width % 8 pixels, with the same result one at a time.
  for (; x < width; ++x) {
    uint16_t p;
    std::memcpy(&p, row + 2 * x, 2);
    out[x] = XrgbOfColor(ColorFromPixel(PixelFormat::Rgb565, p));
  }
}

}  // namespace

void RowToXrgb(PixelFormat format, const uint8_t* row, int width, uint32_t* out) {
  switch (format) {
    case PixelFormat::Rgb565:
      return Rgb565ToXrgb(row, width, out);
    case PixelFormat::Xrgb8888:
      for (int x = 0; x < width; ++x) {
        uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        out[x] = p & 0x00FFFFFF;
      }
      return;
    default:
      break;
  }
  const int bpp = BytesPerPixel(format);
  for (int x = 0; x < width; ++x) {
    // Zeroed first, as formats under four bytes fill only the low part.
    uint32_t p = 0;
    std::memcpy(&p, row + x * bpp, static_cast<size_t>(bpp));
    out[x] = XrgbOfColor(ColorFromPixel(format, p));
  }
}

void RowToRgb(PixelFormat format, const uint8_t* row, int width, uint8_t* out) {
  constexpr int kChunk = 256;
  uint32_t words[kChunk];
  const int bpp = BytesPerPixel(format);
  for (int x = 0; x < width; x += kChunk) {
    // A width of 600 runs as 256, 256 and 88, so the buffer's size does not depend on the row.
    const int n = std::min(kChunk, width - x);
    RowToXrgb(format, row + x * bpp, n, words);
    for (int i = 0; i < n; ++i, out += 3) {
      out[0] = static_cast<uint8_t>(words[i] >> 16);
      out[1] = static_cast<uint8_t>(words[i] >> 8);
      out[2] = static_cast<uint8_t>(words[i]);
    }
  }
}

}  // namespace plat
