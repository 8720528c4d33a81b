/*
 * Decodes Ogg Vorbis through vorbisfile, from a path or from a copy of bytes held in memory. For
 * memory, the library calls ReadMemory, SeekMemory and TellMemory with the Impl as their source,
 * and readAt is the position they share. Opening closes the previous stream first, and the open
 * flag guards every later call into the library.
 */
#include "platform/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat {

struct OggDecoder::Impl {
  OggVorbis_File file{};
  bool open = false;
  std::vector<uint8_t> bytes;  // for a stream held in memory
  size_t readAt = 0;
};

namespace {

size_t ReadMemory(void* to, size_t size, size_t count, void* source) {
  auto* impl = static_cast<OggDecoder::Impl*>(source);
  if (size == 0) return 0;
  const size_t left = impl->bytes.size() - impl->readAt;
  // Counts whole items, as fread does: with 10 bytes left and a size of 4, two items are copied.
  const size_t n = std::min(count, left / size);
  std::memcpy(to, impl->bytes.data() + impl->readAt, n * size);
  impl->readAt += n * size;
  return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* impl = static_cast<OggDecoder::Impl*>(source);
  int64_t base = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? static_cast<int64_t>(impl->readAt)
                                      : static_cast<int64_t>(impl->bytes.size());
  const int64_t to = base + offset;
  // The end itself is a valid position, since the library seeks there to learn the length.
  if (to < 0 || to > static_cast<int64_t>(impl->bytes.size())) return -1;
  impl->readAt = static_cast<size_t>(to);
  return 0;
}

long TellMemory(void* source) {
  return static_cast<long>(static_cast<OggDecoder::Impl*>(source)->readAt);
}

}  // namespace

OggDecoder::OggDecoder() : impl_(std::make_unique<Impl>()) {}
OggDecoder::~OggDecoder() {
  close();
}

bool OggDecoder::open(const std::string& path) {
  close();
  impl_->open = ov_fopen(path.c_str(), &impl_->file) == 0;
  return impl_->open;
}

bool OggDecoder::openBytes(std::span<const uint8_t> bytes) {
  // The old stream reads from bytes, so it is cleared before they are replaced.
  close();
  impl_->bytes.assign(bytes.begin(), bytes.end());
  impl_->readAt = 0;
  // No close function is given, because the vector belongs to the Impl and outlives the stream.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  impl_->open = ov_open_callbacks(impl_.get(), &impl_->file, nullptr, 0, callbacks) == 0;
  return impl_->open;
}

bool OggDecoder::isOpen() const {
  return impl_->open;
}

void OggDecoder::close() {
  // Only a stream that opened is cleared, so calling close twice or after a failed open does
  // nothing.
  if (impl_->open) ov_clear(&impl_->file);
  impl_->open = false;
}

int OggDecoder::channels() const {
  if (!impl_->open) return 0;
  const vorbis_info* info = ov_info(&impl_->file, -1);
  return info ? info->channels : 0;
}

int32_t OggDecoder::rate() const {
  if (!impl_->open) return 0;
  const vorbis_info* info = ov_info(&impl_->file, -1);
  return info ? static_cast<int32_t>(info->rate) : 0;
}

int64_t OggDecoder::pcmTotal() {
  return impl_->open ? ov_pcm_total(&impl_->file, -1) : -1;
}

long OggDecoder::read(uint8_t* out, int bytes) {
  if (!impl_->open) return -1;
  int section = 0;
  // The 0, 2 and 1 ask for little-endian, two-byte, signed samples. One call may return fewer
  // bytes than asked before the end, so callers loop until 0.
  return ov_read(&impl_->file, reinterpret_cast<char*>(out), bytes, 0, 2, 1, &section);
}

bool OggDecoder::timeSeek(double seconds) {
  return impl_->open && ov_time_seek(&impl_->file, seconds) == 0;
}

bool OggDecoder::pcmSeek(int64_t frame) {
  return impl_->open && ov_pcm_seek(&impl_->file, frame) == 0;
}

int64_t OggDecoder::pcmTell() {
  return impl_->open ? ov_pcm_tell(&impl_->file) : 0;
}

}  // namespace plat
