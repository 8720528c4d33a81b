// PNG files into device-independent bitmaps, through libpng.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "draw/surfaces.h"
#include "platform/bytes.h"
#include "platform/file_names.h"

namespace orvel::elDraw {
namespace {

constexpr uint8_t kImageMarker = 0x51;

struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t at;
};

// Everything the read needs that must outlive a long jump out of libpng.
struct PngJob {
  PngSource source{};
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_infop endInfo = nullptr;
  std::optional<plat::Bitmap> bitmap;
  std::vector<png_bytep> rows;
  uint64_t maxBytes = UINT64_MAX;
};

// libpng's reads, served from the file's bytes; reading past the end is an error.
void PngReadData(png_structp png, png_bytep out, png_size_t length) {
  PngSource* s = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > s->size - s->at) png_error(png, "read past the end of the file");
  std::memcpy(out, s->data + s->at, length);
  s->at += length;
}

void PngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// The row transform of 2-bit images: each row of 2-bit pixels becomes a row of 4-bit
// pixels in place, from the end; output byte o holds input pixels 2o and 2o + 1, taken
// from the upper (o even) or lower (o odd) half of input byte o / 2.
void PngExpand2Bit(png_structp, png_row_infop row, png_bytep data) {
  if (row->bit_depth != 2) return;
  const size_t outBytes = (static_cast<size_t>(row->width) + 1) / 2;
  for (size_t o = outBytes; o-- > 0;) {
    const unsigned pair = (data[o / 2] >> ((o % 2) ? 0 : 4)) & 0x0F;
    data[o] = static_cast<png_byte>((pair >> 2) << 4 | (pair & 3));
  }
  row->bit_depth = 4;
  row->pixel_depth = 4;
  row->rowbytes = outBytes;
}

// The read itself; false after a libpng error or a refused image. No object with a
// destructor lives in this frame across libpng calls.
bool ReadPng(PngJob& job) {
  if (setjmp(png_jmpbuf(job.png))) return false;
  png_structp png = job.png;
  png_infop info = job.info;
  png_set_read_fn(png, &job.source, PngReadData);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  if (width < 1 || height < 1 || width > plat::kMaxBitmapSide || height > plat::kMaxBitmapSide)
    return false;

  // Bits per pixel of the bitmap: RGB 24, RGBA and grey with alpha 32, the others their
  // depth with 2 made 4 and 16 made 8, with a colour table.
  int bits;
  if (colorType == PNG_COLOR_TYPE_RGB_ALPHA || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    bits = 32;
  else if (colorType == PNG_COLOR_TYPE_RGB)
    bits = 24;
  else
    bits = depth == 2 ? 4 : depth == 16 ? 8 : depth;

  if (depth == 2) {
    png_set_read_user_transform_fn(png, PngExpand2Bit);
    png_set_user_transform_info(png, nullptr, 4, 1);
  }
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (colorType != PNG_COLOR_TYPE_GRAY && colorType != PNG_COLOR_TYPE_PALETTE) png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  job.bitmap =
      plat::Bitmap::Make(static_cast<int>(width), static_cast<int>(height), bits, job.maxBytes);
  if (!job.bitmap || png_get_rowbytes(png, info) > job.bitmap->stride) return false;
  plat::Bitmap& b = *job.bitmap;

  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) == 0) count = 0;
    for (size_t i = 0; i < static_cast<size_t>(count) && i < b.palette.size(); ++i)
      b.palette[i] = uint32_t{palette[i].red} | uint32_t{palette[i].green} << 8 |
                     uint32_t{palette[i].blue} << 16;
  } else if (bits <= 8) {
    png_color ramp[256];
    const int rampDepth = depth == 16 ? 8 : depth;
    png_build_grayscale_palette(rampDepth, ramp);
    for (size_t i = 0; i < (size_t{1} << rampDepth) && i < b.palette.size(); ++i)
      b.palette[i] =
          uint32_t{ramp[i].red} | uint32_t{ramp[i].green} << 8 | uint32_t{ramp[i].blue} << 16;
  }

  // The first PNG row becomes the last bitmap row.
  job.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) job.rows[y] = b.rowFromTop(static_cast<int>(y));
  png_read_image(png, job.rows.data());
  png_read_end(png, job.endInfo);
  return true;
}

}  // namespace

std::optional<plat::Bitmap> LoadPngBitmap(std::string_view cp932Name, uint64_t maxBytes) {
  std::optional<plat::Bytes> file = plat::ReadFileBytes(plat::ResolveDataPath(cp932Name));
  if (!file || file->empty()) return std::nullopt;
  PngJob job;
  job.maxBytes = maxBytes;
  job.source = {file->data(), file->size(), (*file)[0] == kImageMarker ? size_t{1} : size_t{0}};
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!job.png) return std::nullopt;
  job.info = png_create_info_struct(job.png);
  job.endInfo = png_create_info_struct(job.png);
  bool ok = false;
  try {
    ok = job.info && job.endInfo && ReadPng(job);
  } catch (const std::bad_alloc&) {
    ok = false;  // the row list could not be had
  }
  png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr,
                          job.endInfo ? &job.endInfo : nullptr);
  if (!ok) return std::nullopt;
  return std::move(job.bitmap);
}

}  // namespace orvel::elDraw
