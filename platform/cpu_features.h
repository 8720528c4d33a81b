// The vector instruction sets of the CPU that the pixel loops choose their kernels by.
// The choice is made once, on first use; SSE2 is always there on this architecture.
#pragma once
#include <cstdint>

namespace plat {

enum class VectorLevel : uint8_t {
  Sse2,
  Avx2,
  Avx512,  // AVX-512 with byte and word lanes (F and BW)
};

// The widest level the CPU offers.
VectorLevel CpuVectorLevel();
// Whether the CPU offers the level (every level below its own).
inline bool CpuHas(VectorLevel level) {
  return level <= CpuVectorLevel();
}

}  // namespace plat
