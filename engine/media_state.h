// State of the media players: 128 players, each playing one media file as up to 63
// parallel instances.
#pragma once
#include <array>
#include <cstdint>

#include "platform/media_streams.h"

namespace orvel {

constexpr int32_t kMediaPlayerCount = 128;
constexpr int32_t kMaxMediaInstances = 63;
constexpr int32_t kAllInstances = -9999;  // what every caller passes

struct MediaInstance {
  plat::MediaStreamId stream = 0;
  uint8_t playing = 0;
  uint8_t looping = 0;
  uint8_t paused = 0;
  uint8_t focusPaused = 0;  // paused because the window lost the focus
};

struct MediaPlayerState {
  std::array<MediaInstance, kMaxMediaInstances + 1> instances{};
  int64_t startPosition = 0;  // 100 ns units; every rewind goes here
  int64_t stopPosition = 0;
  int64_t duration = 0;
  uint8_t inUse = 0;
  int32_t instanceCount = 0;
};

struct MediaState {
  std::array<MediaPlayerState, kMediaPlayerCount> mediaPlayers{};
};

}  // namespace orvel
