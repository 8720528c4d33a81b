// The media control strings the engine sends for MIDI and CD audio: the "sequencer"
// device plays MIDI files through the synthesizer into the mix, the "cdaudio" device is a
// drive holding the disc it is given (none unless told). A play with "notify" posts the
// notify message once it has played to its end.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound_device.h"

namespace plat {

class MidiSynth;

// Error codes of the command strings.
enum MciError : uint32_t {
  MciOk = 0,
  MciUnrecognizedCommand = 261,
  MciInvalidDeviceName = 263,
  MciDeviceOpen = 265,
  MciMissingParameter = 273,
  MciFileNotFound = 275,
  MciDeviceNotReady = 276,
  MciOutOfRange = 282,
  MciInvalidFile = 296,
};

// The device ids the notify messages carry.
enum MciDeviceId : int64_t { MciSequencerId = 1, MciCdAudioId = 2 };

class Mci : private MixSource {
 public:
  explicit Mci(SoundDevice& device);
  ~Mci() override;
  Mci(const Mci&) = delete;
  Mci& operator=(const Mci&) = delete;

  // Carries out one command string (code page 932); its error code, and the reply of a
  // query (empty otherwise).
  uint32_t send(std::string_view command, std::string& reply);

  // A disc of tracks lasting the given seconds; an empty list takes the disc out.
  void insertDisc(std::vector<int32_t> trackSeconds);

 private:
  void mixInto(float* out, size_t frames) override;
  uint32_t sendLocked(const std::vector<std::string>& words, std::string& reply);
  uint32_t sequencer(const std::vector<std::string>& words, std::string& reply);
  uint32_t cdAudio(const std::vector<std::string>& words, std::string& reply);
  uint32_t openFile(const std::vector<std::string>& words);

  SoundDevice& device_;
  // The sequencer: one MIDI file under its alias.
  std::unique_ptr<MidiSynth> synth_;
  std::string alias_;  // empty while closed
  bool sequencerNotify_ = false;
  // The CD drive: track lengths in frames of 1/75 s.
  std::vector<int64_t> trackFrames_;
  bool cdOpen_ = false;
  bool cdPlaying_ = false;
  bool cdNotify_ = false;
  int64_t cdSamplesLeft_ = 0;
};

}  // namespace plat
