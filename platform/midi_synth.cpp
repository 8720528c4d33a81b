/*
 * Plays a MIDI file through FluidSynth. load checks the bytes with ReadMidiTimeline, keeps a copy
 * and builds a player on the one synth that lives as long as the object; start, halt and seekTick
 * steer that player. Time moves only as render draws samples, because the player is timed by the
 * synth's output. running_ is true only between a successful start and the next halt.
 */
#include "platform/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>

#include "platform/midi_file.h"
#include "platform/sound_device.h"

namespace plat {
namespace {

// A larger General MIDI font when the machine has one, else the small one.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

void QuietLibrary() {
  // A null function silences a level, so the library prints nothing, not even about a missing
  // font.
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
    fluid_set_log_function(level, nullptr, nullptr);
}

}  // namespace

struct MidiSynth::Impl {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  std::vector<uint8_t> file;
  uint32_t endTick = 0;
  std::vector<float> left, right;

  Impl() {
    QuietLibrary();
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", SoundDevice::kOutputRate);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    // The library's own locking is off, so callers must serialise every call themselves.
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    synth = new_fluid_synth(settings);
    // The first font that loads ends the search. With none the synth stays usable and renders
    // silence.
    for (const char* font : kSoundFonts) {
      std::error_code error;
      if (synth && std::filesystem::exists(font, error) &&
          fluid_synth_sfload(synth, font, 1) != FLUID_FAILED)
        break;
    }
  }
  // The player refers to the synth and the synth to the settings, so they go in the reverse order
  // of their making.
  ~Impl() {
    dropPlayer();
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
  void dropPlayer() {
    if (player) delete_fluid_player(player);
    player = nullptr;
  }
  // A player at the file's first tick.
  bool freshPlayer() {
    dropPlayer();
    if (!synth || file.empty()) return false;
    player = new_fluid_player(synth);
    if (player && fluid_player_add_mem(player, file.data(), file.size()) == FLUID_OK) return true;
    dropPlayer();
    return false;
  }
};

MidiSynth::MidiSynth() : impl_(std::make_unique<Impl>()) {}
MidiSynth::~MidiSynth() = default;

bool MidiSynth::load(std::span<const uint8_t> file) {
  unload();
  const auto timeline = ReadMidiTimeline(file);
  if (!timeline) return false;
  impl_->file.assign(file.begin(), file.end());
  impl_->endTick = timeline->endTick;
  // Without a synth a well-formed file still counts as loaded; it just makes no sound.
  return impl_->freshPlayer() || !impl_->synth;
}

void MidiSynth::unload() {
  // Halting comes first, while the player still exists to be stopped.
  halt();
  impl_->dropPlayer();
  impl_->file.clear();
}

void MidiSynth::start() {
  if (running_) return;
  // Makes a player from the kept bytes when there is none; with no file or no synth, running_
  // stays false.
  if (!impl_->player && !impl_->freshPlayer()) return;
  if (fluid_player_play(impl_->player) == FLUID_OK) running_ = true;
}

void MidiSynth::halt() {
  if (!running_) return;
  if (impl_->player) fluid_player_stop(impl_->player);
  if (impl_->synth) fluid_synth_all_sounds_off(impl_->synth, -1);
  running_ = false;
}

void MidiSynth::seekTick(uint32_t tick) {
  const bool wasRunning = running_;
  halt();
  if (tick == 0) {
    // The start is reached with a new player instead of a seek, which also serves when the old one
    // has played to its end.
    impl_->freshPlayer();
  } else if (impl_->player) {
    fluid_player_seek(impl_->player, static_cast<int>(tick));
  }
  if (wasRunning) start();
}

bool MidiSynth::finished() {
  if (!impl_->player) return true;
  // The player may go on counting past the last event; its tick says when that is.
  return fluid_player_get_status(impl_->player) == FLUID_PLAYER_DONE ||
         static_cast<uint32_t>(std::max(fluid_player_get_current_tick(impl_->player), 0)) >
             impl_->endTick;
}

void MidiSynth::render(float* out, size_t frames, float gain) {
  if (!impl_->synth) return;
  // Cleared on each call, so frames the synth fails to write add silence to the mix.
  impl_->left.assign(frames, 0.0f);
  impl_->right.assign(frames, 0.0f);
  fluid_synth_write_float(impl_->synth, static_cast<int>(frames), impl_->left.data(), 0, 1,
                          impl_->right.data(), 0, 1);
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] += impl_->left[i] * gain;
    out[2 * i + 1] += impl_->right[i] * gain;
  }
}

}  // namespace plat
