// Writes the seed inputs of every fuzz target, made with the fixture builder, into
// fuzz/corpus/<target>/ (the folder given, else fuzz/corpus).
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/save_file.h"
#include "engine/engine.h"
#include "events/event_table.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "fixture/sound_files.h"
#include "particles/particle_arrays.h"
#include "platform/hosts/headless_host.h"

namespace {

// Root of the corpus, relative to the working directory; main replaces it, if at all, before the
// first Seed call.
std::filesystem::path corpus = "fuzz/corpus";

// Writes one input to corpus/target/seed-name, making the folders as needed. An existing seed of
// that name is overwritten, so the tool can be run again over the same corpus.
void Seed(const std::string& target, const std::string& name, const plat::Bytes& bytes) {
  const std::filesystem::path dir = corpus / target;
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / ("seed-" + name), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Packs two files into one input with the size of the first in front, so that a reader can find
// where the second starts. Files of 3 and 5 bytes give 03 00 00 00 and then 8 bytes, 12 in all.
plat::Bytes Concat(const plat::Bytes& first, const plat::Bytes& second) {
  plat::Bytes out;
  plat::AppendLe32(out, static_cast<uint32_t>(first.size()));
  out.insert(out.end(), first.begin(), first.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

// A save of a small scene: a sprite, an emitter and a display, one map.
plat::Bytes SceneSave() {
  plat::HeadlessHost host{plat::HeadlessConfig{}};
  orvel::Engine engine{host, plat::ProcessInfo{}};
  orvel::AllocateEventTable(engine.events, 3);
  engine.events.eventTable[0] = fixture::MakeSprite(0, 0, 5, 6, 8, 8);
  engine.events.eventTable[1] = fixture::MakeEmitter(3, 2);
  engine.events.eventTable[2] = fixture::MakeEvent(orvel::ParticleDisplayEvent);
  engine.events.eventTable[2].set(orvel::fld::particleCount, 2);
  orvel::MapRecord map;
  map.width = 3;
  map.height = 2;
  map.cells = {1, 2, 3, 4, 5, 6};
  engine.scene.maps = {map};
  engine.scene.loadedScene = 1;
  engine.vars.globalVariables[3] = 33;
  // Runs only once the table is filled, since it picks the particle events by kind and reads their
  // counts; the next line relies on event 1, the emitter, having an array.
  orvel::AllocateParticleArrays(engine);
  orvel::ParticleArrayOf(engine, 1)->particles[0].age = 4;
  return orvel::BuildSaveFile(engine);
}

// A pack file of two 15-bit images under upper-case names.
plat::Bytes Pack() {
  // Each image is its width and height in 16 bits, its name with the closing zero and then its
  // pixels, with no header or count before them. HERO.BMP takes 4 + 9 + 12 = 25 bytes and TILE 4 +
  // 5 + 8 = 17.
  plat::Bytes b;
  for (const auto& [name, w, h] : {std::tuple{"HERO.BMP", 3, 2}, std::tuple{"TILE", 2, 2}}) {
    plat::AppendLe16(b, static_cast<uint16_t>(w));
    plat::AppendLe16(b, static_cast<uint16_t>(h));
    b.insert(b.end(), name, name + std::strlen(name) + 1);
    // Adding 0x421 raises each of the three 5-bit channels by one. Up to k = 5 no channel
    // overflows into the next and bit 15 stays clear.
    for (int k = 0; k < w * h; ++k) plat::AppendLe16(b, static_cast<uint16_t>(0x1234 + k * 0x421));
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) corpus = argv[1];
  Seed("scene_file", "game",
       fixture::SceneFileBytes({{0, 10000, "title"},
                                {0, 10100, "320"},
                                {0, 10110, "240"},
                                {0, 11000, "4096"},
                                {1, 100, "a.bmp"},
                                {1, 600, "s1.evt"},
                                {1, 800, "slot.dat"}}));

  fixture::EventFileSpec events;
  events.events = fixture::ScriptedSprite({{14, 500, 0, 100, 0}, {176, 1, 0, 503, 500}});
  events.events.push_back(fixture::MakeEmitter(4, 3));
  events.events.push_back(fixture::MakeSprite(2, 0, 10, 10, 16, 16));
  events.layerEventFirst = 1;
  events.layerEventCount = 1;
  events.colorKeyMode = 2;
  events.keyRed = 255;
  const plat::Bytes eventFile = fixture::EventDataFile(events);
  Seed("event_data", "scene", eventFile);

  fixture::EventFileSpec includer;
  includer.events = {fixture::MakeInclude(1, 2, "inc.evt"), fixture::MakeEvent(orvel::SpriteEvent),
                     fixture::MakeEvent(orvel::SpriteEvent)};
  Seed("include", "two-records", Concat(fixture::EventDataFile(includer), eventFile));

  Seed("map_file", "map", fixture::MapFile(5, 4, std::vector<uint8_t>(20, 3), 16, 1, 8, 2));
  Seed("text_file", "plain", fixture::TextFile({"abc", "def", ""}));
  Seed("text_file", "inverted", fixture::TextFile({"abc", "def"}, true));

  const plat::Bytes save = SceneSave();
  Seed("save_file", "scene", save);
  Seed("temp_state", "scene", save);
  // Four bytes of -1, stored as FF FF FF FF, and then 400 zero bytes.
  plat::Bytes globals(404, 0);
  plat::StoreLe32(globals.data(), static_cast<uint32_t>(-1));
  Seed("save_file", "globals-only", globals);

  Seed("pack_file", "two-images", Pack());

  // A recording: a frame without input, right and up held, button 1, the end mark.
  Seed("record_file", "recording",
       fixture::RecordFile(4321, 5, {{0, 1}, {3, 20}, {16, 4}, {0, 35}, {255, 0}}));

  // An odd width makes the row ends count: a row of 7 pixels at 24 bits is 21 bytes and is padded
  // to 24 in a BMP, and at 4 bits it ends in the middle of a byte.
  fixture::Picture p{7, 5, {}};
  // Six colours in turn, few enough for the 16 entries of a 4-bit palette; as 7 is one more than
  // 6, each row starts one colour later than the row before it.
  for (int i = 0; i < 35; ++i) p.pixels.push_back(0x10305070u * static_cast<uint32_t>(i % 6));
  Seed("bmp", "rgb24", fixture::BmpBytes(p));
  Seed("bmp", "pal8-rle", fixture::BmpBytes(p, {8, 40, false, fixture::BmpCompression::Rle8}));
  Seed("bmp", "pal4-rle", fixture::BmpBytes(p, {4, 40, false, fixture::BmpCompression::Rle4}));
  Seed("bmp", "bitfields16",
       fixture::BmpBytes(p, {16, 40, false, fixture::BmpCompression::BitFields}));
  Seed("bmp", "core", fixture::BmpBytes(p, {24, 12, false}));
  Seed("bmp", "v5-32", fixture::BmpBytes(p, {32, 124, true}));
  Seed("bmp", "marked", fixture::MarkedBmpBytes(p, {8}));
  // The last two arguments are the PNG colour type and the bit depth: 2 is RGB, 6 RGBA, 3 palette,
  // 0 grey and 4 grey with alpha.
  Seed("png", "rgb", fixture::PngBytes(p, 2, 8));
  Seed("png", "rgba", fixture::PngBytes(p, 6, 8));
  Seed("png", "palette", fixture::PngBytes(p, 3, 8));
  Seed("png", "grey2", fixture::PngBytes(p, 0, 2));
  Seed("png", "grey-alpha16", fixture::PngBytes(p, 4, 16));

  const std::vector<int16_t> tone = fixture::Tone(300, 2, 440, 22050);
  fixture::WavOptions stereo;
  stereo.channels = 2;
  // Copied once stereo has its two channels, matching the tone, so each variant differs from it
  // only in the fields set below.
  fixture::WavOptions eight = stereo, qave = stereo, between = stereo, extra = stereo;
  eight.bits = 8;
  qave.form = "QAVE";
  qave.dataFirst = true;
  between.chunkBetween = true;
  extra.formatTag = 2;
  extra.fmtSize = 20;
  for (const auto& [name, options] :
       {std::pair{"pcm16", stereo}, std::pair{"pcm8", eight}, std::pair{"qave-data-first", qave},
        std::pair{"chunk-between", between}, std::pair{"extra-bytes", extra}}) {
    Seed("wave_file", name, fixture::WavBytes(tone, options));
    Seed("sound_load", name, fixture::WavBytes(tone, options));
  }
  const plat::Bytes ogg = fixture::OggBytes(fixture::Tone(3000, 1, 440, 22050), 1, 22050);
  Seed("sound_load", "ogg", ogg);
  Seed("media_open", "wav", fixture::WavBytes(tone, stereo));
  Seed("media_open", "ogg", ogg);
  Seed("media_open", "mp3", fixture::SilentMp3Bytes(3));
  Seed("media_open", "midi", fixture::MidiBytes({60, 64, 67}, 60));
  return 0;
}
