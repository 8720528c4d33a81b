// The BMP reader: core and info headers (V3, V4, V5), 1/4/8/16/24/32 bits, uncompressed,
// bit fields, RLE4 and RLE8, bottom-up and top-down rows. Every size, offset and count in
// the file is checked against the bytes held.
#include <algorithm>

#include "platform/bitmap.h"

namespace plat {
namespace {

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The defaults serve the 12-byte header, which has no compression, colour count or mask fields:
// its pictures stay kRgb, and colorsUsed 0 means a full palette.
struct Header {
  int64_t width = 0, height = 0;  // height < 0: rows top-down
  unsigned bits = 0;
  uint32_t compression = kRgb;
  uint64_t colorsUsed = 0;
  size_t paletteOffset = 0;
  size_t paletteEntrySize = 4;
  uint32_t masks[4] = {};  // red, green, blue, alpha
  bool hasMasks = false;
};

// The size in the first four bytes picks the layout, and h is filled only as far as that layout
// goes; on false it may be left partly filled.
bool ReadHeader(const Bytes& d, size_t at, Header& h) {
  if (!HasBytes(d, at, 4)) return false;
  const uint32_t size = LoadLe32(d.data() + at);
  if (size == 12) {
    if (!HasBytes(d, at, 12)) return false;
    const uint8_t* p = d.data() + at;
    h.width = LoadLe16(p + 4);
    h.height = LoadLe16(p + 6);
    if (LoadLe16(p + 8) != 1) return false;
    h.bits = LoadLe16(p + 10);
    h.paletteOffset = at + 12;
    h.paletteEntrySize = 3;
    return true;
  }
  if (size != 40 && size != 52 && size != 56 && size != 108 && size != 124) return false;
  if (!HasBytes(d, at, size)) return false;
  const uint8_t* p = d.data() + at;
  h.width = LoadLeI32(p + 4);
  h.height = LoadLeI32(p + 8);
  if (LoadLe16(p + 12) != 1) return false;
  h.bits = LoadLe16(p + 14);
  h.compression = LoadLe32(p + 16);
  h.colorsUsed = LoadLe32(p + 32);
  h.paletteOffset = at + size;
  if (h.compression == kBitFields) {
    // Longer headers hold the masks at this same offset inside themselves; after a 40-byte header
    // they follow it and push the palette back. With at = 14 the masks start at 54 and the palette
    // at 66.
    size_t maskAt = at + 40;
    if (size == 40) {
      if (!HasBytes(d, maskAt, 12)) return false;
      h.paletteOffset += 12;
    }
    for (int i = 0; i < 3; ++i) h.masks[i] = LoadLe32(d.data() + maskAt + 4 * i);
    if (size >= 56) h.masks[3] = LoadLe32(p + 52);
    h.hasMasks = true;
  }
  return true;
}

// Run-length pictures need a positive height because DecodeRle counts y upward from the bottom row
// and has no top-down form.
bool ValidCombination(const Header& h) {
  switch (h.compression) {
    case kRgb:
      return h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 ||
             h.bits == 32;
    case kRle8:
      return h.bits == 8 && h.height > 0;
    case kRle4:
      return h.bits == 4 && h.height > 0;
    case kBitFields:
      return h.bits == 16 || h.bits == 32;
    default:
      return false;
  }
}

// Run-length bits: pixel indices written into the bottom-up rows; commands that would
// need bytes past the end refuse the file, pixels outside the picture are dropped.
bool DecodeRle(const Bytes& d, size_t at, Bitmap& b, bool four) {
  // 64 bits wide because moves and runs may carry both far outside the picture; put drops those
  // pixels but still advances x, so later commands stay in step.
  int64_t x = 0, y = 0;
  auto put = [&](unsigned index) {
    if (x >= 0 && x < b.width && y >= 0 && y < b.height) {
      uint8_t* row = b.bits.data() + static_cast<size_t>(y) * b.stride;
      if (four) {
        // The left pixel of a pair is the high nibble, and the other nibble is kept: x = 3 with
        // index 5 changes only the low half of row[1].
        uint8_t& byte = row[x / 2];
        byte = (x % 2) ? static_cast<uint8_t>((byte & 0xF0) | index)
                       : static_cast<uint8_t>((byte & 0x0F) | index << 4);
      } else {
        row[x] = static_cast<uint8_t>(index);
      }
    }
    ++x;
  };
  while (HasBytes(d, at, 2)) {
    const unsigned count = d[at], value = d[at + 1];
    at += 2;
    if (count > 0) {
      // A 4-bit run alternates the two nibbles of value, high first: count 5 with value 0x3A gives
      // 3, A, 3, A, 3.
      for (unsigned i = 0; i < count; ++i)
        put(four ? ((i % 2) ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return true;
    } else if (value == 2) {  // move
      if (!HasBytes(d, at, 2)) return false;
      x += d[at];
      y += d[at + 1];
      at += 2;
    } else {  // absolute run of value pixels, padded to a 16-bit boundary
      // Five 4-bit pixels take 3 bytes, padded to 4; five 8-bit ones take 5, padded to 6.
      size_t bytes = four ? (value + 1) / 2 : value;
      bytes += bytes % 2;
      if (!HasBytes(d, at, bytes)) return false;
      for (unsigned i = 0; i < value; ++i)
        put(four ? ((i % 2) ? d[at + i / 2] & 0x0F : d[at + i / 2] >> 4) : d[at + i]);
      at += bytes;
    }
    if (y >= b.height) return true;
  }
  // Data that ends between commands: what was decoded stands.
  return at == d.size();
}

}  // namespace

std::optional<Bitmap> DecodeDib(const Bytes& d, size_t infoOffset, size_t bitsOffset,
                                uint64_t maxBytes) {
  Header h;
  if (!ReadHeader(d, infoOffset, h) || !ValidCombination(h)) return std::nullopt;
  // Negating in 64 bits keeps a height of -2147483648 representable; the limits below must hold
  // before the casts to int.
  const int64_t rows = h.height < 0 ? -h.height : h.height;
  if (h.width < 1 || rows < 1 || h.width > kMaxBitmapSide || rows > kMaxBitmapSide)
    return std::nullopt;
  std::optional<Bitmap> made = Bitmap::Make(static_cast<int>(h.width), static_cast<int>(rows),
                                            static_cast<int>(h.bits), maxBytes);
  if (!made) return std::nullopt;
  Bitmap& b = *made;

  if (h.bits <= 8) {
    const uint64_t tableSize = uint64_t{1} << h.bits;
    // colorsUsed is cut to what the depth can index: at 8 bits, 1000 reads 256 entries, 0 also
    // reads 256, and 16 reads 16.
    const uint64_t count = h.colorsUsed == 0 ? tableSize : std::min(h.colorsUsed, tableSize);
    if (!HasBytes(d, h.paletteOffset, count * h.paletteEntrySize)) return std::nullopt;
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = d.data() + h.paletteOffset + i * h.paletteEntrySize;
      // Entries are stored blue, green, red, and red goes to the low byte: the bytes 10 20 30 in
      // hex become 0x00102030.
      b.palette[i] = uint32_t{e[2]} | uint32_t{e[1]} << 8 | uint32_t{e[0]} << 16;
    }
  }
  if (h.hasMasks) {
    b.redMask = h.masks[0];
    b.greenMask = h.masks[1];
    b.blueMask = h.masks[2];
    b.alphaMask = h.bits == 32 ? h.masks[3] : 0;
  }

  if (bitsOffset > d.size()) return std::nullopt;
  if (h.compression == kRle8 || h.compression == kRle4) {
    if (!DecodeRle(d, bitsOffset, b, h.compression == kRle4)) return std::nullopt;
    return made;
  }
  if (!HasBytes(d, bitsOffset, b.bits.size())) return std::nullopt;
  const uint8_t* src = d.data() + bitsOffset;
  // The bitmap keeps its rows bottom-up like the file, so a positive height is one copy; top-down
  // rows are placed one by one through rowFromTop.
  if (h.height > 0) {
    std::copy(src, src + b.bits.size(), b.bits.begin());
  } else {
    for (int y = 0; y < b.height; ++y)
      std::copy(src + static_cast<size_t>(y) * b.stride,
                src + static_cast<size_t>(y + 1) * b.stride, b.rowFromTop(y));
  }
  return made;
}

std::optional<Bitmap> DecodeBmpFile(const Bytes& file, uint64_t maxBytes) {
  if (!HasBytes(file, 0, 14) || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  // The info header directly follows the 14-byte file header, and the pixel offset at byte 10
  // counts from the start of the file.
  return DecodeDib(file, 14, LoadLe32(file.data() + 10), maxBytes);
}

}  // namespace plat
