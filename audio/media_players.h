// The media players: 128 players, each playing a media file as up to 63 parallel
// instances; the audio items of kind 1 name them by handle (an int16 index; a negative
// one or one not below 128 names none). The instance argument names one instance, or
// all when negative.
#pragma once
#include <cstdint>
#include <string>

#include "engine/media_state.h"

namespace orvel {

struct Engine;

namespace MediaPlayer {
bool Open(Engine& engine, int32_t handle, const std::string& cp932Name, int32_t instances);
void Close(Engine& engine, int32_t handle);
void Rewind(Engine& engine, int32_t handle, int32_t instance);
// To duration x n / 10000.
void Seek(Engine& engine, int32_t handle, int64_t n, int32_t instance);
void Play(Engine& engine, int32_t handle, int32_t instance);
void PlayLooped(Engine& engine, int32_t handle, int32_t instance);
void Stop(Engine& engine, int32_t handle, int32_t instance);
void TogglePause(Engine& engine, int32_t handle, int32_t instance);
void SetRate(Engine& engine, int32_t handle, double rate, int32_t instance);
void SetVolume(Engine& engine, int32_t handle, int32_t volume, int32_t instance);
void SetBalance(Engine& engine, int32_t handle, int32_t balance, int32_t instance);
}  // namespace MediaPlayer

// The handle of the player that took the file (whatever the open's result); 128 when
// no player is free.
int32_t OpenMediaPlayer(Engine& engine, const std::string& cp932Name, int32_t instances);
// Every event the players' instances posted: the end of a file rewinds a looping
// instance and stops any other.
void PollMediaEvents(Engine& engine);
// The window lost (0) or regained (1) the focus: playing media items pause, and those
// it paused run again.
void ToggleAudioItemsPause(Engine& engine, int32_t active);

void PlayMedia(Engine& engine, int32_t handle, int32_t instance);
void PlayMediaLooped(Engine& engine, int32_t handle, int32_t instance);
void StopMedia(Engine& engine, int32_t handle, int32_t instance);
void ToggleMediaPause(Engine& engine, int32_t handle, int32_t instance);
// rate = max(n, 1) x 0.0001: 10000 is the normal speed.
void SetMediaRate(Engine& engine, int32_t handle, int32_t n, int32_t instance);
void SetMediaBalance(Engine& engine, int32_t handle, int32_t balance, int32_t instance);
// n clamped to 0..10000, scaled by the music volume.
void SetMediaVolume(Engine& engine, int32_t handle, int32_t n, int32_t instance);
void SeekMedia(Engine& engine, int32_t handle, int32_t n, int32_t instance);
// The music volume itself.
void ResetMediaVolume(Engine& engine, int32_t handle, int32_t instance);

}  // namespace orvel
