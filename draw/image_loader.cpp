// Loading images by name into surface records: BMP files from the program's directory
// (plain or behind the marker byte), the program's bitmap resources, PNG files from the
// current directory.
#include <optional>

#include "draw/surfaces.h"
#include "engine/engine.h"
#include "engine/system_services.h"
#include "platform/bytes.h"
#include "platform/resources.h"

namespace orvel {
namespace {

constexpr uint8_t kImageMarker = 0x51;
constexpr uint32_t kFailCode = 0x80004005;  // no surface or no bitmap to copy
const uint32_t kNoSurface = plat::ResultCode(plat::SurfaceResult::Refused);

// A BMP file as it stands, or the picture behind the marker byte: the pixel-data offset
// in file bytes 11 to 14, the info header from byte 15, the bits from 1 + that offset.
// Pictures whose bits would take more than maxBytes are refused before they are decoded.
std::optional<plat::Bitmap> ReadBmpFile(const std::string& path, uint64_t maxBytes) {
  std::optional<plat::Bytes> file = plat::ReadFileBytes(path);
  if (!file) return std::nullopt;
  if (std::optional<plat::Bitmap> b = plat::DecodeBmpFile(*file, maxBytes)) return b;
  if (file->empty() || (*file)[0] != kImageMarker || !plat::HasBytes(*file, 11, 4))
    return std::nullopt;
  return plat::DecodeDib(*file, 15, size_t{1} + plat::LoadLe32(file->data() + 11), maxBytes);
}

std::optional<plat::Bitmap> ReadBitmapResource(std::string_view name, uint64_t maxBytes) {
  const plat::Resource* r = plat::FindResource(name, plat::ResourceType::Bitmap);
  if (!r) return std::nullopt;
  return plat::DecodeBmpFile(plat::Bytes(r->data, r->data + r->size), maxBytes);
}

// Makes the record's surface for the bitmap and copies the picture in; 0 or the code of
// the failure.
uint32_t MakeImageSurface(Engine& engine, int index, const plat::Bitmap& bitmap, int kind) {
  DrawState& d = engine.draw;
  if (!SurfaceAt(d, index)) return kNoSurface;
  d.surfaceImageWidths[static_cast<size_t>(index)] = bitmap.width;
  d.surfaceImageHeights[static_cast<size_t>(index)] = bitmap.height;
  if (!CreateRecordSurface(engine, index, bitmap.width, bitmap.height, kind)) return kNoSurface;
  return elDraw::CopyBitmapToSurface(SurfaceOf(d, index), &bitmap, 0, 0, 0, 0);
}

// The load steps shared by LoadObject and SwapObject, into a record that already holds
// the name: the BMP path, then a resource, then a PNG file. A failure empties the record
// and shows the message.
bool LoadIntoRecord(Engine& engine, int index, std::string_view name, int kind, int* hasAlpha,
                    const char* place) {
  const uint64_t budget = engine.budget.pictureBytes;
  // First a BMP file in the program's directory; once its surface exists, the copy's result
  // does not count.
  if (std::optional<plat::Bitmap> bmp = ReadBmpFile(BasePath(engine, name), budget)) {
    if (MakeImageSurface(engine, index, *bmp, kind) != kNoSurface) {
      ApplyLoadColorKey(engine, index);
      return true;
    }
  }
  // Then a bitmap resource of the program, else a PNG file in the current directory.
  std::optional<plat::Bitmap> bitmap = ReadBitmapResource(name, budget);
  if (!bitmap) bitmap = elDraw::LoadPngBitmap(name, budget);
  uint32_t code = 0;
  if (bitmap) {
    if (bitmap->bitsPerPixel == 32 && hasAlpha) *hasAlpha = 1;
    code = MakeImageSurface(engine, index, *bitmap, kind);
    if (code == 0) {
      ApplyLoadColorKey(engine, index);
      return true;
    }
  }
  ClearSurfaceRecord(engine, index);
  return ShowWarning(engine, place, CannotLoadMessage(name, code));
}

}  // namespace

namespace elDraw {

uint32_t CopyBitmapToSurface(plat::Surface* surface, const plat::Bitmap* bitmap, int x, int y,
                             int width, int height) {
  if (!surface || !bitmap) return kFailCode;
  surface->restore();
  const plat::SurfaceResult dc = surface->getDC();
  if (dc != plat::SurfaceResult::Ok) return plat::ResultCode(dc);
  plat::StretchBitmap(*surface, *bitmap, x, y, width, height);
  surface->releaseDC();
  return 0;
}

int LoadObject(Engine& engine, std::string_view name, int kind, int* hasAlpha) {
  if (hasAlpha) *hasAlpha = 0;
  if (name.size() > kObjectNameLimit)
    return ShowWarning(engine, "elDraw::LoadObject",
                       Sjis("ファイル名またはリソース名が長すぎます。:") + std::string(name));
  const int index = FindFreeSurfaceRecord(engine);
  SurfaceRecord* r = SurfaceAt(engine.draw, index);  // none when the table is full
  if (!r) return ShowWarning(engine, "elDraw::LoadObject", Sjis("オブジェクト数が多過ぎます"));
  r->objectName = std::string(name);
  r->fromPack = 0;
  r->reloadKind = PlainSurface;
  return LoadIntoRecord(engine, index, name, kind, hasAlpha, "elDraw::LoadObject") ? index : 0;
}

int SwapObject(Engine& engine, std::string_view name, int index, int kind) {
  if (name.size() > kObjectNameLimit)
    return ShowWarning(engine, "elDraw::SwapObject",
                       Sjis("ファイル名またはリソース名が長すぎます"));
  SurfaceRecord* r = SurfaceAt(engine.draw, index);
  if (!r || index < kFirstObjectSurface) return 0;
  r->surface.reset();
  r->objectName = std::string(name);
  r->fromPack = 0;
  r->reloadKind = PlainSurface;
  return LoadIntoRecord(engine, index, name, kind, nullptr, "elDraw::SwapObject") ? 1 : 0;
}

}  // namespace elDraw
}  // namespace orvel
