// RIFF WAVE files.
#include "fuzz/support.h"
#include "platform/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto wave = plat::ReadWaveFile({data, size})) {
    // What it found lies within the bytes.
    if (wave->samples.size() > size || wave->extra.size() > size) __builtin_trap();
  }
  return 0;
}
