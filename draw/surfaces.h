// The surface table: loading, creating, reloading and releasing the objects that hold
// every image, and their colour keys.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/surface.h"

namespace orvel {

struct Engine;

// What a 3-D device demands of texture sizes.
struct TextureRules {
  bool powerOfTwo = false;
  bool square = false;
  uint32_t minWidth = 1, minHeight = 1, maxWidth = 16384, maxHeight = 16384;
};

namespace elDraw {
int LoadObject(Engine& engine, std::string_view name, int kind, int* hasAlpha);
int CreateObject(Engine& engine, int width, int height, int kind);
int SwapObject(Engine& engine, std::string_view name, int index, int kind);
int SwapPack(Engine& engine, std::string_view name, int index, int kind);
void ReleaseObject(Engine& engine, int index);
void SetObjectColorKey(Engine& engine, int index, int32_t colour);
void SetObjectColorKeyFromPixel(Engine& engine, int index);
// The pixel value a surface's format gives a 0x00BBGGRR colour, found by writing it to
// the top-left pixel through the device context and reading it back through a lock (the
// pixel is restored); -1 reads the top-left pixel; 0xFFFFFFFF when the surface cannot
// be read.
uint32_t ColorToPixel(plat::Surface& surface, int32_t colour);
void SetSurfaceColorKey(plat::Surface& surface, uint32_t pixel);
// Stretches the bitmap rectangle (width or height 0: all of it) over the whole surface
// through its device context; 0, or the code of the failure.
uint32_t CopyBitmapToSurface(plat::Surface* surface, const plat::Bitmap* bitmap, int x, int y,
                             int width, int height);
// A PNG file by name relative to the current directory (one leading marker byte 0x51 is
// skipped); nullopt when it is not a readable picture or its bits would take more than
// maxBytes.
std::optional<plat::Bitmap> LoadPngBitmap(std::string_view cp932Name,
                                          uint64_t maxBytes = UINT64_MAX);
}  // namespace elDraw

// The first free record from 4; -1 when the table is full.
int FindFreeSurfaceRecord(const Engine& engine);
// The texture rules of the 3-D device; none while no device is chosen.
std::optional<TextureRules> DeviceTextureRules(const Engine& engine);
// A texture's surface size for an image of the given size.
void ApplyTextureRules(const TextureRules& rules, int& width, int& height);
// Makes the surface of record index for an image of the given size and kind, with the
// size rules of the kind, and records its size; false when it could not be created.
bool CreateRecordSurface(Engine& engine, int index, int width, int height, int kind);
// The record emptied: no surface, no name, colour key 0, size 0.
void ClearSurfaceRecord(Engine& engine, int index);
// Gives a record's surface the colour key loadColorKey and records it.
void ApplyLoadColorKey(Engine& engine, int index);
// The message of a failed image load: the name and the code in hexadecimal.
std::string CannotLoadMessage(std::string_view name, uint32_t code);

}  // namespace orvel
