// Tile-map files.
#include "data/map_file.h"
#include "fuzz/support.h"

// Traps if a map that parses does not hold exactly width times height cells; rejected input just
// returns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvel::MapRecord map;
  if (orvel::ParseMapFile(fuzz::BytesOf(data, size), map) &&
      map.cells.size() != static_cast<size_t>(map.width) * static_cast<size_t>(map.height))
    __builtin_trap();
  return 0;
}
