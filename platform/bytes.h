// Little-endian reading and writing of packed records, always checked against the
// bytes actually held.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace plat {

using Bytes = std::vector<uint8_t>;

// Reads a whole file; nullopt when it cannot be opened or read, or not held in memory.
std::optional<Bytes> ReadFileBytes(const std::string& path);

inline bool HasBytes(const Bytes& b, size_t offset, size_t size) {
  return offset <= b.size() && size <= b.size() - offset;
}

// Callers check HasBytes first; these never read past the buffer. On a little-endian
// machine each is one plain access (the compiler does not always merge the bytes).
inline uint32_t LoadLe32(const uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline uint16_t LoadLe16(const uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline int32_t LoadLeI32(const uint8_t* p) {
  return static_cast<int32_t>(LoadLe32(p));
}

inline void StoreLe32(uint8_t* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, 4);
    return;
  }
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline void StoreLe16(uint8_t* p, uint16_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, 2);
    return;
  }
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void AppendLe32(Bytes& b, uint32_t v) {
  size_t at = b.size();
  b.resize(at + 4);
  StoreLe32(b.data() + at, v);
}
inline void AppendLe16(Bytes& b, uint16_t v) {
  size_t at = b.size();
  b.resize(at + 2);
  StoreLe16(b.data() + at, v);
}

}  // namespace plat
