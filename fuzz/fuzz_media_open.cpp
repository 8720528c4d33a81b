// Media files: the decoder their bytes choose (WAV, Ogg Vorbis, MP3, MIDI), read, sought
// and read again.
#include <vector>

#include "fuzz/support.h"
#include "platform/media_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto pcm = plat::OpenMediaDecoder({data, size});
  if (!pcm) return 0;
  if (pcm->channels() < 1 || pcm->channels() > 2) __builtin_trap();
  std::vector<int16_t> frames(4096 * 2);
  size_t total = 0;
  for (int i = 0; i < 8; ++i) {
    const size_t got = pcm->read(frames.data(), 4096);
    if (got > 4096) __builtin_trap();
    total += got;
    if (got == 0) break;
  }
  pcm->seek(pcm->frames() / 2);
  pcm->read(frames.data(), 4096);
  (void)total;
  return 0;
}
