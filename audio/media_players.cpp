/*
 * Keeps a table of media players in engine.media and drives the host's streams behind them. A
 * player is opened with a number of instances of one file, and nearly every later call goes
 * through ForInstances, which picks the instances and ignores players not in use. The flags
 * playing, looping, paused and focusPaused are this code's own record of each stream, so they must
 * change together with the calls to it. PollMediaEvents has to run regularly, since the end of a
 * file is noticed only there.
 */
#include "audio/media_players.h"

#include <algorithm>
#include <cstdio>

#include "audio/device_log.h"
#include "audio/volume.h"
#include "engine/engine.h"
#include "engine/system_services.h"
#include "platform/cp932.h"
#include "platform/file_names.h"

namespace orvel {
namespace {

plat::MediaStreams& Streams(Engine& engine) {
  return engine.host.audio().media;
}

// The player a handle names; null for a negative int16 or one not below 128.
MediaPlayerState* PlayerOf(Engine& engine, int32_t handle) {
  // The narrowing comes before the range check, so 65536 names player 0, while 40000 becomes
  // -25536 and names none.
  const int16_t h = static_cast<int16_t>(handle);
  if (h < 0 || h >= kMediaPlayerCount) return nullptr;
  return &engine.media.mediaPlayers[static_cast<size_t>(h)];
}

// Each named instance of an open player: one below instanceCount, or all.
template <typename F>
void ForInstances(Engine& engine, int32_t handle, int32_t instance, F f) {
  MediaPlayerState* p = PlayerOf(engine, handle);
  // The functions built on this need no handle check of their own: a bad handle or a closed player
  // makes the call do nothing. An instance number at or above instanceCount likewise matches none.
  if (!p || !p->inUse) return;
  for (int32_t i = 0; i < p->instanceCount; ++i)
    if (instance < 0 || instance == i) f(*p, p->instances[static_cast<size_t>(i)]);
}

void SetPosition(Engine& engine, int32_t handle, MediaInstance& in, int64_t position) {
  Streams(engine).setPosition(in.stream, position);
  LogMediaCall(engine, "position", handle, std::to_string(position));
}

void Run(Engine& engine, int32_t handle, MediaInstance& in) {
  Streams(engine).run(in.stream);
  LogMediaCall(engine, "play", handle);
}

void Pause(Engine& engine, int32_t handle, MediaInstance& in) {
  Streams(engine).pause(in.stream);
  LogMediaCall(engine, "pause", handle);
}

void StopInstance(Engine& engine, int32_t handle, MediaPlayerState& p, MediaInstance& in) {
  // A paused instance still has playing set, so it is stopped as well. One that is not playing
  // keeps its position.
  if (!in.playing) return;
  Streams(engine).stop(in.stream);
  LogMediaCall(engine, "stop", handle);
  // Stopping the stream is followed by a rewind, so the next play begins at the start and not
  // where this one ended.
  SetPosition(engine, handle, in, p.startPosition);
  in.playing = in.looping = in.paused = in.focusPaused = 0;
}

void Start(Engine& engine, int32_t handle, int32_t instance, bool looped) {
  ForInstances(engine, handle, instance, [&](MediaPlayerState&, MediaInstance& in) {
    // A paused instance counts as playing, so a play call neither resumes it nor changes its
    // looping; TogglePause resumes it.
    if (in.playing) return;
    Run(engine, handle, in);
    in.playing = 1;
    in.paused = in.focusPaused = 0;
    in.looping = looped ? 1 : 0;
  });
}

}  // namespace

namespace MediaPlayer {

bool Open(Engine& engine, int32_t handle, const std::string& cp932Name, int32_t instances) {
  MediaPlayerState* p = PlayerOf(engine, handle);
  // Refused before the Close below, so a bad count leaves the player with whatever it had open.
  if (!p || instances < 1) return false;
  const int32_t n = std::min(instances, kMaxMediaInstances);
  Close(engine, handle);
  // A name with a drive stands for itself; any other lies in the program's directory.
  const std::string path = cp932Name.size() > 1 && cp932Name[1] == ':'
                               ? plat::ResolveDataPath(cp932Name)
                               : BasePath(engine, cp932Name);
  const std::string logName = plat::LogField(plat::Cp932ToUtf8(cp932Name));
  p->instanceCount = n;
  for (int32_t i = 0; i < n; ++i) {
    MediaInstance& in = p->instances[static_cast<size_t>(i)];
    in = MediaInstance{};
    in.stream = Streams(engine).open(path);
    if (!in.stream) {
      // One failed stream gives up the whole player: the streams opened before it are closed too,
      // so no player is left with fewer instances than it was asked for.
      Close(engine, handle);
      LogMediaCall(engine, "open", handle, logName + "\tfail");
      return false;
    }
  }
  p->startPosition = 0;
  // All instances play the same file, so the first one's duration serves for the player.
  p->duration = p->stopPosition = Streams(engine).duration(p->instances[0].stream);
  LogMediaCall(engine, "open", handle, logName + "\tok");
  for (int32_t i = 0; i < n; ++i)
    SetPosition(engine, handle, p->instances[static_cast<size_t>(i)], p->startPosition);
  // Set last, so ForInstances and the event poll pass over the player until all its streams are
  // open and at the start.
  p->inUse = 1;
  return true;
}

void Close(Engine& engine, int32_t handle) {
  MediaPlayerState* p = PlayerOf(engine, handle);
  if (!p) return;
  p->inUse = 0;
  p->instanceCount = 0;
  // Goes through all the records and not just instanceCount of them, because Open also calls this
  // for a player that is only partly open. Clearing each record makes a second close harmless.
  for (MediaInstance& in : p->instances) {
    if (in.stream) {
      Streams(engine).close(in.stream);
      LogMediaCall(engine, "close", handle);
    }
    in = MediaInstance{};
  }
}

void Rewind(Engine& engine, int32_t handle, int32_t instance) {
  ForInstances(engine, handle, instance, [&](MediaPlayerState& p, MediaInstance& in) {
    SetPosition(engine, handle, in, p.startPosition);
  });
}

void Seek(Engine& engine, int32_t handle, int64_t n, int32_t instance) {
  ForInstances(engine, handle, instance, [&](MediaPlayerState& p, MediaInstance& in) {
    // Multiplied before the division, as n / 10000 alone would be 0 for any n from 0 to 9999. A
    // duration of 600000 with n = 2500 gives 150000.
    SetPosition(engine, handle, in, p.duration * n / 10000);
  });
}

void Play(Engine& engine, int32_t handle, int32_t instance) {
  Start(engine, handle, instance, false);
}

void PlayLooped(Engine& engine, int32_t handle, int32_t instance) {
  Start(engine, handle, instance, true);
}

void Stop(Engine& engine, int32_t handle, int32_t instance) {
  ForInstances(engine, handle, instance, [&](MediaPlayerState& p, MediaInstance& in) {
    StopInstance(engine, handle, p, in);
  });
}

void TogglePause(Engine& engine, int32_t handle, int32_t instance) {
  ForInstances(engine, handle, instance, [&](MediaPlayerState&, MediaInstance& in) {
    if (!in.playing) return;
    if (in.paused) {
      Run(engine, handle, in);
      in.paused = 0;
    } else {
      Pause(engine, handle, in);
      in.paused = 1;
    }
    // A toggle by the caller takes the instance out of the focus handling, so a regained focus
    // does not restart what the caller paused.
    in.focusPaused = 0;
  });
}

void SetRate(Engine& engine, int32_t handle, double rate, int32_t instance) {
  char text[32];
  // This text is for the log only; the stream gets the rate unrounded.
  std::snprintf(text, sizeof text, "%g", rate);
  ForInstances(engine, handle, instance, [&](MediaPlayerState&, MediaInstance& in) {
    Streams(engine).setRate(in.stream, rate);
    LogMediaCall(engine, "rate", handle, text);
  });
}

void SetVolume(Engine& engine, int32_t handle, int32_t volume, int32_t instance) {
  ForInstances(engine, handle, instance, [&](MediaPlayerState&, MediaInstance& in) {
    Streams(engine).setVolume(in.stream, volume);
    LogMediaCall(engine, "volume", handle, std::to_string(volume));
  });
}

void SetBalance(Engine& engine, int32_t handle, int32_t balance, int32_t instance) {
  ForInstances(engine, handle, instance, [&](MediaPlayerState&, MediaInstance& in) {
    Streams(engine).setBalance(in.stream, balance);
    LogMediaCall(engine, "balance", handle, std::to_string(balance));
  });
}

}  // namespace MediaPlayer

int32_t OpenMediaPlayer(Engine& engine, const std::string& cp932Name, int32_t instances) {
  for (int32_t h = 0; h < kMediaPlayerCount; ++h) {
    if (engine.media.mediaPlayers[static_cast<size_t>(h)].inUse) continue;
    // The handle is returned even if this fails. The player is then not in use, so later calls
    // with the handle do nothing and the next search can pick it again.
    MediaPlayer::Open(engine, h, cp932Name, instances);
    return h;
  }
  // This value is outside the range PlayerOf accepts, so using it as a handle has no effect.
  return kMediaPlayerCount;
}

void PollMediaEvents(Engine& engine) {
  for (int32_t h = 0; h < kMediaPlayerCount; ++h) {
    MediaPlayerState& p = engine.media.mediaPlayers[static_cast<size_t>(h)];
    if (!p.inUse) continue;
    for (int32_t i = 0; i < p.instanceCount; ++i) {
      MediaInstance& in = p.instances[static_cast<size_t>(i)];
      int32_t code = 0;
      // Takes events until none is left, so several posted since the last poll are handled in one
      // pass. Codes other than the two below are taken and dropped.
      while (p.inUse && Streams(engine).takeEvent(in.stream, code)) {
        if (code == plat::MediaComplete) {
          LogMediaCall(engine, "complete", h);
          // A looping instance keeps its playing flag and only has its position set back, with no
          // new run call.
          if (in.looping)
            SetPosition(engine, h, in, p.startPosition);
          else
            StopInstance(engine, h, p, in);
        } else if (code == plat::MediaUserAbort) {
          StopInstance(engine, h, p, in);
        }
      }
    }
  }
}

void ToggleAudioItemsPause(Engine& engine, int32_t active) {
  // A focus change that arrives while either flag is set is dropped, not kept for later.
  if (engine.app.shuttingDown || engine.app.engineBusy) return;
  for (const AudioItem& item : engine.scene.audioItems) {
    if (item.kind != AudioMedia) continue;
    ForInstances(engine, item.mediaHandle, kAllInstances,
                 [&](MediaPlayerState&, MediaInstance& in) {
                   // Instances the caller had already paused are left out, so they stay paused
                   // when the focus returns. If two items name the same player, the second finds
                   // the flags changed and sends no second call.
                   if (!active && in.playing && !in.paused) {
                     Pause(engine, item.mediaHandle, in);
                     in.paused = in.focusPaused = 1;
                   } else if (active && in.focusPaused) {
                     Run(engine, item.mediaHandle, in);
                     in.paused = in.focusPaused = 0;
                   }
                 });
  }
}

void PlayMedia(Engine& engine, int32_t handle, int32_t instance) {
  MediaPlayer::Play(engine, handle, instance);
}

void PlayMediaLooped(Engine& engine, int32_t handle, int32_t instance) {
  MediaPlayer::PlayLooped(engine, handle, instance);
}

void StopMedia(Engine& engine, int32_t handle, int32_t instance) {
  MediaPlayer::Stop(engine, handle, instance);
}

void ToggleMediaPause(Engine& engine, int32_t handle, int32_t instance) {
  MediaPlayer::TogglePause(engine, handle, instance);
}

void SetMediaRate(Engine& engine, int32_t handle, int32_t n, int32_t instance) {
  // The lower limit keeps the rate above zero: 5000 gives 0.5, and 0 or a negative n gives 0.0001.
  MediaPlayer::SetRate(engine, handle, std::max(n, 1) * 0.0001, instance);
}

void SetMediaBalance(Engine& engine, int32_t handle, int32_t balance, int32_t instance) {
  MediaPlayer::SetBalance(engine, handle, std::clamp(balance, -10000, 10000), instance);
}

void SetMediaVolume(Engine& engine, int32_t handle, int32_t n, int32_t instance) {
  // The scaled level is not stored in the player, so a changed musicVolumeScale reaches a stream
  // only with a later volume call.
  MediaPlayer::SetVolume(engine, handle,
                         ScaledVolume(std::clamp(n, 0, kFullLevel), engine.app.musicVolumeScale),
                         instance);
}

void SeekMedia(Engine& engine, int32_t handle, int32_t n, int32_t instance) {
  // The clamp keeps the target between the start of the file and its duration.
  MediaPlayer::Seek(engine, handle, std::clamp(n, 0, kFullLevel), instance);
}

void ResetMediaVolume(Engine& engine, int32_t handle, int32_t instance) {
  MediaPlayer::SetVolume(engine, handle, ScaledVolume(kFullLevel, engine.app.musicVolumeScale),
                         instance);
}

}  // namespace orvel
