// The surface table: loading, creating, reloading and releasing the objects that hold
// every image, and their colour keys.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/surface.h"

namespace orvel {

struct Engine;

namespace elDraw {
int LoadObject(Engine& engine, std::string_view name, int kind, int* hasAlpha);
int CreateObject(Engine& engine, int width, int height, int kind);
int SwapObject(Engine& engine, std::string_view name, int index, int kind);
int SwapPack(Engine& engine, std::string_view name, int index, int kind);
void ReleaseObject(Engine& engine, int index);
void SetObjectColorKey(Engine& engine, int index, int32_t colour);
void SetObjectColorKeyFromPixel(Engine& engine, int index);
// The pixel value a surface's format gives a 0x00BBGGRR colour; -1 reads the
// surface's top-left pixel; 0xFFFFFFFF when the surface cannot be read.
uint32_t ColorToPixel(plat::Surface& surface, int32_t colour);
}  // namespace elDraw

// The first free record from 4; -1 when the table is full.
int FindFreeSurfaceRecord(const Engine& engine);

}  // namespace orvel
