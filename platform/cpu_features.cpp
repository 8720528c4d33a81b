/*
 * Asks the CPU for its widest level first and keeps the answer in a local static, whose
 * initialisation is thread-safe.
 */
#include "platform/cpu_features.h"

namespace plat {
namespace {

VectorLevel Detect() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
    return VectorLevel::Avx512;
  if (__builtin_cpu_supports("avx2")) return VectorLevel::Avx2;
  return VectorLevel::Sse2;
}

}  // namespace

VectorLevel CpuVectorLevel() {
  static const VectorLevel level = Detect();
  return level;
}

}  // namespace plat
