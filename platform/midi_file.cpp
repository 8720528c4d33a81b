/*
 * Turns the bytes of a Standard MIDI File into a timeline of tempo changes and a last tick, and
 * converts between ticks and seconds along it. ReadMidiTimeline checks the header, walks the
 * chunks and hands each track to ReadTrack, which adds to one shared timeline. The tempo list is
 * sorted once after the last track, and both conversions depend on that order.
 */
#include "platform/midi_file.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

constexpr uint32_t kDefaultTempo = 500000;

uint32_t Be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

class TrackReader {
 public:
  TrackReader(const uint8_t* p, size_t size) : p_(p), size_(size) {}
  bool done() const { return at_ >= size_; }
  bool byte(uint8_t& b) {
    if (at_ >= size_) return false;
    b = p_[at_++];
    return true;
  }
  // A variable-length number: seven bits a byte, the high bit set while more follow. 0x81 0x48
  // gives 1 << 7 | 72 = 200. A fourth byte that still announces another fails.
  bool quantity(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!byte(b)) return false;
      v = v << 7 | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool skip(uint32_t n) {
    // Compared with what is left instead of adding n to at_ first, so no length from the file can
    // wrap the sum.
    if (n > size_ - at_) return false;
    at_ += n;
    return true;
  }
  const uint8_t* here() const { return p_ + at_; }

 private:
  const uint8_t* p_;
  size_t size_;
  size_t at_ = 0;
};

// The events of one track: its tempo changes and its last tick; false when malformed.
bool ReadTrack(TrackReader r, MidiTimeline& t) {
  uint64_t tick = 0;
  uint8_t running = 0;
  while (!r.done()) {
    uint32_t delta;
    uint8_t status;
    if (!r.quantity(delta) || !r.byte(status)) return false;
    tick += delta;
    if (tick > UINT32_MAX) return false;
    if (status == 0xFF) {
      uint8_t type;
      uint32_t length;
      if (!r.byte(type) || !r.quantity(length)) return false;
      const uint8_t* data = r.here();
      if (!r.skip(length)) return false;
      if (type == 0x51 && length == 3)
        t.tempos.push_back({static_cast<uint32_t>(tick),
                            uint32_t{data[0]} << 16 | uint32_t{data[1]} << 8 | data[2]});
      if (type == 0x2F) break;
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t length;
      if (!r.quantity(length) || !r.skip(length)) return false;
    } else if (status >= 0xF0) {
      return false;
    } else {
      uint32_t dataBytes = 0;
      if (status & 0x80) {
        running = status;
      } else {
        if (!running) return false;
        dataBytes = 1;  // the status byte was the first data byte
      }
      const uint8_t kind = running >> 4;
      const uint32_t length = (kind == 0xC || kind == 0xD) ? 1 : 2;
      // Under running status the first data byte has been read already, so one fewer is left; for
      // the one-byte kinds that leaves none.
      if (!r.skip(length - dataBytes)) return false;
    }
  }
  // Tracks run side by side from tick 0, so the file is as long as its longest track.
  t.endTick = std::max(t.endTick, static_cast<uint32_t>(tick));
  return true;
}

}  // namespace

double MidiTimeline::secondsAt(uint32_t tick) const {
  if (ticksPerQuarter == 0) return ticksPerSecond > 0 ? tick / ticksPerSecond : 0;
  double seconds = 0;
  uint32_t from = 0, tempo = kDefaultTempo;
  for (const Tempo& c : tempos) {
    if (c.tick >= tick) break;
    // At 480 ticks a quarter, with a change to 250000 at tick 480, tick 960 lies at 0.5 + 0.25 =
    // 0.75 seconds.
    seconds += double(c.tick - from) * tempo / (1e6 * ticksPerQuarter);
    from = c.tick;
    tempo = c.microsecondsPerQuarter;
  }
  return seconds + double(tick - from) * tempo / (1e6 * ticksPerQuarter);
}

uint32_t MidiTimeline::tickAt(double seconds) const {
  if (seconds <= 0) return 0;
  if (ticksPerQuarter == 0)
    return static_cast<uint32_t>(std::min(seconds * ticksPerSecond, double(endTick)));
  double at = 0;
  uint32_t from = 0, tempo = kDefaultTempo;
  for (const Tempo& c : tempos) {
    const double next = at + double(c.tick - from) * tempo / (1e6 * ticksPerQuarter);
    if (next >= seconds) break;
    at = next;
    from = c.tick;
    tempo = c.microsecondsPerQuarter;
  }
  // A file may set a tempo of 0; dividing by at least 1 keeps the quotient finite, and the cap at
  // endTick bounds the result.
  const double ticks = from + (seconds - at) * 1e6 * ticksPerQuarter / std::max(tempo, 1u);
  return static_cast<uint32_t>(std::min(ticks, double(endTick)));
}

std::optional<MidiTimeline> ReadMidiTimeline(std::span<const uint8_t> b) {
  if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0) return std::nullopt;
  const uint32_t headerSize = Be32(b.data() + 4);
  if (headerSize < 6 || headerSize > b.size() - 8) return std::nullopt;
  const uint16_t division = static_cast<uint16_t>(b[12] << 8 | b[13]);
  MidiTimeline t;
  if (division & 0x8000) {
    // The high byte holds the frame rate negated: 0xE728 means 25 frames of 40 ticks, 1000 ticks a
    // second.
    const int fps = -static_cast<int8_t>(division >> 8);
    const int perFrame = division & 0xFF;
    if (fps <= 0 || perFrame == 0) return std::nullopt;
    t.ticksPerSecond = (fps == 29 ? 29.97 : fps) * perFrame;
  } else {
    if (division == 0) return std::nullopt;
    t.ticksPerQuarter = division;
  }
  size_t at = 8 + size_t{headerSize};
  int tracks = 0;
  // Each chunk size is checked before at moves, so at stays within the bytes and this unsigned
  // subtraction cannot wrap.
  while (b.size() - at >= 8) {
    const uint32_t size = Be32(b.data() + at + 4);
    if (size > b.size() - at - 8) return std::nullopt;
    if (std::memcmp(b.data() + at, "MTrk", 4) == 0) {
      if (!ReadTrack(TrackReader(b.data() + at + 8, size), t)) return std::nullopt;
      ++tracks;
    }
    at += 8 + size_t{size};
  }
  if (tracks == 0) return std::nullopt;
  // Tempo changes arrive track by track. The stable sort keeps file order at equal ticks, so the
  // last of them holds.
  std::stable_sort(
      t.tempos.begin(), t.tempos.end(),
      [](const MidiTimeline::Tempo& a, const MidiTimeline::Tempo& c) { return a.tick < c.tick; });
  return t;
}

}  // namespace plat
