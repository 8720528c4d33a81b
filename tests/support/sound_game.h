// A one-scene game with a sound effect (beep.wav, 0.25 s), an Ogg item (song.ogg, 2 s of
// stereo at 44.1 kHz) and a scripted sprite running the given lines.
#pragma once
#include <array>
#include <vector>

#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "fixture/sound_files.h"

namespace support {

inline void WriteSoundGame(const fixture::GameFolder& game,
                           const std::vector<std::array<int32_t, 5>>& lines) {
  game.write("beep.wav", fixture::WavBytes(fixture::Tone(5512, 1, 440, 22050)));
  game.write("song.ogg", fixture::OggBytes(fixture::Tone(44100 * 2, 2, 330, 44100), 2, 44100));
  fixture::EventFileSpec s;
  s.events = fixture::ScriptedSprite(lines);
  game.write("s.evt", fixture::EventDataFile(s));
  game.writeScene({{0, 10100, "320"},
                   {0, 10110, "240"},
                   {1, 200, "beep.wav"},
                   {1, 300, "song.ogg"},
                   {1, 600, "s.evt"}});
}

}  // namespace support
