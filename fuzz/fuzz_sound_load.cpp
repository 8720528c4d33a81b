// A scene's sound effect: the WAV reader, else the whole decode of an Ogg Vorbis file,
// into a sound slot of the device.
#include "audio/sound.h"
#include "audio/sound_loader.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InScratchFolder here;
  fuzz::WriteFile("s.snd", fuzz::BytesOf(data, size));
  fuzz::FuzzEngine f;
  f.engine.process.programDirectory = "./";
  orvel::elSound::Init(f.engine);
  const int slot = orvel::elSound::LoadObject(f.engine, "s.snd", 2);
  if (slot >= 0) {
    orvel::elSound::Play(f.engine, slot, orvel::SoundSelectNext);
    f.host.sleepMs(50);  // the mixer plays it for a while
  }
  return 0;
}
