// Pack files: 15-bit images one after the other, each under an upper-case name, made into
// surface objects in the 16-bit screen format.
#include <optional>

#include "draw/present.h"
#include "draw/surfaces.h"
#include "engine/engine.h"
#include "engine/system_services.h"
#include "platform/bytes.h"
#include "platform/file_names.h"

namespace orvel {
namespace {

constexpr size_t kPackNameLimit = 127;
constexpr int kBlitAttempts = 10;

struct PackEntry {
  int width, height;
  size_t pixels;  // offset of the first pixel
};

bool IsLeadByte(uint8_t c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// ASCII letters upper-cased; the second byte of a double-byte character is left alone.
std::string UpperCase(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(out[i]);
    if (IsLeadByte(c))
      ++i;
    else if (c >= 'a' && c <= 'z')
      out[i] = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The entry stored under exactly that name; nullopt at the end of the file, after a
// short header, a name without its 0 byte within 128 bytes, or a pixel block that the
// file does not hold.
std::optional<PackEntry> FindEntry(const plat::Bytes& pack, const std::string& name) {
  size_t at = 0;
  while (plat::HasBytes(pack, at, 4)) {
    PackEntry e{plat::LoadLe16(pack.data() + at), plat::LoadLe16(pack.data() + at + 2), 0};
    at += 4;
    size_t end = at;
    while (end < pack.size() && end - at <= kPackNameLimit && pack[end] != 0) ++end;
    if (end >= pack.size() || pack[end] != 0 || end - at > kPackNameLimit) return std::nullopt;
    const std::string_view stored(reinterpret_cast<const char*>(pack.data() + at), end - at);
    e.pixels = end + 1;
    const size_t bytes = size_t{2} * static_cast<size_t>(e.width) * static_cast<size_t>(e.height);
    if (!plat::HasBytes(pack, e.pixels, bytes)) return std::nullopt;
    if (stored == name) return e;
    at = e.pixels + bytes;
  }
  return std::nullopt;
}

int Fail(Engine& engine, const char* text) {
  return ShowWarning(engine, "elDraw::SwapPack", Sjis(text));
}

}  // namespace

namespace elDraw {

int SwapPack(Engine& engine, std::string_view name, int index, int kind) {
  DrawState& d = engine.draw;
  std::optional<plat::Bytes> pack;
  if (!d.packFileName.empty()) pack = plat::ReadFileBytes(plat::ResolveDataPath(d.packFileName));
  if (!pack) return Fail(engine, "パックファイル名が指定されていません");
  const std::string upper = UpperCase(name);
  const std::optional<PackEntry> entry = FindEntry(*pack, upper);
  if (!entry) return Fail(engine, "BMPファイルを読み込めません");

  if (SurfaceRecord* old = SurfaceAt(d, index); old && index >= kFirstObjectSurface) {
    old->surface.reset();
    old->objectName.clear();
  }
  const int made = CreateObject(engine, entry->width, entry->height, kind);
  if (made == 0) return 0;
  const int temp = CreateObject(engine, entry->width, entry->height, PlainSurface);
  if (temp == 0) {
    ReleaseObject(engine, made);
    return 0;
  }
  plat::Surface* tempSurface = SurfaceOf(d, temp);
  uint8_t* bits;
  int pitch;
  if (!tempSurface || tempSurface->lock(&bits, &pitch) != plat::SurfaceResult::Ok) {
    ReleaseObject(engine, temp);
    ReleaseObject(engine, made);
    return 0;
  }
  // 15-bit pixels: each 5-bit channel at the top of its screen channel, written as 16-bit
  // pixels.
  const uint8_t* src = pack->data() + entry->pixels;
  for (int y = 0; y < entry->height; ++y) {
    plat::Pixel16* row = reinterpret_cast<plat::Pixel16*>(bits + static_cast<size_t>(y) * pitch);
    for (int x = 0; x < entry->width; ++x, src += 2) {
      const uint32_t p = plat::LoadLe16(src);
      row[x] =
          static_cast<uint16_t>(((p >> 10) & 31) << d.packRedShift |
                                ((p >> 5) & 31) << d.packGreenShift | (p & 31) << d.packBlueShift);
    }
  }
  tempSurface->unlock();

  bool copied = false;
  for (int attempt = 0; attempt < kBlitAttempts && !copied; ++attempt) {
    SurfaceRecord* r = SurfaceAt(d, made);
    if (!r || !r->surface) break;
    const plat::SurfaceResult result =
        r->surface->blt(plat::Rect{0, 0, r->surfaceWidth, r->surfaceHeight}, *tempSurface,
                        plat::Rect{0, 0, entry->width, entry->height});
    copied = result == plat::SurfaceResult::Ok;
    if (result == plat::SurfaceResult::Lost) RestoreAll(engine);
  }
  ReleaseObject(engine, temp);
  if (!copied) {
    ReleaseObject(engine, made);
    return Fail(engine, "サーフェース間で展開できません");
  }
  SurfaceRecord* r = SurfaceAt(d, made);
  if (!r) return 0;
  ApplyLoadColorKey(engine, made);
  r->objectName = upper;
  r->surfaceWidth = static_cast<uint16_t>(entry->width);
  r->surfaceHeight = static_cast<uint16_t>(entry->height);
  r->fromPack = 1;
  r->reloadKind = PlainSurface;
  return made;
}

}  // namespace elDraw
}  // namespace orvel
