/*
 * Builds a table of the disc's track starts and lengths from the drive's text replies, then turns
 * track numbers into play commands from that table. The table has to be read before a play,
 * because a play takes its positions and the track count from engine.music and does not ask the
 * drive. Reading closes the drive again, while a play leaves it open, sets cdOpen and keeps its
 * range for the notify that repeats it.
 */
#include "audio/cd_audio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/mci_commands.h"
#include "engine/engine.h"

namespace orvel {
namespace {

constexpr int32_t kMaxTracks = 99;

// The numbers in characters 0-1, 3-4 and 6-7 of "mm:ss:ff".
void ReadMsf(const std::string& reply, int32_t& minutes, int32_t& seconds, int32_t& frames) {
  // A reply too short for a field gives 0, so an empty one reads as 00:00:00.
  auto field = [&](size_t at) {
    return at < reply.size() ? std::atoi(reply.substr(at, 2).c_str()) : 0;
  };
  minutes = field(0);
  seconds = field(3);
  frames = field(6);
}

std::string Msf(const CdTrack& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.startMinute % 100, t.startSecond % 100,
                t.startFrame % 100);
  return text;
}

bool ValidTrack(int32_t n) {
  return n >= 0 && n < kCdTrackRecords;
}

}  // namespace

void ResetCdTracks(Engine& engine) {
  MusicState& m = engine.music;
  m.cdTracks.fill(CdTrack{});
  // No command goes to the drive here. Once cdOpen is 0, CloseCdAudio does nothing, so a drive
  // opened by a play has to be closed before this.
  m.cdTrackCount = m.cdPlayFirst = m.cdPlayLast = m.cdOpen = 0;
}

void ReadCdTableOfContents(Engine& engine) {
  MusicState& m = engine.music;
  std::string reply;
  SendMciCommand(engine, "open cdaudio");
  SendMciCommand(engine, "status cdaudio number of tracks", &reply);
  m.cdTrackCount = std::min(std::max(std::atoi(reply.c_str()), 0), kMaxTracks);
  SendMciCommand(engine, "status cdaudio length", &reply);
  // Record 0 holds the length of the whole disc, which lets each track use its own number as
  // index.
  CdTrack& disc = m.cdTracks[0];
  ReadMsf(reply, disc.lengthMinute, disc.lengthSecond, disc.lengthFrame);
  for (int32_t t = 1; t <= m.cdTrackCount; ++t) {
    CdTrack& track = m.cdTracks[static_cast<size_t>(t)];
    SendMciCommand(engine, "status cdaudio position track " + std::to_string(t), &reply);
    ReadMsf(reply, track.startMinute, track.startSecond, track.startFrame);
    SendMciCommand(engine, "status cdaudio length track " + std::to_string(t), &reply);
    ReadMsf(reply, track.lengthMinute, track.lengthSecond, track.lengthFrame);
  }
  SendMciCommand(engine, "close cdaudio");
}

void PlayCdTracks(Engine& engine, int32_t first, int32_t last) {
  MusicState& m = engine.music;
  if (!ValidTrack(first) || !ValidTrack(last)) return;
  CloseCdAudio(engine);
  SendMciCommand(engine, "open cdaudio");
  std::string play = "play cdaudio from " + Msf(m.cdTracks[static_cast<size_t>(first)]);
  // The play ends where the next track starts: 2 to 4 on a disc of 9 stops at the start of track
  // 5. When last is the disc's final track there is no next start, so the command names no end.
  if (last < m.cdTrackCount) play += " to " + Msf(m.cdTracks[static_cast<size_t>(last + 1)]);
  SendMciCommand(engine, play + " notify");
  m.cdPlayFirst = first;
  m.cdPlayLast = last;
  m.cdOpen = 1;
}

void PlayCdTrack(Engine& engine, int32_t track) {
  PlayCdTracks(engine, track, track);
}

void OnCdNotify(Engine& engine) {
  PlayCdTracks(engine, engine.music.cdPlayFirst, engine.music.cdPlayLast);
}

void CloseCdAudio(Engine& engine) {
  if (!engine.music.cdOpen) return;
  SendMciCommand(engine, "stop cdaudio");
  SendMciCommand(engine, "close cdaudio");
  engine.music.cdOpen = 0;
}

}  // namespace orvel
