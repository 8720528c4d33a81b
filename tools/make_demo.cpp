// Writes the bundled demo game into the folder named on the command line: a scene that
// shows every family of 2-D draw types to a MIDI tune, a scene of text with a choice, a
// scrolling tile-map level the player steers, a 3-D scene of flats, then two scenes of bouncing
// balls over a streamed Ogg loop, the first saving the game and the second loading it back; Space
// plays a sound effect in them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/emitter_fields.h"
#include "engine/event_record.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "fixture/sound_files.h"
#include "platform/cp932.h"
#include "platform/system_font.h"
#include "tools/demo_text_scene.h"

namespace {

namespace fld = orvel::fld;
using Line = std::array<int32_t, 5>;

bool WriteFile(const std::filesystem::path& path, const plat::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

fixture::Picture Paint(int w, int h, uint32_t (*colour)(int, int)) {
  fixture::Picture p{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.pixels.push_back(colour(x, y));
  return p;
}

uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r | (g << 8) | (b << 16));
}

// A shaded ball on black, the colour key.
uint32_t Ball(int x, int y) {
  const double dx = x - 15.5, dy = y - 15.5, d = std::sqrt(dx * dx + dy * dy);
  if (d > 15) return 0;
  const double light = 1 - std::sqrt((dx + 6) * (dx + 6) + (dy + 6) * (dy + 6)) / 32;
  return Rgb(static_cast<int>(80 + 175 * light), static_cast<int>(40 + 140 * light),
             static_cast<int>(200 * light + 40));
}

// Seven-segment glyphs 0-9 and the minus, 10 x 16 each, in one row.
uint32_t SegmentDigits(int x, int y) {
  // Segments a-g as bits, per glyph.
  static const int kSegments[11] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D,
                                    0x7D, 0x07, 0x7F, 0x6F, 0x40};
  const int g = x / 10, gx = x % 10, gy = y;
  const int s = kSegments[g];
  const bool top = gy <= 1, middle = gy == 7 || gy == 8, bottom = gy >= 14;
  const bool left = gx <= 1, right = gx >= 7 && gx <= 8, upper = gy < 8,
             across = gx >= 1 && gx <= 8;
  const bool on = ((s & 0x01) && top && across) || ((s & 0x02) && right && upper) ||
                  ((s & 0x04) && right && !upper) || ((s & 0x08) && bottom && across) ||
                  ((s & 0x10) && left && !upper) || ((s & 0x20) && left && upper) ||
                  ((s & 0x40) && middle && across);
  return on ? Rgb(255, 220, 60) : 0;
}

uint32_t Checker(int x, int y) {
  return ((x / 8 + y / 8) % 2) ? Rgb(40, 44, 70) : Rgb(28, 30, 50);
}

uint32_t Stars(int x, int y) {
  return (x * 7 + y * 13) % 97 == 0 ? Rgb(255, 255, 255) : 0;
}

uint32_t Glow(int x, int y) {
  const double v = (std::sin(x * 0.098) + std::sin(y * 0.098) + 2) / 4;
  return Rgb(static_cast<int>(90 * v) + 1, static_cast<int>(30 * v), static_cast<int>(60 * v));
}

// Colour bands, for the row effects.
uint32_t Bands(int x, int y) {
  return Rgb(60 + (y * 6) % 195, 255 - (y * 6) % 195, 120 + x * 4);
}

struct Images {
  enum : int32_t { Ball, Digits, Font, Checker, Stars, Glow, Bands };
};

// The events of a scene, with function lists placed after the sprites that run them.
class SceneEvents {
 public:
  orvel::Event& sprite(int32_t type, int32_t image, int32_t x, int32_t y, int32_t w, int32_t h) {
    orvel::Event e = fixture::MakeSprite(type, image, x, y, w, h);
    e.set(fld::dBlend, 60);
    e.set(fld::dZoom, 100.0f);
    events_.push_back(e);
    return events_.back();
  }
  // A sprite run by a function list (the list is added at the end).
  orvel::Event& scripted(const std::vector<Line>& lines, int32_t type, int32_t image, int32_t x,
                         int32_t y, int32_t w, int32_t h) {
    orvel::Event& e = sprite(type, image, x, y, w, h);
    e.set(fld::moveType, 1);
    pending_.push_back({events_.size() - 1, lines});
    return e;
  }
  // A record that the scene's sprites refer to; returns its index.
  int32_t add(const orvel::Event& e) {
    events_.push_back(e);
    return static_cast<int32_t>(events_.size()) - 1;
  }
  // A label in the bitmap font under a cell.
  void label(int32_t x, int32_t y, const char* text) {
    orvel::Event& e = sprite(38, Images::Font, x, y, 8, 8);
    e.set(fld::framesPerRow, 16);
    std::strncpy(reinterpret_cast<char*>(e.bytes.data() + fld::label), text, fld::kLabelSize - 1);
  }
  std::vector<orvel::Event> finish() {
    std::vector<orvel::Event> all = events_;
    for (const auto& [owner, lines] : pending_) {
      all[owner].set(fld::functionListEvent, static_cast<int32_t>(all.size()));
      all.push_back(fixture::MakeFunctionList(lines));
    }
    return all;
  }

 private:
  std::vector<orvel::Event> events_;
  std::vector<std::pair<size_t, std::vector<Line>>> pending_;
};

constexpr int32_t kVarAdd = 14, kVarSet = 6, kIfEqual = 39;
constexpr int32_t kAngle = 24, kZoom = 37, kDrawSize = 33, kL0 = 300;

// A scene that shows every family of the 2-D draw types at once: plain and alternating,
// scaled, blended, rotating, raster effects, digits, wipes, the debug view and bitmap
// text over a tiled background, with wavy stars and a glow tiled over everything.
// Returns the scene's records.
std::vector<fixture::SceneEntry> WriteDrawTypeScene(const std::filesystem::path& dir, int32_t scene,
                                                    const std::vector<Line>& sceneScript) {
  const std::vector<std::pair<const char*, fixture::Picture>> images = {
      {"ball.bmp", Paint(32, 32, Ball)},
      {"digits.bmp", Paint(110, 16, SegmentDigits)},
      {"font.bmp", {}},
      {"checker.bmp", Paint(16, 16, Checker)},
      {"stars.bmp", Paint(48, 48, Stars)},
      {"glow.bmp", Paint(64, 64, Glow)},
      {"bands.bmp", Paint(32, 32, Bands)},
  };
  std::vector<fixture::SceneEntry> records;
  for (const auto& [name, picture] : images) {
    const std::string file = name;
    WriteFile(dir / file,
              file == "font.bmp" ? plat::SystemFontBitmapFile() : fixture::BmpBytes(picture));
    records.push_back({scene, 100, file});
  }

  SceneEvents s;
  // The background: type 9 tiles the whole screen and scrolls.
  orvel::Event& back = s.sprite(9, Images::Checker, 0, 0, 16, 16);
  back.set(fld::dWaveWt, 12);  // dTilXSp
  back.set(fld::dWaveSz, 6);   // dTilYSp

  const std::vector<Line> spin = {{kVarAdd, kAngle, 0, 200, 0}};
  const std::vector<Line> spinAndZoom = {{kVarAdd, kAngle, 0, 200, 0},
                                         {kVarAdd, kZoom, 0, 100, 0},
                                         {kIfEqual, kZoom, 0, 10000, 4},
                                         {kVarSet, kZoom, 0, 2000, 0}};
  const std::vector<Line> count = {{kVarAdd, kL0, 0, 700, 0}};
  const std::vector<Line> countDown = {{kVarAdd, kL0, 0, -300, 0}};
  const std::vector<Line> wipe = {{kVarAdd, kDrawSize, 0, 100, 0},
                                  {kIfEqual, kDrawSize, 0, 4000, 3},
                                  {kVarSet, kDrawSize, 0, 0, 0}};

  // Eight cells a row, 80 pixels apart; each sample is 32 x 32 with its label below.
  auto cellX = [](int c) { return 24 + 80 * c; };
  const int rowY[4] = {24, 136, 248, 360};
  struct Cell {
    int32_t type;
    const char* text;
  };
  const Cell plainRow[8] = {{0, "plain"},  {1, "opaque"},    {14, "even"},    {15, "odd"},
                            {2, "scaled"}, {3, "scaled op"}, {17, "sc half"}, {19, "sc odd"}};
  const Cell blendRow[8] = {{4, "alpha"},   {5, "half"},      {20, "add alpha"}, {21, "add"},
                            {23, "sc add"}, {33, "sc alpha"}, {34, "sc addalp"}, {37, "debug"}};
  const Cell turnRow[8] = {{6, "rotate"},  {7, "rot zoom"},   {29, "rz alpha"}, {30, "rz add"},
                           {22, "digits"}, {31, "dig alpha"}, {32, "dig add"},  {24, "wipe"}};
  const Cell rasterRow[6] = {{8, "wave"},    {10, "row rep"}, {11, "row skip"},
                             {12, "jitter"}, {13, "squeeze"}, {39, "plain alt"}};

  for (int c = 0; c < 8; ++c) {
    const int x = cellX(c), y = rowY[0];
    const int32_t type = plainRow[c].type;
    orvel::Event& e = s.sprite(type, Images::Ball, x, y, 32, 32);
    if (type == 2 || type == 3 || type == 17 || type == 19) {
      e.set(fld::dSXsiz, 56.0f);
      e.set(fld::dSYsiz, 24.0f);
    }
    s.label(x - 8, y + 44, plainRow[c].text);
  }
  for (int c = 0; c < 8; ++c) {
    const int x = cellX(c), y = rowY[1];
    const int32_t type = blendRow[c].type;
    orvel::Event& e = s.sprite(type, Images::Ball, x, y, 32, 32);
    e.set(fld::dSXsiz, type == 37 ? 32.0f : 48.0f);
    e.set(fld::dSYsiz, type == 37 ? 32.0f : 40.0f);
    if (type == 37) {
      e.set(fld::cHitX1, 4);
      e.set(fld::cHitY1, 4);
      e.set(fld::cHitX2, 27);
      e.set(fld::cHitY2, 27);
      e.set(fld::cHitRan, 12);
      e.set(fld::centreOffsetX, 16);
      e.set(fld::centreOffsetY, 16);
    }
    s.label(x - 8, y + 44, blendRow[c].text);
  }
  for (int c = 0; c < 8; ++c) {
    const int x = cellX(c), y = rowY[2];
    const int32_t type = turnRow[c].type;
    if (type == 22 || type == 31 || type == 32) {
      orvel::Event& e =
          s.scripted(type == 32 ? countDown : count, type, Images::Digits, x + 40, y + 8, 10, 16);
      e.set(fld::framesPerRow, 11);
      e.set(fld::dGapSz, 1);
      e.set(fld::dBlend, 70);
    } else if (type == 24) {
      orvel::Event& e = s.scripted(wipe, type, Images::Ball, x, y, 32, 32);
      e.set(fld::dDwType, 3);
      e.set(fld::dWaveMd, 8);  // dLineIv
      e.set(fld::dGapSz, 4);
    } else {
      s.scripted(type == 6 ? spin : spinAndZoom, type, Images::Bands, x, y, 32, 32);
    }
    s.label(x - 8, y + 44, turnRow[c].text);
  }
  for (int c = 0; c < 6; ++c) {
    const int x = cellX(c), y = rowY[3];
    const int32_t type = rasterRow[c].type;
    orvel::Event& e = s.sprite(type, Images::Bands, x, y, 32, 32);
    e.set(fld::dWaveWt, 6);                   // wave amplitude
    e.set(fld::dWaveSz, 2);                   // wave period
    e.set(fld::dWaveSp, 3);                   // wave speed; row repeat count
    e.set(fld::dWaveMd, type == 11 ? 2 : 1);  // alternate sign; row skip
    e.set(fld::dGapSz, 2);                    // jitter
    e.set(fld::dFallSp, 20);                  // squeeze speed
    e.set(fld::dDwType, 1);
    s.label(x - 8, y + 44, rasterRow[c].text);
  }
  // The tiled composites over everything: twinkling stars through a wrapping wave and an
  // additive glow.
  orvel::Event& stars = s.sprite(25, Images::Stars, 0, 0, 48, 48);
  stars.set(fld::dWaveWt, 3);   // x speed and amplitude
  stars.set(fld::dWaveSz, 40);  // y speed and period
  stars.set(fld::dWaveSp, 90);  // wave speed
  orvel::Event& glow = s.sprite(28, Images::Glow, 0, 0, 64, 64);
  glow.set(fld::dWaveWt, -20);
  glow.set(fld::dWaveSz, 10);
  glow.set(fld::dBlend, 35);
  s.label(cellX(6) - 8, rowY[3] + 12, "composites");

  // The scene's own script runs in a stopped sprite: it runs, but is not drawn.
  s.scripted(sceneScript, 0, Images::Ball, 0, 0, 32, 32).set(fld::state, orvel::EventStopped);

  fixture::EventFileSpec layout;
  layout.events = s.finish();
  const std::string eventFile = "drawtypes.evt";
  WriteFile(dir / eventFile, fixture::EventDataFile(layout));
  records.push_back({scene, 600, eventFile});
  return records;
}

// The two bouncing-ball scenes: a sprite that turns around at the edges, and a script
// that counts frames in a global and saves, changes scene or loads a save on cue.
enum Function : int32_t {
  AudioPlay = 2,
  Goto = 5,
  VarSet = 6,
  SoundWavPlay = 13,
  VarAdd = 14,
  SceneChange = 36,
  IfEqual = 39,
  IfLess = 43,
  IfGreater = 44,
  MidiStop = 95,
  MidiPlay = 124,
  SaveRequest = 137,
  SaveLoadRequest = 138,
};
enum Variable : int32_t {
  CXnpos = 13,
  CYnpos = 14,
  CXadd = 18,
  CYadd = 19,
  L0 = 300,
  SKeySp = 604
};
enum Global : int32_t { G0 = 500, G1 = 501, G2 = 502 };

// Lines first .. first + 7: start moving (the first frame's reset leaves the velocity
// at 0), then turn the velocity around at the edges of [low, high].
std::vector<Line> Bounce(int32_t first, int32_t position, int32_t velocity, int32_t low,
                         int32_t high, int32_t speed) {
  return {
      {IfEqual, velocity, 0, 0, first + 2},
      {VarSet, velocity, 0, speed * 100, 0},
      {IfLess, position, 0, high * 100, first + 4},
      {Goto, first + 5, 0, 0, 0},
      {VarSet, velocity, 0, -speed * 100, 0},
      {IfGreater, position, 0, low * 100, first + 7},
      {Goto, first + 8, 0, 0, 0},
      {VarSet, velocity, 0, speed * 100, 0},
  };
}

// The sounds: a short blip, a soft looping chord to stream, and a tune.
void WriteSounds(const std::filesystem::path& dir) {
  constexpr int kRate = 22050;
  std::vector<int16_t> blip;
  for (int i = 0; i < kRate / 6; ++i) {
    const double t = double(i) / kRate;
    blip.push_back(static_cast<int16_t>(14000 * std::exp(-t * 18) * std::sin(2 * M_PI * 880 * t)));
  }
  WriteFile(dir / "blip.wav", fixture::WavBytes(blip));
  // Four seconds of A minor and F major, two seconds each, fading in and out at the joins.
  constexpr int kPad = 44100;
  std::vector<int16_t> pad;
  const double chords[2][3] = {{220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}};
  for (int i = 0; i < kPad * 4; ++i) {
    const double t = double(i) / kPad, within = std::fmod(t, 2.0);
    const double envelope = std::min({1.0, within * 4, (2.0 - within) * 4});
    double v = 0;
    for (double hz : chords[i / (kPad * 2)]) v += std::sin(2 * M_PI * hz * t);
    const auto sample = static_cast<int16_t>(3000 * envelope * v);
    pad.push_back(sample);
    pad.push_back(sample);
  }
  WriteFile(dir / "pad.ogg", fixture::OggBytes(pad, 2, kPad));
  WriteFile(dir / "music1.mid",
            fixture::MidiBytes({60, 64, 67, 72, 67, 64, 60, 64, 65, 69, 72, 77, 72, 69, 65, 69,
                                67, 71, 74, 79, 74, 71, 67, 71, 60, 64, 67, 72, 67, 64, 60, 60},
                               240));
}

// Lines from `first` on: the stream keeps playing, the music stops, and Space plays the
// blip once a press (l0 remembers the press).
std::vector<Line> SoundLines(int32_t first) {
  return {
      {MidiStop, 0, 0, 0, 0},
      {AudioPlay, 0, 0, 1, 0},
      {IfGreater, SKeySp, 0, 0, first + 7},
      {IfEqual, L0, 0, 0, first + 8},
      {SoundWavPlay, 0, 0, 0, 0},
      {VarSet, L0, 0, 100, 0},
      {Goto, first + 8, 0, 0, 0},
      {VarSet, L0, 0, 0, 0},
  };
}

std::vector<fixture::SceneEntry> WriteBounceScene(const std::filesystem::path& dir, int32_t scene,
                                                  uint32_t colour, float vx, float vy,
                                                  std::vector<Line> lines) {
  const std::string image = "bounce" + std::to_string(scene) + ".bmp";
  const std::string events = "bounce" + std::to_string(scene) + ".evt";
  fixture::Picture ball = Paint(32, 32, Ball);
  for (uint32_t& p : ball.pixels)
    if (p) p = colour;
  WriteFile(dir / image, fixture::BmpBytes(ball));
  orvel::Event sprite = fixture::MakeSprite(0, 0, 100, 200, 32, 32);
  sprite.set(fld::moveType, 1);
  sprite.set(fld::functionListEvent, 1);
  sprite.set(fld::cXadd, vx);
  sprite.set(fld::cYadd, vy);
  fixture::EventFileSpec layout;
  const std::vector<Line> sound = SoundLines(static_cast<int32_t>(lines.size()));
  lines.insert(lines.end(), sound.begin(), sound.end());
  layout.events = {sprite, fixture::MakeFunctionList(lines)};
  WriteFile(dir / events, fixture::EventDataFile(layout));
  return {
      {scene, 100, image}, {scene, 200, "blip.wav"}, {scene, 300, "pad.ogg"}, {scene, 600, events}};
}

// A ring of light on black, the colour key: turned and zoomed as flats.
uint32_t Ring(int x, int y) {
  const double d = std::hypot(x - 31.5, y - 31.5);
  if (d < 14 || d > 30) return 0;
  const double v = 1 - std::fabs(d - 22) / 8;
  return Rgb(static_cast<int>(255 * v), static_cast<int>(180 * v) + 20,
             static_cast<int>(60 * v) + 10);
}
// Stripes, and the mask that cuts them to a soft disc: white opaque, black transparent.
uint32_t Stripes(int x, int y) {
  return ((x + y) / 8) % 2 ? Rgb(60, 200, 255) : Rgb(255, 255, 255);
}
uint32_t Disc(int x, int y) {
  const double d = std::hypot(x - 31.5, y - 31.5);
  const int v = d >= 31 ? 0 : static_cast<int>(255 * std::min(1.0, (31 - d) / 8));
  return Rgb(v, v, v);
}

// The 3-D scene: flats turned, zoomed and blended (alpha, additive, flash), a striped
// picture cut by its mask, the frame count in 3-D digits, fading in from black and out
// again, then on to scene `next`.
std::vector<fixture::SceneEntry> WriteFlatScene(const std::filesystem::path& dir, int32_t scene,
                                                int32_t next) {
  enum FlatImage : int32_t { FlatRing, FlatStripes, FlatDigits };
  WriteFile(dir / "ring.bmp", fixture::BmpBytes(Paint(64, 64, Ring)));
  WriteFile(dir / "stripes.bmp", fixture::BmpBytes(Paint(64, 64, Stripes)));
  WriteFile(dir / "stripes.bmpa.png", fixture::PngBytes(Paint(64, 64, Disc), 2, 8));
  WriteFile(dir / "flatdigits.bmp", fixture::BmpBytes(Paint(110, 16, SegmentDigits)));
  std::vector<fixture::SceneEntry> records = {
      {scene, 110, "ring.bmp"}, {scene, 110, "stripes.bmp"}, {scene, 110, "flatdigits.bmp"}};
  constexpr int32_t kScreenFade = 92, kCount = 503;
  SceneEvents s;
  // Rings turning both ways at three zooms, blended by alpha and added.
  const struct {
    int32_t type, x, y, turn, zoom, blend;
  } rings[] = {{35, 80, 120, 100, 100, 100},
               {35, 200, 120, -200, 50, 80},
               {36, 320, 120, 300, 200, 70},
               {36, 480, 120, -100, 150, 60},
               {48, 560, 300, 150, 100, 60}};
  for (const auto& r : rings) {
    orvel::Event& e =
        s.scripted({{kVarAdd, kAngle, 0, r.turn, 0}}, r.type, FlatRing, r.x, r.y, 64, 64);
    e.set(fld::dZoom, static_cast<float>(r.zoom));
    e.set(fld::dBlend, r.blend);
  }
  // The masked picture, slowly turning and breathing.
  orvel::Event& striped =
      s.scripted({{kVarAdd, kAngle, 0, 50, 0}}, 35, FlatStripes, 120, 300, 64, 64);
  striped.set(fld::dZoom, 180.0f);
  striped.set(fld::dBlend, 100);
  // The frame count.
  orvel::Event& digits =
      s.scripted({{kVarSet, kL0, kCount, 0, 0}}, 42, FlatDigits, 380, 400, 10, 16);
  digits.set(fld::framesPerRow, 11);
  digits.set(fld::dGapSz, 2);
  digits.set(fld::dBlend, 100);
  // The scene's script: the fade in over 50 frames, out over the last 50, then on.
  const std::vector<Line> script = {
      {kVarAdd, kCount, 0, 100, 0},
      {kIfEqual, kCount, 0, 100, 3},
      {kVarSet, kScreenFade, 0, -10000, 0},
      {IfLess, kCount, 0, 51 * 100, 5},
      {kVarAdd, kScreenFade, 0, 200, 0},
      {IfLess, kCount, 0, 190 * 100, 7},
      {Goto, 8, 0, 0, 0},
      {kVarAdd, kScreenFade, 0, -200, 0},
      {kIfEqual, kCount, 0, 240 * 100, 11},
      {kVarSet, kScreenFade, 0, 0, 0},
      {SceneChange, next, 0, 0, 0},
  };
  s.scripted(script, 0, FlatRing, 0, 0, 1, 1).set(fld::state, orvel::EventStopped);
  fixture::EventFileSpec layout;
  layout.events = s.finish();
  WriteFile(dir / "flats.evt", fixture::EventDataFile(layout));
  records.push_back({scene, 600, "flats.evt"});
  return records;
}

std::vector<Line> Then(std::vector<Line> lines, const std::vector<Line>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The steered scene's pictures: a ship whose nose points the way of each digit of the
// numeric keypad (frame k for digit k, 5 the ship at rest), a chaser whose nose points
// in each of 16 directions, and a crosshair.
constexpr int kShip = 32, kChaser = 24, kShotSize = 8, kFanStep = 12;

// Frame `frame` of a strip of round bodies, each with a bright nose toward (nx, ny).
fixture::Picture Bodies(int size, int frames, void (*nose)(int frame, double& nx, double& ny),
                        uint32_t body, uint32_t tip) {
  fixture::Picture p{size * frames, size, {}};
  const double c = (size - 1) / 2.0, r = size / 2.0 - 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size * frames; ++x) {
      double nx = 0, ny = 0;
      nose(x / size, nx, ny);
      const double dx = x % size - c, dy = y - c;
      const double tx = dx - nx * r * 0.6, ty = dy - ny * r * 0.6;
      uint32_t colour = 0;
      if (dx * dx + dy * dy <= r * r) colour = body;
      if (tx * tx + ty * ty <= r * r * 0.12) colour = tip;
      p.pixels.push_back(colour);
    }
  return p;
}

void KeypadNose(int digit, double& nx, double& ny) {
  // Digits 1-9 as the keypad lays them out: 7 8 9 on top, 1 2 3 below.
  if (digit < 1 || digit == 5) return;
  const int column = (digit - 1) % 3 - 1, row = 1 - (digit - 1) / 3;
  const double length = std::sqrt(double(column * column + row * row));
  nx = column / length;
  ny = row / length;
}

void SixteenNose(int direction, double& nx, double& ny) {
  const double a = direction * 2 * std::numbers::pi / 16;
  nx = std::sin(a);
  ny = -std::cos(a);
}

uint32_t Crosshair(int x, int y) {
  return (x == 6 || y == 6) && !(x == 6 && y == 6) ? Rgb(255, 255, 255) : 0;
}

// A hot yellow shot with a white core.
uint32_t ShotBall(int x, int y) {
  const double dx = x - 3.5, dy = y - 3.5, d = dx * dx + dy * dy;
  if (d > 16) return 0;
  return d < 4 ? Rgb(255, 255, 230) : Rgb(255, 200, 40);
}

// The steered level's pictures: grass, dirt and stone tiles, round wanderers and trees.
constexpr int kTile = 16, kLevelWidth = 60, kLevelHeight = 40;
enum Tile : uint8_t { Grass = 1, Dirt = 5, Stone = 8 };

// A small hash of a position, for speckles and for the level's variety.
uint32_t Speckle(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Tiles 1-4 grass, 5-7 dirt, 8-11 stone, eight a row.
uint32_t Tiles(int x, int y) {
  const int t = y / kTile * 8 + x / kTile, tx = x % kTile, ty = y % kTile;
  const int n = static_cast<int>(Speckle(x, y) % 24);
  if (t >= Stone) {
    const bool joint = ty % 8 == 0 || (tx + (ty / 8) * 8 + t) % 16 == 0;
    const int v = joint ? 60 : 120 + n + (t - Stone) * 8;
    return Rgb(v, v, v + 10);
  }
  if (t >= Dirt) return Rgb(130 + n + (t - Dirt) * 6, 100 + n, 60);
  return Rgb(40 + n / 2, 120 + n * 2 + (t - Grass) * 6, 40);
}

uint32_t Wanderer(int x, int y) {
  const double dx = x - 11.5, dy = y - 13.5;
  if (dx * dx / 121 + dy * dy / 100 > 1) return 0;
  const bool eye = std::abs(std::abs(dx) - 4) < 1.6 && std::abs(dy + 3) < 2.2;
  if (eye) return Rgb(250, 250, 250);
  const int light = static_cast<int>(40 * (1 - (dx + dy + 20) / 40));
  return Rgb(90 + light, 60, 200 + light);
}

uint32_t Tree(int x, int y) {
  const double dx = x - 15.5, dy = y - 16;
  if (dx * dx + dy * dy < 15 * 15) {
    const int n = static_cast<int>(Speckle(x, y) % 40);
    return Rgb(20 + n / 2, 90 + n + static_cast<int>(-dy), 30);
  }
  if (y >= 28 && y < 47 && x >= 13 && x < 19) return Rgb(110, 70, 40);
  return 0;
}

// The level: stone all round and in a few blocks, a dirt path across, grass elsewhere.
std::vector<uint8_t> Level() {
  std::vector<uint8_t> cells;
  const auto block = [](int c, int r) {
    return (c >= 14 && c < 18 && r >= 8 && r < 20) || (c >= 30 && c < 42 && r >= 24 && r < 27) ||
           (c >= 44 && c < 48 && r >= 6 && r < 16) || (c >= 6 && c < 12 && r >= 28 && r < 32);
  };
  for (int r = 0; r < kLevelHeight; ++r)
    for (int c = 0; c < kLevelWidth; ++c) {
      const uint32_t h = Speckle(c, r);
      if (c == 0 || r == 0 || c == kLevelWidth - 1 || r == kLevelHeight - 1 || block(c, r))
        cells.push_back(static_cast<uint8_t>(Stone + h % 4));
      else if (r == 18 || r == 19 || c == 24)
        cells.push_back(static_cast<uint8_t>(Dirt + h % 3));
      else
        cells.push_back(static_cast<uint8_t>(Grass + h % 4));
    }
  return cells;
}

// The steered level's particles, in world space and drawn relative to the camera (the
// sorted layer's position over the map): a trail the ship leaves where it goes and
// sparks it strikes off the stone, both fired by its list at its position, and glowing
// motes drifting over the whole level.
void AddSteeredEmitters(SceneEvents& s, int32_t mapLayer, int32_t camera) {
  const auto emitter = [&](int32_t count, int32_t trail, int32_t life, int32_t move,
                           int32_t style) {
    orvel::Event e = fixture::MakeEmitter(count, trail);
    e.set(fld::state, orvel::EventStopped);  // fired by the ship's list
    e.set(fld::particleLife, life);
    e.set(fld::moveMode, move);
    e.set(fld::drawStyle, style);
    e.set(fld::timeScalePercent, 100);
    e.set(fld::anchorEvent, camera);
    e.set(fld::mapEvent, mapLayer);
    e.set(fld::directionRange, 256);
    return e;
  };
  const auto colours = [](orvel::Event& e, uint32_t start, uint32_t end) {
    e.set(fld::startRed, start & 255);
    e.set(fld::startGreen, start >> 8 & 255);
    e.set(fld::startBlue, start >> 16 & 255);
    e.set(fld::endRed, end & 255);
    e.set(fld::endGreen, end >> 8 & 255);
    e.set(fld::endBlue, end >> 16 & 255);
  };
  // A random walk of up to range / 2 hundredths of a pixel either way each frame.
  const auto wander = [](orvel::Event& e, int32_t range) {
    e.set(fld::walkRangeX, range);
    e.set(fld::walkOffsetX, range / 2);
    e.set(fld::walkRangeY, range);
    e.set(fld::walkOffsetY, range / 2);
  };
  // The trail: slow, fading dots about the ship's middle, wandering a little.
  orvel::Event trail = emitter(160, 0, 45, 5, 7);
  trail.set(fld::spawnRangeX, 10);
  trail.set(fld::spawnOffsetX, -kShip / 2 + 5);
  trail.set(fld::spawnRangeY, 10);
  trail.set(fld::spawnOffsetY, -kShip / 2 + 5);
  trail.set(fld::speedRange, 30);
  wander(trail, 40);
  colours(trail, Rgb(120, 200, 255), Rgb(10, 20, 60));
  s.add(trail);
  // The sparks: additive streaks flying out from the ship's middle and bouncing off the
  // stone.
  orvel::Event sparks = emitter(120, 4, 24, 3, 26);
  sparks.set(fld::spawnOffsetX, -kShip / 2);
  sparks.set(fld::spawnRangeX, 1);
  sparks.set(fld::spawnOffsetY, -kShip / 2);
  sparks.set(fld::spawnRangeY, 1);
  sparks.set(fld::emitSpeed, 150);
  sparks.set(fld::speedRange, 250);
  sparks.set(fld::tileMin, Stone);
  sparks.set(fld::tileMax, Stone + 3);
  sparks.set(fld::bouncePercent, 50);
  colours(sparks, Rgb(255, 230, 120), Rgb(120, 30, 0));
  s.add(sparks);
  // The glows: additive crosses that come and go all over the level on their own.
  orvel::Event glows = emitter(96, 0, 150, 5, 24);
  glows.set(fld::state, orvel::EventActive);
  glows.set(fld::emitInterval, 3);
  glows.set(fld::burstCount, 2);
  glows.set(fld::spawnRangeX, kLevelWidth * kTile);
  glows.set(fld::spawnRangeY, kLevelHeight * kTile);
  glows.set(fld::speedRange, 20);
  wander(glows, 60);
  colours(glows, Rgb(255, 255, 140), Rgb(20, 60, 10));
  s.add(glows);
}

// A scrolling tile-map level seen from above that the player steers: a ship moved 8 ways
// by the arrow keys or the first gamepad, a chaser that steers toward it and turns its
// nose to it, and wanderers that bounce about, all held off the stone by the map
// collision; the camera layers follow the ship, and a sorted layer draws ship, chaser,
// wanderers and trees by where they stand, so that one passes behind a tree whose base
// lies below its own. Z fires fans of shots, X holds the game still. A crosshair sits on
// the mouse. Space or button 1 of the gamepad goes on to scene `next`.
std::vector<fixture::SceneEntry> WriteSteeredScene(const std::filesystem::path& dir, int32_t scene,
                                                   int32_t next) {
  enum : int32_t {
    IfNonZero = 4,
    Goto = 5,
    VarCopyFromEvent = 7,
    GotoEnd = 8,
    EventStop = 10,
    VarMul = 15,
    HitTestBox = 19,
    VarAnd = 22,
    MoveToward = 46,
    AnimSet = 54,
    DirToEvent16 = 67,
    MapCollide = 76,
    EventPause = 78,
    EventResume = 79,
    MoveToMouse = 84,
    Move8ByInputKeypad = 86,
    HitPushOut = 91,
    DirOfVelocity16 = 110,
    EmitterFire = 118,
    EventSpawnFan = 123,
    IfPadButton = 163,
    MapCollideKeepVelocity = 227,
  };
  enum : int32_t { RetVal = 1, NowAnm = 21, KeySpace = 84, KeyZ = 86, KeyX = 87 };
  enum : int32_t { B0 = 100, B1, B2, B3, B4, F0 = 400, F1, F2, F3, F4, F5, F6, F7 };
  // The font at the image number the labels draw from.
  enum : int32_t { TileSet, Ship, Font, Chaser, Walker, TreeImage, Cross, Shot };
  static_assert(int32_t{Font} == int32_t{Images::Font});
  const std::vector<std::pair<std::string, plat::Bytes>> images = {
      {"steer_tiles.bmp", fixture::BmpBytes(Paint(8 * kTile, 2 * kTile, Tiles))},
      {"steer_ship.bmp",
       fixture::BmpBytes(Bodies(kShip, 10, KeypadNose, Rgb(70, 150, 230), Rgb(255, 240, 120)))},
      {"font.bmp", plat::SystemFontBitmapFile()},
      {"steer_chaser.bmp",
       fixture::BmpBytes(Bodies(kChaser, 16, SixteenNose, Rgb(200, 60, 60), Rgb(255, 200, 200)))},
      {"steer_walker.bmp", fixture::BmpBytes(Paint(24, 24, Wanderer))},
      {"steer_tree.bmp", fixture::BmpBytes(Paint(32, 48, Tree))},
      {"steer_cross.bmp", fixture::BmpBytes(Paint(13, 13, Crosshair))},
      {"steer_shot.bmp", fixture::BmpBytes(Paint(kShotSize, kShotSize, ShotBall))},
  };
  std::vector<fixture::SceneEntry> records;
  for (const auto& [name, bytes] : images) {
    WriteFile(dir / name, bytes);
    records.push_back({scene, 100, name});
  }
  const std::vector<uint8_t> level = Level();
  WriteFile(dir / "steer.map",
            fixture::MapFile(kLevelWidth, kLevelHeight, level, kTile, TileSet, 8, Stone));
  records.push_back({scene, 500, "steer.map"});

  // The main events, walked after the layer range: a record that keeps the layers off
  // index 0 (an emitter's map event must be nonzero), the two layers, the emitters, the
  // labels and the crosshair. Then the layer range, the events the layers draw, and the
  // lists.
  constexpr int kWanderers = 4, kTrees = 28, kShots = 15;
  enum : int32_t {
    MapLayer = 1,
    SortedLayer,
    Trail,
    Sparks,
    Glows,
    MainCount = 15,
    Frames = MainCount,
    ShipIndex
  };
  constexpr int32_t kFirstWanderer = ShipIndex + 2, kLastWanderer = kFirstWanderer + kWanderers - 1;
  constexpr int32_t kFirstShot = kLastWanderer + 1 + kTrees, kLastShot = kFirstShot + kShots - 1;
  constexpr int32_t kCameraList = kLastShot + 1, kWalkList = kCameraList + 1,
                    kShotList = kWalkList + 1;
  SceneEvents s;
  s.add(fixture::MakeEvent(orvel::DataTableEvent, orvel::EventSuspended));
  for (int32_t kind : {orvel::MapLayerEvent, orvel::SortedLayerEvent}) {
    orvel::Event layer = fixture::MakeEvent(kind);
    layer.set(fld::dLayer, 1);
    layer.set(fld::dDrawFn, 1);   // the map opaque
    layer.set(fld::moveType, 3);  // its list alone moves it
    layer.set(fld::functionListEvent, kCameraList);
    s.add(layer);
  }
  AddSteeredEmitters(s, MapLayer, SortedLayer);
  s.label(16, 448, "arrows, pad");
  s.label(112, 448, ": steer");
  s.label(16, 460, "space, btn1");
  s.label(112, 460, ": go on");
  s.label(272, 448, "z, btn2");
  s.label(336, 448, ": fire");
  s.label(272, 460, "x, btn3");
  s.label(336, 460, ": pause");
  // The crosshair, which also holds the game still while x is held: everything but
  // itself is paused, and resumed once x is let go.
  s.scripted({{MoveToMouse, 0, 0, 0, 0},
              {kIfEqual, KeyX, 0, 100, 4},
              {EventPause, 0, 0, 0, 0},
              {GotoEnd, 0, 0, 0, 0},
              {EventResume, 0, 0, 0, 0}},
             0, Cross, 0, 0, 13, 13);

  // One frame an animation: animation k shows frame k.
  orvel::Event table = fixture::MakeEvent(orvel::DataTableEvent, orvel::EventSuspended);
  for (int k = 0; k < 16; ++k) table.set(fld::animationEntry(k), k);
  s.add(table);
  // The ship: pushed off the stone, striking sparks when it was, leaving its trail,
  // pushed off the wanderers, then steered for the next frame. Z fires a fan of shots the
  // way it heads (DirOfVelocity16 keeps the last heading while it stands), at most one
  // fan every 12 frames.
  orvel::Event& ship = s.scripted({{MapCollide, MapLayer, B0, Stone, 15},
                                   {IfNonZero, B0, 2, 3},
                                   {EmitterFire, Sparks, 10, CXnpos, CYnpos},
                                   {EmitterFire, Trail, 2, CXnpos, CYnpos},
                                   {HitPushOut, kFirstWanderer, kLastWanderer, B3, 15},
                                   {Move8ByInputKeypad, 400, 0, 0, 0},
                                   {AnimSet, 0, NowAnm, 0, 0},
                                   {DirOfVelocity16, B4, 0, 0, 0},
                                   {IfGreater, B2, 0, 0, 11},
                                   {VarAdd, B2, 0, -100, 0},
                                   {Goto, 17, 0, 0, 0},
                                   {kIfEqual, KeyZ, 0, 100, 17},
                                   {VarSet, F3, B4, 0, 0},
                                   {VarMul, F3, 0, 1600, 0},
                                   {VarAdd, F3, 0, -2 * kFanStep * 100, 0},
                                   {EventSpawnFan, kFirstShot, kLastShot, F2, F6},
                                   {VarSet, B2, 0, 1200, 0},
                                   {IfPadButton, 1, 1, 19, 0},
                                   {kIfEqual, KeySpace, 0, 100, 20},
                                   {SceneChange, next, 0, 0, 0}},
                                  0, Ship, 440, 300, kShip, kShip);
  // The fan: five shots at 6 pixels a frame, kFanStep angle steps apart, from the
  // ship's middle.
  ship.set(fld::f(2), 5.0f);
  ship.set(fld::f(4), 6.0f);
  ship.set(fld::f(5), static_cast<float>(kFanStep));
  ship.set(fld::f(6), static_cast<float>(kShip / 2 - kShotSize / 2));
  ship.set(fld::f(7), static_cast<float>(kShip / 2 - kShotSize / 2));
  ship.set(fld::dLayer, 1);
  ship.set(fld::animTableEvent, Frames);
  ship.set(fld::framesPerRow, 10);
  ship.set(fld::initAnim, int16_t{5});
  ship.set(fld::initFrame, int16_t{5});
  ship.set(fld::centreOffsetX, kShip / 2);
  ship.set(fld::centreOffsetY, kShip / 2);
  ship.set(fld::cHitX1, 5);
  ship.set(fld::cHitY1, 12);
  ship.set(fld::cHitX2, 26);
  ship.set(fld::cHitY2, 28);

  orvel::Event& chaser = s.scripted({{MapCollide, MapLayer, B0, Stone, 15},
                                     {MoveToward, ShipIndex, 150, 0, 0},
                                     {DirToEvent16, ShipIndex, 0, B1, 0},
                                     {AnimSet, 0, B1, 0, 0}},
                                    0, Chaser, 120, 120, kChaser, kChaser);
  chaser.set(fld::dLayer, 1);
  chaser.set(fld::animTableEvent, Frames);
  chaser.set(fld::framesPerRow, 16);
  chaser.set(fld::centreOffsetX, kChaser / 2);
  chaser.set(fld::centreOffsetY, kChaser / 2);
  chaser.set(fld::cHitX1, 3);
  chaser.set(fld::cHitY1, 8);
  chaser.set(fld::cHitX2, 20);
  chaser.set(fld::cHitY2, 21);

  // Wanderers: feet boxes in the lower half of their frame, set off at their own speeds.
  const float speeds[kWanderers][2] = {
      {1.75f, 1.25f}, {-1.5f, 1.0f}, {1.0f, -1.75f}, {-2.0f, -0.75f}};
  const int starts[kWanderers][2] = {{520, 120}, {700, 360}, {120, 500}, {860, 520}};
  for (int k = 0; k < kWanderers; ++k) {
    orvel::Event w = fixture::MakeSprite(0, Walker, starts[k][0], starts[k][1], 24, 24);
    w.set(fld::dLayer, 1);
    w.set(fld::moveType, 1);
    w.set(fld::functionListEvent, kWalkList);
    w.set(fld::cHitX1, 3);
    w.set(fld::cHitY1, 14);
    w.set(fld::cHitX2, 20);
    w.set(fld::cHitY2, 23);
    w.set(fld::f(0), speeds[k][0]);
    w.set(fld::f(1), speeds[k][1]);
    s.add(w);
  }
  // Trees on the grass, their bases (cHitY2) at the foot of the trunk.
  for (int k = 0, n = 0; k < kTrees; ++n) {
    const int c = 2 + static_cast<int>(Speckle(n, 7) % (kLevelWidth - 4));
    const int r = 2 + static_cast<int>(Speckle(n, 11) % (kLevelHeight - 5));
    if (level[static_cast<size_t>(r * kLevelWidth + c)] >= Dirt) continue;
    orvel::Event tree = fixture::MakeSprite(0, TreeImage, c * kTile - 8, r * kTile - 32, 32, 48);
    tree.set(fld::dLayer, 1);
    tree.set(fld::cHitY2, 46);
    s.add(tree);
    ++k;
  }
  // Shots, stopped until a fan sends them off; their list stops them again.
  for (int k = 0; k < kShots; ++k) {
    orvel::Event shot = fixture::MakeSprite(0, Shot, 0, 0, kShotSize, kShotSize);
    shot.set(fld::state, orvel::EventStopped);
    shot.set(fld::dLayer, 1);
    shot.set(fld::moveType, 1);
    shot.set(fld::functionListEvent, kShotList);
    shot.set(fld::cHitX1, 1);
    shot.set(fld::cHitY1, 1);
    shot.set(fld::cHitX2, kShotSize - 2);
    shot.set(fld::cHitY2, kShotSize - 2);
    s.add(shot);
  }
  // The camera: both layers keep the ship in the middle of the screen.
  const int32_t camera =
      s.add(fixture::MakeFunctionList({{VarCopyFromEvent, CXnpos, ShipIndex, CXnpos, 0},
                                       {VarAdd, CXnpos, 0, -(320 - kShip / 2) * 100, 0},
                                       {VarCopyFromEvent, CYnpos, ShipIndex, CYnpos, 0},
                                       {VarAdd, CYnpos, 0, -(240 - kShip / 2) * 100, 0}}));
  // A wanderer: its speed from f0, f1 on the first frame; against stone it is pushed out
  // and turns back across each side it hit.
  const int32_t walk =
      s.add(fixture::MakeFunctionList({{kIfEqual, CXadd, 0, 0, 3},
                                       {VarSet, CXadd, F0, 0, 0},
                                       {VarSet, CYadd, F1, 0, 0},
                                       {MapCollideKeepVelocity, MapLayer, B0, Stone, 15},
                                       {VarAnd, B1, B0, 2 | 8, 0},
                                       {IfNonZero, B1, 6, 7},
                                       {VarMul, CXadd, 0, -100, 0},
                                       {VarAnd, B1, B0, 1 | 4, 0},
                                       {IfNonZero, B1, 9, 10},
                                       {VarMul, CYadd, 0, -100, 0}}));
  // A shot ends on the stone or on a wanderer.
  const int32_t shotList =
      s.add(fixture::MakeFunctionList({{MapCollide, MapLayer, B0, Stone, 15},
                                       {IfNonZero, B0, 4, 2},
                                       {HitTestBox, kFirstWanderer, kLastWanderer, 0, 0},
                                       {IfNonZero, RetVal, 4, 5},
                                       {EventStop, 0, 0, 0, 0}}));
  if (camera != kCameraList || walk != kWalkList || shotList != kShotList) {
    std::fprintf(stderr, "make_demo: the steered level's lists are not where its events look\n");
    std::exit(1);
  }

  fixture::EventFileSpec layout;
  layout.events = s.finish();
  layout.mainEventCount = MainCount;
  layout.layerEventFirst = MainCount;
  layout.layerEventCount = static_cast<int32_t>(layout.events.size()) - MainCount;
  WriteFile(dir / "steer.evt", fixture::EventDataFile(layout));
  records.push_back({scene, 600, "steer.evt"});
  return records;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo FOLDER\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  std::vector<fixture::SceneEntry> records = {
      {0, 10000, plat::Utf8ToCp932("Orvel デモ")},
      {0, 10100, "640"},
      {0, 10110, "480"},
      {0, 10200, "1"},
  };
  auto add = [&](const std::vector<fixture::SceneEntry>& more) {
    records.insert(records.end(), more.begin(), more.end());
  };
  WriteSounds(dir);
  // Scene 1: every family of draw types for four seconds to the tune, then the text of
  // scene 4.
  add(WriteDrawTypeScene(dir, 1,
                         {{VarAdd, G2, 0, 100, 0},
                          {IfEqual, G2, 0, 240 * 100, 3},
                          {SceneChange, 4, 0, 0, 0},
                          {IfEqual, G2, 0, 100, 5},
                          {MidiPlay, 1, 0, 1, 0}}));
  // Scene 4: a typewriter line and a message window; "yes" goes on to the steered scene.
  add(WriteTextScene(dir, 4, 5));
  // Scene 5: the player steers until Space or button 1, then the flats.
  add(WriteSteeredScene(dir, 5, 6));
  // Scene 6: flats for four seconds, then the bouncing balls.
  add(WriteFlatScene(dir, 6, 2));
  // Scene 2: sideways; save after three seconds, on to scene 3 after six.
  add(WriteBounceScene(dir, 2, 0x40C0FF, 3, 0,
                       Then(Bounce(0, CXnpos, CXadd, 16, 592, 3), {{VarAdd, G0, 0, 100, 0},
                                                                   {IfEqual, G0, 0, 180 * 100, 11},
                                                                   {SaveRequest, 0, 0, 0, 0},
                                                                   {IfEqual, G0, 0, 360 * 100, 13},
                                                                   {SceneChange, 3, 0, 0, 0}})));
  // Scene 3: up and down; after two seconds the save brings scene 2 back as it was.
  add(WriteBounceScene(
      dir, 3, 0xFF8040, 0, 4,
      Then(Bounce(0, CYnpos, CYadd, 16, 432, 4), {{VarAdd, G1, 0, 100, 0},
                                                  {IfEqual, G1, 0, 120 * 100, 11},
                                                  {SaveLoadRequest, 0, 0, 0, 0}})));
  return WriteFile(dir / "scene.scn", fixture::SceneFileBytes(records)) ? 0 : 1;
}
