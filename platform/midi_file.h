// The timing of a Standard MIDI File: its tempo map and its length, read with every
// size checked against the bytes held.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plat {

struct MidiTimeline {
  uint32_t ticksPerQuarter = 0;  // 0 for a file timed in SMPTE frames
  double ticksPerSecond = 0;     // of an SMPTE-timed file
  struct Tempo {
    uint32_t tick;
    uint32_t microsecondsPerQuarter;
  };
  std::vector<Tempo> tempos;  // in tick order; 120 beats a minute before the first
  uint32_t endTick = 0;       // the last event of the longest track

  double secondsAt(uint32_t tick) const;
  uint32_t tickAt(double seconds) const;
  double seconds() const { return secondsAt(endTick); }
};

// nullopt when the bytes are no well-formed Standard MIDI File.
std::optional<MidiTimeline> ReadMidiTimeline(std::span<const uint8_t> bytes);

}  // namespace plat
