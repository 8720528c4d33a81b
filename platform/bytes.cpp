#include "platform/bytes.h"

#include <cstdio>
#include <new>

namespace plat {

std::optional<Bytes> ReadFileBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  Bytes data;
  uint8_t chunk[65536];
  size_t n;
  bool failed = false;
  try {
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
      data.insert(data.end(), chunk, chunk + n);
  } catch (const std::bad_alloc&) {
    failed = true;  // a file larger than the memory to be had cannot be read
  }
  failed = std::ferror(f) != 0 || failed;
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

}  // namespace plat
