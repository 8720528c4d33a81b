// A General MIDI synthesizer that plays one Standard MIDI File at a time into the mix,
// with the General MIDI sound font the machine has (silent without one). Runs with the
// sound device's lock held.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace plat {

class MidiSynth {
 public:
  MidiSynth();
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  // Takes the file to play, from its first tick; false when it is no MIDI file.
  bool load(std::span<const uint8_t> file);
  void unload();
  // Plays on from the current tick, or halts with every note cut.
  void start();
  void halt();
  void seekTick(uint32_t tick);
  bool running() const { return running_; }
  // The last event has played (or nothing is loaded).
  bool finished();
  // Renders frames of 44.1 kHz stereo, times gain, added to out.
  void render(float* out, size_t frames, float gain = 1.0f);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool running_ = false;
};

}  // namespace plat
