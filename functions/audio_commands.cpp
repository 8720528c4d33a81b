/*
 * Carries out the sound, music and CD lines of an event's list. Most handlers fetch the caller's
 * record, resolve a number from a literal or a variable, look it up in the scene's lists and pass
 * the slot or handle found there to the player that the item's kind selects. Each handler returns
 * kNextLine whatever happens, so a failed lookup or load does not stop the list. Calls through
 * engine.pxtone.entry are made only while the pxtone module is loaded.
 */
#include "functions/audio_commands.h"

#include <cstdio>
#include <string>

#include "audio/cd_audio.h"
#include "audio/mci_commands.h"
#include "audio/media_players.h"
#include "audio/music.h"
#include "audio/ogg_stream.h"
#include "audio/sound.h"
#include "engine/engine.h"
#include "engine/system_services.h"
#include "functions/arguments.h"

namespace orvel {
namespace {

// The scene's audio item of a number; null outside the list.
AudioItem* ItemAt(Engine& engine, int32_t n) {
  auto& items = engine.scene.audioItems;
  if (n < 0 || n >= static_cast<int32_t>(items.size())) return nullptr;
  return &items[static_cast<size_t>(n)];
}

// The sound slot of a sound number; -1 outside the list.
int32_t SoundSlotOf(Engine& engine, int32_t n) {
  const auto& sounds = engine.scene.sounds;
  if (n < 0 || n >= static_cast<int32_t>(sounds.size())) return -1;
  // An entry that is itself negative is skipped by the callers like a number outside the list, as
  // they test for a slot below 0.
  return sounds[static_cast<size_t>(n)];
}

// The check of the wav-play commands: a number past the list is shown, a negative one
// ignored. The slot, or -1.
int32_t PlayableSound(Engine& engine, int32_t n) {
  if (n >= static_cast<int32_t>(engine.scene.sounds.size())) {
    ShowMessage(engine, true, Sjis("sound【wav再生】関数：範囲外のサウンドIDが指定されています。"));
    return -1;
  }
  return SoundSlotOf(engine, n);
}

// An item command: the item of a1 (or of the variable a2) with the value of a3 (or of
// the variable a4); an item outside the list is ignored.
template <typename F>
LineStep OnItem(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                F f) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  // The value is resolved only once the item is found. Stop and pause pass 0 for both a3 and a4,
  // so they get a value of 0, which they ignore.
  if (AudioItem* item = ItemAt(engine, IntOrLiteral(engine, *e, a2, a1)))
    f(*e, *item, IntOrLiteral(engine, *e, a4, a3));
  return kNextLine;
}

// Must hold before any call through pxtone.entry; each use in these commands tests it first.
bool PxtoneOn(const Engine& engine) {
  return engine.pxtone.pxtoneModule != nullptr;
}

// A tune is loaded and started when none plays; a failed load is shown once per run
// for each loop mode.
void PlayTune(Engine& engine, const AudioItem& item, bool looped) {
  PxtoneState& px = engine.pxtone;
  // A tune that is still streaming is left alone, even when another item is asked for: the list
  // has to stop it before a new one can start.
  if (!PxtoneOn(engine) || px.entry.tuneIsStreaming() != 0) return;
  px.entry.tuneRelease();
  // With a null module and resource type, pxtone takes the name as a file to open instead of an
  // embedded resource.
  if (px.entry.tuneLoad(nullptr, nullptr, item.name.c_str())) {
    px.entry.tuneSetLoop(looped ? 1 : 0);
    px.entry.tuneStart(0, 0);
    return;
  }
  // Nonzero means the message is still to be shown. Looped and single play have separate flags, so
  // a failure in one mode does not silence the other.
  int32_t& once = looped ? px.pxtoneLoopErrorOnce : px.pxtoneOnceErrorOnce;
  if (!once) return;
  once = 0;
  const char* error = px.entry.getLastError();
  char text[512];
  // A null error becomes empty text, since %s needs a valid pointer, and a long one is cut to fit
  // the 512 bytes with its terminator.
  std::snprintf(text, sizeof text, "%s%s", Sjis("audio【再生】関数: pxtone: ").c_str(),
                error ? error : "");
  ShowMessage(engine, true, text);
}

}  // namespace

LineStep AudioPlay(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  AudioItem* item = ItemAt(engine, IntOrLiteral(engine, *e, a2, a1));
  // Unlike the commands that go through OnItem, this one reports a number outside the list,
  // negative ones included.
  if (!item) {
    ShowMessage(engine, true, Sjis("audio【再生】関数：範囲外のオーディオIDが指定されています。"));
    return kNextLine;
  }
  const bool looped = a3 != 0;
  // An item has one kind, so one player at most is called; an item of any other kind is passed
  // over silently.
  if (item->kind == AudioMedia) {
    if (looped)
      PlayMediaLooped(engine, item->mediaHandle, kAllInstances);
    else
      PlayMedia(engine, item->mediaHandle, kAllInstances);
  } else if (item->kind == AudioPxtone) {
    PlayTune(engine, *item, looped);
  } else if (item->kind == AudioOgg) {
    elSound::ServiceStream(engine, item->soundSlot, item->stream.get(), looped, SoundSelectAll);
  }
  return kNextLine;
}

LineStep AudioStop(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  return OnItem(engine, caller, a1, a2, 0, 0, [&](Event&, AudioItem& item, int32_t) {
    if (item.kind == AudioMedia) StopMedia(engine, item.mediaHandle, kAllInstances);
    if (item.kind == AudioPxtone && PxtoneOn(engine)) engine.pxtone.entry.tuneStop();
    if (item.kind == AudioOgg) elSound::StopStream(engine, item.soundSlot, item.stream.get());
  });
}

LineStep SoundWavPlay(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int32_t slot = PlayableSound(engine, IntOrLiteral(engine, *e, a2, a1));
  if (slot < 0) return kNextLine;
  elSound::ApplyMasterVolume(engine, slot, SoundSelectNext);
  if (a3 != 0)
    elSound::PlayLooped(engine, slot, SoundSelectAll);
  else
    elSound::Play(engine, slot, SoundSelectAll);
  return kNextLine;
}

LineStep SoundWavStop(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  // Uses SoundSlotOf and not PlayableSound, so stopping a number outside the list shows no
  // message.
  const int32_t slot = SoundSlotOf(engine, IntOrLiteral(engine, *e, a2, a1));
  if (slot >= 0) elSound::Stop(engine, slot, SoundSelectAll);
  return kNextLine;
}

LineStep MidiStop(Engine& engine, int32_t, int32_t, int32_t, int32_t, int32_t) {
  elMusic::StopMidi(engine);
  return kNextLine;
}

LineStep MidiPlay(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int32_t number = IntOrLiteral(engine, *e, a2, a1);
  // The file name is built from the number alone, with no scene list to check it against: 3 gives
  // "music3.mid". Any nonzero a3 is passed on as 1.
  elMusic::PlayMidi(engine, "music" + std::to_string(number) + ".mid", a3 != 0 ? 1 : 0);
  return kNextLine;
}

LineStep CdPlay(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int32_t track = IntOrLiteral(engine, *e, a2, a1);
  std::string reply;
  SendMciCommand(engine, "status cdaudio media present", &reply);
  // MCI answers these status queries with "true" or "false", so the first letter decides. No
  // answer counts as false, and the disc must be both present and ready before its contents are
  // read.
  if (reply.empty() || reply[0] != 't') return kNextLine;
  SendMciCommand(engine, "status cdaudio ready", &reply);
  if (reply.empty() || reply[0] != 't') return kNextLine;
  // Read again on each play, before the track is started, so that a disc changed in the meantime
  // is noticed.
  ReadCdTableOfContents(engine);
  PlayCdTrack(engine, track);
  return kNextLine;
}

LineStep CdStop(Engine& engine, int32_t, int32_t, int32_t, int32_t, int32_t) {
  CloseCdAudio(engine);
  return kNextLine;
}

LineStep AudioSetVolume(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4) {
  return OnItem(engine, caller, a1, a2, a3, a4, [&](Event&, AudioItem& item, int32_t level) {
    if (item.kind == AudioMedia) SetMediaVolume(engine, item.mediaHandle, level, kAllInstances);
    // Pxtone takes a factor where the other players get the level as it is: 5000 becomes 0.5, and
    // anything above 10000 becomes 1.0.
    if (item.kind == AudioPxtone && PxtoneOn(engine))
      engine.pxtone.entry.tuneSetVolume(level > 10000 ? 1.0 : static_cast<float>(level) * 0.0001f);
    if (item.kind == AudioOgg) elSound::SetVolume(engine, item.soundSlot, level, SoundSelectAll);
  });
}

LineStep AudioSetPan(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4) {
  return OnItem(engine, caller, a1, a2, a3, a4, [&](Event&, AudioItem& item, int32_t pan) {
    // Pan reaches media files and Ogg streams; for a pxtone item the command does nothing.
    if (item.kind == AudioMedia) SetMediaBalance(engine, item.mediaHandle, pan, kAllInstances);
    if (item.kind == AudioOgg) elSound::SetPan(engine, item.soundSlot, pan, SoundSelectAll);
  });
}

LineStep AudioPause(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  return OnItem(engine, caller, a1, a2, 0, 0, [&](Event& e, AudioItem& item, int32_t) {
    // The kinds pause differently. Media toggles, so a second call undoes the first. A pxtone tune
    // is stopped and the number tuneStop returns is kept in cRetVal, which the other kinds leave
    // unchanged. An Ogg item has its slot stopped without going through StopStream as AudioStop
    // does.
    if (item.kind == AudioMedia) ToggleMediaPause(engine, item.mediaHandle, kAllInstances);
    if (item.kind == AudioPxtone && PxtoneOn(engine))
      e.set(fld::cRetVal, engine.pxtone.entry.tuneStop());
    if (item.kind == AudioOgg) elSound::Stop(engine, item.soundSlot, SoundSelectAll);
  });
}

LineStep SoundWavPlayWith(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  // Here a2, a3 and a4 are always variable numbers and a1 is always a literal, unlike the pairs
  // the other commands take.
  const int32_t level = VarInt(engine, *e, a2);
  const int32_t step = VarInt(engine, *e, a3);
  const int32_t pan = VarInt(engine, *e, a4);
  const int32_t slot = PlayableSound(engine, a1);
  if (slot < 0) return kNextLine;
  // Volume, frequency and pan are set before Play, with the same selector, so that the sound
  // starts with them already in force.
  elSound::SetVolume(engine, slot, level, SoundSelectNext);
  elSound::SetFrequency(engine, slot, step, SoundSelectNext);
  elSound::SetPan(engine, slot, pan, SoundSelectNext);
  elSound::Play(engine, slot, SoundSelectNext);
  return kNextLine;
}

LineStep AudioSeek(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int32_t n = IntOrLiteral(engine, *e, a2, a1);
  AudioItem* item = ItemAt(engine, n);
  int32_t position = a3;
  // A variable is scaled by kind, while the literal a3 is used as it stands. For media, 12.5 in
  // the variable becomes position 1250, the same as a literal 1250; for pxtone it is only
  // truncated, to 12.
  if (a4 != 0) {
    if (n < 0) return kNextLine;
    const double v = ReadVariable(engine, *e, a4);
    position = !item                       ? 0
               : item->kind == AudioMedia  ? plat::TruncToInt32(v * 100.0)
               : item->kind == AudioPxtone ? plat::TruncToInt32(v)
                                           : 0;
  }
  if (!item) return kNextLine;
  if (item->kind == AudioMedia) SeekMedia(engine, item->mediaHandle, position, kAllInstances);
  // Starts the tune pxtone already holds at that position. Nothing is loaded here and the loop
  // setting is not touched, so PlayTune must have loaded the tune before.
  if (item->kind == AudioPxtone && PxtoneOn(engine)) engine.pxtone.entry.tuneStart(position, 0);
  return kNextLine;
}

LineStep AudioSetRate(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  AudioItem* item = ItemAt(engine, IntOrLiteral(engine, *e, a2, a1));
  // The variable holds the rate itself and the literal its hundredths: 1.5 in the variable and a
  // literal 150 both give 150. Only media items use it.
  const int32_t rate =
      a4 != 0 ? plat::TruncToInt32(static_cast<double>(ReadVariable(engine, *e, a4)) * 100.0) : a3;
  if (item && item->kind == AudioMedia)
    SetMediaRate(engine, item->mediaHandle, rate, kAllInstances);
  return kNextLine;
}

}  // namespace orvel
