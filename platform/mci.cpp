/*
 * Splits a command string into words, checks the verb, and routes it either to a CD drive that
 * plays silence or to the one MIDI sequencer open under an alias. Both devices share their state
 * with the mixer under the sound device's mutex: send takes it for the whole command, while
 * mixInto takes no lock and relies on its caller holding it. mixInto renders the MIDI file, counts
 * down the CD's playing time and posts the notify message when either reaches its end. A file must
 * be opened before the sequencer accepts other commands.
 */
#include "platform/mci.h"

#include <algorithm>
#include <cstdio>

#include "platform/bytes.h"
#include "platform/file_names.h"
#include "platform/midi_synth.h"

namespace plat {
namespace {

constexpr int64_t kCdFramesPerSecond = 75;
// Integer division, so it is exact only for an output rate that is a multiple of 75: 44100 would
// give 588 samples.
constexpr int64_t kSamplesPerCdFrame = SoundDevice::kOutputRate / kCdFramesPerSecond;
// Positions on the disc include these 150 frames; track and disc lengths do not.
constexpr int64_t kCdLeadIn = 2 * kCdFramesPerSecond;  // the first track starts at 00:02:00

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The size test must come first: std::equal reads as many characters of the keyword as the word
// has.
bool Is(const std::string& word, std::string_view keyword) {
  return word.size() == keyword.size() &&
         std::equal(word.begin(), word.end(), keyword.begin(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

// Words separated by blanks; a word in double quotes may hold blanks.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ' || s[i] == '\t') {
      ++i;
      continue;
    }
    std::string w;
    // A quote opens a quoted word only at the word's start; inside a word it is an ordinary
    // character. Without a closing quote the word runs to the end of the string, and "" gives an
    // empty word.
    if (s[i] == '"') {
      const size_t close = s.find('"', i + 1);
      const size_t end = close == s.npos ? s.size() : close;
      w = std::string(s.substr(i + 1, end - i - 1));
      i = end == s.size() ? end : end + 1;
    } else {
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') w += s[i++];
    }
    words.push_back(std::move(w));
  }
  return words;
}

bool HasWord(const std::vector<std::string>& words, std::string_view keyword) {
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& w) { return Is(w, keyword); });
}

// The word after the keyword; empty when there is none.
std::string After(const std::vector<std::string>& words, std::string_view keyword) {
  // Stopping one short of the end makes a keyword that is the last word yield the empty string,
  // which callers treat as a missing value.
  for (size_t i = 0; i + 1 < words.size(); ++i)
    if (Is(words[i], keyword)) return words[i + 1];
  return "";
}

std::string Msf(int64_t frames) {
  char text[32];
  // Minutes do not wrap into hours. For example, 13650 frames are 13650 / 4500 = 3 minutes, 182 %
  // 60 = 2 seconds and 0 frames: "03:02:00".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d",
                static_cast<int>(frames / (60 * kCdFramesPerSecond)),
                static_cast<int>(frames / kCdFramesPerSecond % 60),
                static_cast<int>(frames % kCdFramesPerSecond));
  return text;
}

// "mm:ss:ff" (or fewer fields) as CD frames; -1 when it is no time.
int64_t ParseMsf(const std::string& text) {
  int64_t fields[3] = {0, 0, 0};
  int count = 0;
  int64_t value = 0;
  bool digits = false;
  // The added colon closes the last field through the same branch as the others. Fields fill from
  // the minutes on, so "3" means 3 minutes (13500 frames) and "00:02:00" gives 150. An empty field
  // or a fourth one is refused, and the bound on value keeps a long run of digits from
  // overflowing.
  for (char c : text + ":") {
    if (c == ':') {
      if (!digits || count == 3) return -1;
      fields[count++] = value;
      value = 0;
      digits = false;
    } else if (c >= '0' && c <= '9' && value < 1000000) {
      value = value * 10 + (c - '0');
      digits = true;
    } else {
      return -1;
    }
  }
  return (fields[0] * 60 + fields[1]) * kCdFramesPerSecond + fields[2];
}

int32_t Number(const std::string& text) {
  // Six digits always fit an int32_t. The -1 for anything else falls below the first track number,
  // so the caller's range check refuses it.
  if (text.empty() || text.size() > 6) return -1;
  int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

Mci::Mci(SoundDevice& device) : device_(device) {
  device_.addSource(this);
}

Mci::~Mci() {
  device_.removeSource(this);
}

void Mci::insertDisc(std::vector<int32_t> trackSeconds) {
  std::lock_guard<std::mutex> g(device_.mutex());
  trackFrames_.clear();
  // A track lasts at least one second, even when given zero or a negative length. Changing the
  // disc ends a play without a notify message and leaves the device open or closed as it was.
  for (int32_t s : trackSeconds)
    trackFrames_.push_back(int64_t{std::max(s, 1)} * kCdFramesPerSecond);
  cdPlaying_ = false;
}

uint32_t Mci::send(std::string_view command, std::string& reply) {
  reply.clear();
  const std::vector<std::string> words = Words(command);
  // The synthesizer loads its sound font once, before the mixer's lock is taken, so that
  // the sound goes on meanwhile.
  std::unique_ptr<MidiSynth> synth;
  // Any open that does not name cdaudio creates the synthesizer, even if the open then fails. This
  // is what lets openFile use synth_ without a null check; closing the file later only unloads it.
  if (!synth_ && words.size() > 1 && Is(words[0], "open") && !Is(words[1], "cdaudio"))
    synth = std::make_unique<MidiSynth>();
  std::lock_guard<std::mutex> g(device_.mutex());
  if (synth && !synth_) synth_ = std::move(synth);
  return sendLocked(words, reply);
}

uint32_t Mci::sendLocked(const std::vector<std::string>& words, std::string& reply) {
  if (words.size() < 2) return MciUnrecognizedCommand;
  const std::string& verb = words[0];
  if (!Is(verb, "open") && !Is(verb, "close") && !Is(verb, "play") && !Is(verb, "stop") &&
      !Is(verb, "seek") && !Is(verb, "status"))
    return MciUnrecognizedCommand;
  if (Is(words[1], "cdaudio")) return cdAudio(words, reply);
  // An open never reaches sequencer: it goes to openFile even when its name equals the current
  // alias.
  if (Is(verb, "open")) return openFile(words);
  if (!alias_.empty() && Is(words[1], alias_)) return sequencer(words, reply);
  return MciInvalidDeviceName;
}

uint32_t Mci::openFile(const std::vector<std::string>& words) {
  if (!Is(After(words, "type"), "sequencer")) return MciInvalidDeviceName;
  // Without an alias clause the file name itself becomes the alias. A trailing "alias" with
  // nothing after it gives an empty one, which is refused because an empty alias_ means closed.
  const std::string alias = HasWord(words, "alias") ? After(words, "alias") : words[1];
  if (alias.empty()) return MciMissingParameter;
  if (!alias_.empty()) return MciDeviceOpen;
  const auto bytes = ReadFileBytes(ResolveDataPath(words[1]));
  if (!bytes) return MciFileNotFound;
  if (!synth_->load(*bytes)) return MciInvalidFile;
  // Set only after the load has succeeded, so a failed open leaves the sequencer closed and
  // mixInto does not touch it.
  alias_ = alias;
  sequencerNotify_ = false;
  return MciOk;
}

uint32_t Mci::sequencer(const std::vector<std::string>& words, std::string& reply) {
  const std::string& verb = words[0];
  if (Is(verb, "close")) {
    synth_->unload();
    alias_.clear();
    sequencerNotify_ = false;
  } else if (Is(verb, "play")) {
    synth_->start();
    sequencerNotify_ = HasWord(words, "notify");
  } else if (Is(verb, "stop")) {
    synth_->halt();
    sequencerNotify_ = false;
  } else if (Is(verb, "seek")) {
    const std::string to = After(words, "to");
    // Tested before anything changes, so a refused seek leaves the playing state and the pending
    // notify alone.
    if (!Is(to, "start")) return MciMissingParameter;
    synth_->seekTick(0);
    sequencerNotify_ = false;
  } else if (Is(verb, "status")) {
    if (words.size() < 3 || !Is(words[2], "mode")) return MciMissingParameter;
    reply = synth_->running() ? "playing" : "stopped";
  } else {
    return MciDeviceOpen;  // a second open of the alias
  }
  return MciOk;
}

uint32_t Mci::cdAudio(const std::vector<std::string>& words, std::string& reply) {
  const std::string& verb = words[0];
  const bool disc = !trackFrames_.empty();
  const int64_t tracks = static_cast<int64_t>(trackFrames_.size());
  // Sums the lengths before track n. With tracks of 180 and 200 seconds (13500 and 15000 frames),
  // track 1 starts at 150, track 2 at 13650, and the disc ends at 28650.
  auto trackStart = [&](int64_t n) {  // n from 1; the end of the disc for n = tracks + 1
    int64_t at = kCdLeadIn;
    for (int64_t t = 1; t < n; ++t) at += trackFrames_[static_cast<size_t>(t - 1)];
    return at;
  };
  if (Is(verb, "open")) {
    if (cdOpen_) return MciDeviceOpen;
    cdOpen_ = true;
    return MciOk;
  }
  // Answered before the cdOpen_ test, so status works on a closed device. Media, ready and mode
  // also answer without a disc; the other items need one.
  if (Is(verb, "status")) {
    const std::string item = words.size() > 2 ? words[2] : "";
    if (Is(item, "media") && HasWord(words, "present")) {
      reply = disc ? "true" : "false";
      return MciOk;
    }
    if (Is(item, "ready")) {
      reply = disc ? "true" : "false";
      return MciOk;
    }
    if (Is(item, "mode")) {
      reply = !disc ? "not ready" : cdPlaying_ ? "playing" : "stopped";
      return MciOk;
    }
    if (!disc) return MciDeviceNotReady;
    if (Is(item, "number") && HasWord(words, "tracks")) {
      reply = std::to_string(tracks);
      return MciOk;
    }
    if (Is(item, "length") || Is(item, "position")) {
      if (!HasWord(words, "track")) {
        // Without a track, position is the start of the disc, not the point the play has reached.
        reply = Msf(Is(item, "length") ? trackStart(tracks + 1) - kCdLeadIn : kCdLeadIn);
        return MciOk;
      }
      const int32_t n = Number(After(words, "track"));
      if (n < 1 || n > tracks) return MciOutOfRange;
      reply = Msf(Is(item, "length") ? trackFrames_[static_cast<size_t>(n - 1)] : trackStart(n));
      return MciOk;
    }
    return MciMissingParameter;
  }
  if (!cdOpen_) return MciInvalidDeviceName;
  if (Is(verb, "close")) {
    cdOpen_ = cdPlaying_ = cdNotify_ = false;
  } else if (Is(verb, "stop")) {
    cdPlaying_ = cdNotify_ = false;
  } else if (Is(verb, "play")) {
    if (!disc) return MciDeviceNotReady;
    const int64_t end = trackStart(tracks + 1);
    const int64_t from = HasWord(words, "from") ? ParseMsf(After(words, "from")) : kCdLeadIn;
    const int64_t to = HasWord(words, "to") ? ParseMsf(After(words, "to")) : end;
    // ParseMsf's -1 needs no test of its own: as from it lies before the lead-in, and as to it is
    // not after from. A refused play leaves an earlier one going.
    if (from < kCdLeadIn || to > end || from >= to) return MciOutOfRange;
    cdPlaying_ = true;
    cdNotify_ = HasWord(words, "notify");
    cdSamplesLeft_ = (to - from) * kSamplesPerCdFrame;
  } else {
    return MciUnrecognizedCommand;
  }
  return MciOk;
}

void Mci::mixInto(float* out, size_t frames) {
  // A non-empty alias_ implies that synth_ exists and holds a file, so this order of tests guards
  // the pointer.
  if (!alias_.empty() && synth_->running()) {
    synth_->render(out, frames);
    if (synth_->finished()) {
      synth_->halt();
      if (sequencerNotify_)
        device_.postLocked({MsgType::MciNotify, MciNotifySuccessful, MciSequencerId});
      sequencerNotify_ = false;
    }
  }
  if (cdPlaying_) {
    // The disc is heard as silence; its play takes its time.
    cdSamplesLeft_ -= static_cast<int64_t>(frames);
    // Tested once per mixed block, so the end is noticed in the block that holds the last sample.
    // Clearing cdPlaying_ keeps the message from being posted again.
    if (cdSamplesLeft_ <= 0) {
      cdPlaying_ = false;
      if (cdNotify_) device_.postLocked({MsgType::MciNotify, MciNotifySuccessful, MciCdAudioId});
      cdNotify_ = false;
    }
  }
}

}  // namespace plat
