/*
 * Reads a tile map from its eight-word header and the width times height cells behind it, checking
 * sizes before anything is copied.
 */
#include "data/map_file.h"

#include <new>

#include "engine/engine.h"
#include "engine/system_services.h"
#include "platform/file_names.h"

namespace orvel {

bool ParseMapFile(const plat::Bytes& bytes, MapRecord& map) {
  // The map is emptied first, so a refused file leaves no old cells behind.
  map = MapRecord{};
  if (!plat::HasBytes(bytes, 0, kMapHeaderSize)) return false;
  int32_t h[8];
  for (int i = 0; i < 8; ++i) h[i] = plat::LoadLeI32(bytes.data() + 4 * i);
  if (h[0] < 0 || h[1] < 0) return false;
  // The product is taken in 64 bits: 65536 by 65536 cells would wrap to 0 in 32. Bytes after the
  // last cell are ignored.
  const uint64_t cells = static_cast<uint64_t>(h[0]) * static_cast<uint64_t>(h[1]);
  if (cells > bytes.size() - kMapHeaderSize) return false;
  map.width = h[0];
  map.height = h[1];
  map.tileSize = h[2];
  map.tilesetImage = h[3];
  map.tilesPerRow = h[4];
  map.outsideValue = h[5];
  map.areaWidth = h[6];
  map.areaHeight = h[7];
  map.cells.assign(bytes.begin() + kMapHeaderSize,
                   bytes.begin() + static_cast<ptrdiff_t>(kMapHeaderSize + cells));
  return true;
}

MapRecord LoadMapFile(Engine& engine, const std::string& cp932Name) {
  MapRecord map;
  try {
    auto bytes = plat::ReadFileBytes(plat::ResolveDataPath(cp932Name));
    if (bytes && ParseMapFile(*bytes, map)) return map;
  } catch (const std::bad_alloc&) {
    map = MapRecord{};  // more cells than the memory to be had holds
  }
  // A missing file, a refused one and a lack of memory all arrive here.
  ShowFatalMessage(engine,
                   Sjis("マップファイルが開けませんでした。\nアプリケーションを終了します。"));
  return MapRecord{};
}

}  // namespace orvel
