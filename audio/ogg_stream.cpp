/*
 * Plays a decoded Ogg stream through a sound buffer by refilling the half that the play cursor has
 * left. The buffer is filled whole before a play, and ServiceStream must then be called more often
 * than the cursor crosses a half, or old sound is heard again. The decoder's position and halfFlag
 * carry the state from one call to the next.
 */
#include "audio/ogg_stream.h"

#include <algorithm>
#include <cstring>

#include "audio/device_log.h"
#include "audio/sound.h"
#include "engine/engine.h"

namespace orvel::elSound {
namespace {

constexpr uint32_t kPiece = 4096;

plat::SoundDevice& Device(Engine& engine) {
  return engine.host.audio().device;
}

// Locks a region of buffer b, fills it from the decoder and logs the fill.
bool FillRegion(Engine& engine, int32_t slot, int32_t b, OggStream& stream, uint32_t offset,
                uint32_t bytes, bool entire, bool loop) {
  const plat::SoundBufferId id =
      engine.sound.soundSlots[static_cast<size_t>(slot)].buffers[static_cast<size_t>(b)];
  plat::BufferLock lock;
  // A failed lock returns before anything is decoded, so the stream loses no sound.
  if (!Device(engine).lock(id, offset, bytes, entire, lock)) return false;
  DecodeOgg(&stream, lock.part1, lock.bytes1, loop, nullptr);
  // A locked region that wraps round the buffer's end comes in two parts, filled in playing order.
  if (lock.part2) DecodeOgg(&stream, lock.part2, lock.bytes2, loop, nullptr);
  Device(engine).unlock(id);
  LogSoundCall(engine, "write", slot, b,
               std::to_string(entire ? 0 : offset) + "\t" +
                   std::to_string(lock.bytes1 + lock.bytes2) + "\t" +
                   std::to_string(stream.decoder.pcmTell()));
  return true;
}

}  // namespace

uint32_t DecodeOgg(OggStream* stream, uint8_t* destination, uint32_t length, bool loop,
                   bool* ended) {
  if (!destination || !stream) {
    if (ended) *ended = true;
    return 0;
  }
  if (ended) *ended = false;
  // Cleared first, so whatever the decoder does not fill is zero and not left from an earlier
  // fill.
  std::memset(destination, 0, length);
  uint32_t filled = 0;
  bool sinceRewind = true;  // something was read since the last rewind
  while (filled < length) {
    // A read may give less than asked, hence the loop. If each is met in full, a length of 10000
    // takes reads of 4096, 4096 and 1808.
    const long got = stream->decoder.read(destination + filled,
                                          static_cast<int>(std::min(kPiece, length - filled)));
    if (got > 0) {
      filled += static_cast<uint32_t>(got);
      sinceRewind = true;
      continue;
    }
    // The end of the stream, or an error; only the end starts a looping stream again,
    // and only when it gave something since it last started.
    if (got == 0 && loop && sinceRewind && stream->decoder.timeSeek(0)) {
      sinceRewind = false;
      continue;
    }
    if (ended) *ended = true;
    break;
  }
  return filled;
}

void ServiceStream(Engine& engine, int32_t slot, OggStream* stream, bool loop, int32_t selector) {
  if (!engine.sound.soundEnabled || !stream) return;
  SoundSlot* s = UsedSlot(engine, slot);
  if (!s) return;
  plat::SoundDevice& device = Device(engine);
  if (selector >= 0) {
    // A call for one buffer only keeps that buffer playing; the refill below is for calls with a
    // negative selector.
    if (selector >= s->mixCount) return;
    if (!device.playing(s->buffers[static_cast<size_t>(selector)]))
      PlayLooped(engine, slot, selector);
    return;
  }
  if (!device.playing(s->buffers[static_cast<size_t>(s->nextBuffer)]))
    PlayLooped(engine, slot, selector);
  const int32_t b = s->nextBuffer;
  const uint32_t cursor = device.position(s->buffers[static_cast<size_t>(b)]);
  // With halfBytes at 32768, a cursor at 40000 refills the first half and sets the flag; once the
  // cursor is back at 500, the second half is refilled. The flag limits this to one fill a
  // crossing, and a failed fill leaves it unchanged so that the next call tries again.
  if (stream->halfFlag == 0 && cursor >= stream->halfBytes) {
    if (FillRegion(engine, slot, b, *stream, 0, stream->halfBytes, false, loop))
      stream->halfFlag = 1;
  } else if (stream->halfFlag == 1 && cursor < stream->halfBytes) {
    if (FillRegion(engine, slot, b, *stream, stream->halfBytes, stream->halfBytes, false, loop))
      stream->halfFlag = 0;
  }
}

void StopStream(Engine& engine, int32_t slot, OggStream* stream) {
  if (!stream) return;
  SoundSlot* s = UsedSlot(engine, slot);
  if (!s) return;
  // The rewind has to come before the fills, so that they decode from the start of the stream.
  stream->decoder.timeSeek(0);
  Stop(engine, slot, SoundSelectAll);
  for (int32_t b = 0; b < s->mixCount; ++b) FillWholeBuffer(engine, slot, b, *stream);
  stream->halfFlag = 0;
}

bool FillWholeBuffer(Engine& engine, int32_t slot, int32_t b, OggStream& stream) {
  // With entire set, the zero offset and size do not limit the lock. Looping is off, so a stream
  // shorter than the buffer is followed by zeros.
  return FillRegion(engine, slot, b, stream, 0, 0, true, false);
}

}  // namespace orvel::elSound
