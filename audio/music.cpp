#include "audio/music.h"

#include "audio/mci_commands.h"
#include "engine/engine.h"
#include "engine/system_services.h"

namespace orvel::elMusic {

int Init(Engine& engine) {
  MusicState& m = engine.music;
  m.midiOpen = 0;
  m.midiLoop = 1;
  m.directMusicReady = 0;
  // The music device does not start here, as on a machine without it.
  return 0;
}

int CreatePort(Engine& engine, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return engine.music.directMusicReady ? 1 : 0;
}

void PlayMidi(Engine& engine, const std::string& cp932Name, int32_t loop) {
  MusicState& m = engine.music;
  if (!m.directMusicReady) {
    const std::string open =
        "open \"" + Sjis(GetBaseDirectory(engine)) + cp932Name + "\" type sequencer alias midi";
    if (m.midiOpen == 1) StopMidi(engine);
    SendMciCommand(engine, open);
    SendMciCommand(engine, "seek midi to start");
    SendMciCommand(engine, "play midi notify");
  }
  m.midiLoop = loop;
  m.midiOpen = 1;
}

void StopMidi(Engine& engine) {
  MusicState& m = engine.music;
  if (m.midiOpen != 1) return;
  if (!m.directMusicReady) {
    SendMciCommand(engine, "stop midi");
    SendMciCommand(engine, "close midi");
  }
  m.midiOpen = 0;
}

void OnMidiNotify(Engine& engine) {
  MusicState& m = engine.music;
  if (m.directMusicReady) return;
  if (m.midiLoop == 1) {
    SendMciCommand(engine, "seek midi to start");
    SendMciCommand(engine, "play midi notify");
  } else if (m.midiOpen == 1) {
    SendMciCommand(engine, "stop midi");
    SendMciCommand(engine, "close midi");
    m.midiOpen = 0;
  }
}

// The end of a MIDI play reaches the sequencer's notify message instead; the check
// belongs to the music device, which never starts here.
void CheckEnd(Engine& engine) {
  if (!engine.music.directMusicReady) return;
}

void Release(Engine& engine) {
  if (!engine.music.directMusicReady) {
    SendMciCommand(engine, "stop midi");
    SendMciCommand(engine, "close midi");
  }
  engine.music.midiOpen = 0;
}

}  // namespace orvel::elMusic
