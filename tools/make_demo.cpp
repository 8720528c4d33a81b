// Writes the bundled demo game into the folder named on the command line: scripted
// sprites bouncing in two scenes, a save in the first, and a load from the second that
// brings the first back as it was saved.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/cp932.h"
#include "tests/fixture/game_builder.h"
#include "tests/fixture/game_data.h"

namespace {

using Line = std::array<int32_t, 5>;
namespace fld = orvel::fld;

enum Function : int32_t {
  Goto = 5,
  VarSet = 6,
  VarAdd = 14,
  SceneChange = 36,
  IfEqual = 39,
  IfLess = 43,
  IfGreater = 44,
  SaveRequest = 137,
  SaveLoadRequest = 138,
};
enum Variable : int32_t { CXnpos = 13, CYnpos = 14, CXadd = 18, CYadd = 19, G0 = 500, G1 = 501 };

void Write(const std::filesystem::path& path, const plat::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A round sprite of one colour on the black that the colour key removes.
fixture::Picture Ball(uint32_t colour) {
  fixture::Picture p{32, 32, std::vector<uint32_t>(32 * 32, 0)};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int dx = 2 * x - 31, dy = 2 * y - 31;
      if (dx * dx + dy * dy <= 31 * 31) p.pixels[static_cast<size_t>(y * 32 + x)] = colour;
    }
  return p;
}

// A sprite drawn with image 0 that runs the list at index list.
orvel::Event Sprite(int32_t list, int32_t x, int32_t y, float vx, float vy) {
  orvel::Event e = fixture::MakeEvent(orvel::SpriteEvent);
  e.set(fld::dLayer, -1);
  e.set(fld::moveType, 1);
  e.set(fld::functionListEvent, list);
  e.set(fld::cInitX, x);
  e.set(fld::cInitY, y);
  e.set(fld::cXadd, vx);
  e.set(fld::cYadd, vy);
  e.set(fld::dBMPID, 0);
  e.set(fld::dDrawFn, 0);
  e.set(fld::frameWidth, 32);
  e.set(fld::frameHeight, 32);
  e.set(fld::framesPerRow, 1);
  return e;
}

// Lines that turn the velocity around at the edges of [low, high] on one axis; they
// take lines first .. first + 5.
std::vector<Line> Bounce(int32_t first, int32_t position, int32_t velocity, int32_t low,
                         int32_t high, int32_t speed) {
  return {
      {IfLess, position, 0, high * 100, first + 2},
      {Goto, first + 3, 0, 0, 0},
      {VarSet, velocity, 0, -speed * 100, 0},
      {IfGreater, position, 0, low * 100, first + 5},
      {Goto, first + 6, 0, 0, 0},
      {VarSet, velocity, 0, speed * 100, 0},
  };
}

void WriteScene(const std::filesystem::path& file, std::vector<Line> lines, float vx, float vy) {
  fixture::EventFileSpec spec;
  spec.events = {Sprite(1, 100, 200, vx, vy), fixture::MakeFunctionList(lines)};
  Write(file, fixture::EventDataFile(spec));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo FOLDER\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::vector<fixture::SceneEntry> records = {
      {0, 10000, plat::Utf8ToCp932("Orvel デモ")},
      {0, 10100, "640"},
      {0, 10110, "480"},
      {0, 10200, "1"},
      {1, 100, "ball1.bmp"},
      {1, 600, "scene1.evt"},
      {2, 100, "ball2.bmp"},
      {2, 600, "scene2.evt"},
  };
  Write(dir / "scene.scn", fixture::SceneFileBytes(records));
  Write(dir / "ball1.bmp", fixture::BmpBytes(Ball(0x40C0FF)));
  Write(dir / "ball2.bmp", fixture::BmpBytes(Ball(0xFF8040)));

  // Scene 1: bounce sideways; save after three seconds, go to scene 2 after six.
  std::vector<Line> first = Bounce(0, CXnpos, CXadd, 16, 592, 3);
  for (const Line& l : std::vector<Line>{
           {VarAdd, G0, 0, 100, 0},
           {IfEqual, G0, 0, 180 * 100, 9},
           {SaveRequest, 0, 0, 0, 0},
           {IfEqual, G0, 0, 360 * 100, 11},
           {SceneChange, 2, 0, 0, 0},
       })
    first.push_back(l);
  WriteScene(dir / "scene1.evt", first, 3, 0);

  // Scene 2: bounce up and down; after two seconds load the save, back to scene 1.
  std::vector<Line> second = Bounce(0, CYnpos, CYadd, 16, 432, 4);
  for (const Line& l : std::vector<Line>{
           {VarAdd, G1, 0, 100, 0},
           {IfEqual, G1, 0, 120 * 100, 9},
           {SaveLoadRequest, 0, 0, 0, 0},
       })
    second.push_back(l);
  WriteScene(dir / "scene2.evt", second, 0, 4);
  return 0;
}
