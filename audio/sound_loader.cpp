/*
 * Fills a free sound slot with one or more device buffers, either from a sound held whole in
 * memory or from an Ogg decoder that stays open for streaming. Both loaders pick a slot, set its
 * copy count, create and fill each buffer, and finish by storing the name. The slot counts as free
 * until that last step, so a failure before any buffer exists needs no clean-up, and a later one
 * goes through Abandon. Sound must have been enabled first, or both return -1.
 */
#include "audio/sound_loader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "audio/device_log.h"
#include "audio/ogg_stream.h"
#include "audio/sound.h"
#include "engine/engine.h"
#include "engine/system_services.h"
#include "platform/bytes.h"
#include "platform/resources.h"
#include "platform/wave_file.h"

namespace orvel::elSound {
namespace {

constexpr size_t kPiece = 4096;

plat::SoundDevice& Device(Engine& engine) {
  return engine.host.audio().device;
}

// The first free slot; -1 when every slot is used.
int32_t FreeSlot(Engine& engine) {
  for (int32_t i = 0; i < kSoundSlotCount; ++i)
    if (!engine.sound.soundSlots[static_cast<size_t>(i)].used) return i;
  return -1;
}

// The checks both loaders make first: copies and a free slot. -1 on failure.
int32_t TakeSlot(Engine& engine, const char* place, int32_t mix) {
  // Widened before abs, since the lowest 32-bit value has no positive counterpart. A mix of 0
  // passes and becomes one copy.
  if (std::abs(int64_t{mix}) > kMaxSoundCopies) {
    ShowWarning(engine, place, Sjis("ミックス数が多過ぎます"));
    return -1;
  }
  const int32_t slot = FreeSlot(engine);
  if (slot < 0) ShowWarning(engine, place, Sjis("オブジェクト数が多過ぎます"));
  return slot;
}

// The sign of mix chooses the reset behaviour and its size the number of copies: 3 gives three
// copies that are reset on round-robin plays, -3 gives three that keep their settings, and 0, 1 or
// -1 give a single copy without reset.
void SetCopies(SoundSlot& s, int32_t mix) {
  s.mixCount = std::max<int32_t>(1, static_cast<int32_t>(std::abs(int64_t{mix})));
  s.resetState = mix <= 1 ? -1 : 0;
  s.nextBuffer = 0;
}

// Creates buffer b of the slot; false when the device refuses it.
bool CreateCopy(Engine& engine, int32_t slot, int32_t b, const plat::WaveFormat& format,
                uint32_t bytes) {
  SoundSlot& s = engine.sound.soundSlots[static_cast<size_t>(slot)];
  const bool globalFocus = (engine.app.windowFlags & kWindowFlagNoStop) != 0;
  const plat::SoundBufferId id = Device(engine).createBuffer(format, bytes, globalFocus);
  if (!id) return false;
  // Stored at once, so that Abandon finds the buffer if a later copy fails.
  s.buffers[static_cast<size_t>(b)] = id;
  LogSoundCall(engine, "create", slot, b,
               std::to_string(format.samplesPerSecond) + "\t" +
                   std::to_string(format.bitsPerSample) + "\t" + std::to_string(format.channels) +
                   "\t" + std::to_string(bytes));
  return true;
}

// A failed load: the buffers made so far go, and the slot stays free.
int Abandon(Engine& engine, int32_t slot) {
  SoundSlot& s = engine.sound.soundSlots[static_cast<size_t>(slot)];
  // ReleaseObject ignores a free slot, so the slot is marked used just long enough to have its
  // buffers released. It relies on the mixCount from SetCopies to reach them; the assignment
  // afterwards also clears the round-robin and reset state.
  s.used = 1;
  ReleaseObject(engine, slot);
  s = SoundSlot{};
  return -1;
}

// The name is kept once everything else has worked; a long one fails the load.
int Finish(Engine& engine, int32_t slot, const std::string& name, const char* place) {
  SoundSlot& s = engine.sound.soundSlots[static_cast<size_t>(slot)];
  s.used = 1;
  if (name.size() > kMaxSoundNameLength) {
    ShowWarning(engine, place, Sjis("ファイル名またはリソース名が長すぎます"));
    return Abandon(engine, slot);
  }
  s.name = name;
  return slot;
}

struct LoadedSound {
  plat::WaveFormat format;
  std::vector<uint8_t> samples;
};

// An Ogg file decoded whole; nullopt when it does not open, and `failed` set when its
// samples cannot be held: past the sound budget or the memory the machine gives.
std::optional<LoadedSound> DecodeWholeOgg(Engine& engine, const std::string& path, bool& failed) {
  plat::OggDecoder decoder;
  if (!decoder.open(path)) return std::nullopt;
  // A negative total from the decoder counts as an empty sound.
  const int64_t frames = std::max<int64_t>(decoder.pcmTotal(), 0);
  // Two bytes per 16-bit sample: 44100 stereo frames take 44100 x 2 x 2 = 176400 bytes.
  const uint64_t total =
      static_cast<uint64_t>(frames) * static_cast<uint64_t>(decoder.channels()) * 2;
  LoadedSound sound;
  sound.format = plat::Pcm16Format(decoder.channels(), static_cast<uint32_t>(decoder.rate()));
  try {
    // Thrown by hand so that going over the budget and a real allocation failure share one
    // handler.
    if (total > engine.budget.soundBytes) throw std::bad_alloc();
    sound.samples.assign(static_cast<size_t>(total), 0);
  } catch (const std::bad_alloc&) {
    decoder.close();
    ShowWarning(engine, "elSound::LoadObject",
                Sjis("メモリが確保できないため、Oggファイルの読み込みに失敗しました。"));
    failed = true;
    return std::nullopt;
  }
  uint8_t piece[kPiece];
  size_t filled = 0;
  while (filled < sound.samples.size()) {
    const long got = decoder.read(piece, static_cast<int>(kPiece));
    if (got <= 0) break;
    // The decoder may hand out more than the total it announced; the surplus is cut off here
    // instead of running past the vector.
    const size_t n = std::min(static_cast<size_t>(got), sound.samples.size() - filled);
    std::memcpy(sound.samples.data() + filled, piece, n);
    filled += n;
  }
  // A decoder that stops early leaves a shorter sound, without a tail of zeros.
  sound.samples.resize(filled);
  return sound;
}

// The sound of a name: the WAV file, else the Ogg file, else a resource.
std::optional<LoadedSound> FindSound(Engine& engine, const std::string& name, bool& failed) {
  const std::string path = BasePath(engine, name);
  // The content decides, not the file extension: bytes that do not parse as a wave file are tried
  // as Ogg from the same path.
  if (auto bytes = plat::ReadFileBytes(path)) {
    if (auto wave = plat::ReadWaveFile(*bytes))
      return LoadedSound{wave->format, std::move(wave->samples)};
  }
  if (auto ogg = DecodeWholeOgg(engine, path, failed)) return ogg;
  if (failed) return std::nullopt;
  // This program carries no sound resources of either kind.
  for (plat::ResourceType type : {plat::ResourceType::Wave, plat::ResourceType::RcData}) {
    if (const plat::Resource* r = plat::FindResource(name, type)) {
      if (auto wave = plat::ReadWaveFile({r->data, r->size}))
        return LoadedSound{wave->format, std::move(wave->samples)};
    }
  }
  return std::nullopt;
}

}  // namespace

int LoadObject(Engine& engine, const std::string& cp932Name, int32_t mix) {
  constexpr const char* kPlace = "elSound::LoadObject";
  if (!engine.sound.soundEnabled) return -1;
  const int32_t slot = TakeSlot(engine, kPlace, mix);
  if (slot < 0) return -1;
  bool failed = false;
  std::optional<LoadedSound> sound = FindSound(engine, cp932Name, failed);
  // The player has already been warned, so this return stays quiet, unlike the one for a sound
  // that was not found.
  if (failed) return -1;
  if (!sound) {
    ShowWarning(engine, kPlace, Sjis("WAVEリソースが見つかりません"));
    return -1;
  }
  SoundSlot& s = engine.sound.soundSlots[static_cast<size_t>(slot)];
  SetCopies(s, mix);
  const uint32_t bytes = static_cast<uint32_t>(sound->samples.size());
  for (int32_t b = 0; b < s.mixCount; ++b) {
    // The full size is tested before CreateCopy runs, so the 32-bit `bytes` is never used for a
    // sound too large for it.
    if (sound->samples.size() > plat::SoundDevice::kMaxBufferBytes ||
        !CreateCopy(engine, slot, b, sound->format, bytes)) {
      ShowWarning(engine, kPlace, Sjis("サウンドバッファが生成できません"));
      return Abandon(engine, slot);
    }
    const plat::SoundBufferId id = s.buffers[static_cast<size_t>(b)];
    plat::FillBuffer(Device(engine), id, sound->samples.data(), sound->samples.size());
    // Read back from the device; SetFrequency counts its steps from this value and round-robin
    // resets return to it.
    s.baseFrequency = static_cast<int32_t>(Device(engine).frequency(id));
  }
  return Finish(engine, slot, cp932Name, kPlace);
}

int LoadObjectOgg(Engine& engine, const std::string& cp932Name, std::unique_ptr<OggStream>& stream,
                  int32_t mix) {
  constexpr const char* kPlace = "elSound::LoadObjectOgg";
  if (!engine.sound.soundEnabled) return -1;
  const int32_t slot = TakeSlot(engine, kPlace, mix);
  if (slot < 0) return -1;
  // Held locally until everything has worked. Each early return closes this stream by destroying
  // it and leaves the caller's pointer as it was.
  auto opened = std::make_unique<OggStream>();
  if (!opened->decoder.open(BasePath(engine, cp932Name))) return -1;
  const plat::WaveFormat format =
      plat::Pcm16Format(opened->decoder.channels(), static_cast<uint32_t>(opened->decoder.rate()));
  // One second, in two halves of whole frames.
  const uint64_t second = uint64_t{format.samplesPerSecond} * format.blockAlign;
  // Dividing and multiplying by blockAlign rounds down to whole frames. At 11025 Hz in 16-bit
  // stereo, a second is 44100 bytes and half of it 22050, which becomes 5512 x 4 = 22048. A zero
  // blockAlign would divide by zero, hence the test.
  const uint64_t half = format.blockAlign ? second / 2 / format.blockAlign * format.blockAlign : 0;
  // Capped so that doubling it on the next line still fits 32 bits.
  opened->halfBytes = static_cast<uint32_t>(std::min<uint64_t>(half, UINT32_MAX / 2));
  const uint32_t bytes = opened->halfBytes * 2;
  SoundSlot& s = engine.sound.soundSlots[static_cast<size_t>(slot)];
  SetCopies(s, mix);
  for (int32_t b = 0; b < s.mixCount; ++b) {
    if (!CreateCopy(engine, slot, b, format, bytes)) {
      ShowWarning(engine, kPlace, Sjis("サウンドバッファが生成できません"));
      return Abandon(engine, slot);
    }
    if (!FillWholeBuffer(engine, slot, b, *opened)) {
      ShowWarning(engine, kPlace, Sjis("サウンドバッファがロックできないため初期化に失敗しました"));
      return Abandon(engine, slot);
    }
    s.baseFrequency =
        static_cast<int32_t>(Device(engine).frequency(s.buffers[static_cast<size_t>(b)]));
  }
  // Finish has already emptied the slot when the name is too long.
  if (Finish(engine, slot, cp932Name, kPlace) < 0) return -1;
  stream = std::move(opened);
  return slot;
}

}  // namespace orvel::elSound
