// Writes the game of the real-display input check into the folder named on the command
// line: a script that latches, in globals g0 to g4, what it saw of the player's input
// through each kind of key test, and on Q saves the game to slot 1 and quits.
#include <array>
#include <cstdio>

#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "tests/support/function_numbers.h"

namespace {

namespace fn = support::fn;

using Line = std::array<int32_t, 5>;

enum : int32_t {
  kRetVal = 1,
  kXnpos = 13,
  kYnpos = 14,
  kB0 = 100,
  kG0 = 500,
  kKeyRight = 601,
  kHoldRight = 671,
};
enum : int32_t { kVkRight = 0x27, kVkK = 0x4B, kVkQ = 0x51 };

const std::vector<Line> kScript = {
    {fn::IfKeyDown, kVkRight, 0, 2, 0},  // g0: the system reports Right down
    {fn::VarSet, kG0, 0, 100, 0},
    {fn::IfEqual, kKeyRight, 0, 100, 4},  // g1: the read key state of Right
    {fn::VarSet, kG0 + 1, 0, 100, 0},
    {fn::KeyScan, kB0, kVkK, kVkK, 0},  // g2: K found by a scan
    {fn::IfEqual, kRetVal, 0, 100, 7},
    {fn::VarSet, kG0 + 2, 0, 100, 0},
    {fn::IfGreaterEqual, kHoldRight, 0, 200, 9},  // g3: Right held two frames or more
    {fn::VarSet, kG0 + 3, 0, 100, 0},
    {fn::MoveToMouse, 0, 0, 0, 0},  // g4: the sprite followed the mouse to (100, 60)
    {fn::IfEqual, kXnpos, 0, 10000, 13},
    {fn::IfEqual, kYnpos, 0, 6000, 13},
    {fn::VarSet, kG0 + 4, 0, 100, 0},
    {fn::IfKeyDown, kVkQ, 0, 16, 0},
    {fn::SaveRequest, 1, 0, 0, 0},
    {fn::SceneQuit, 0, 0, 0, 0},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_input_game FOLDER\n");
    return 2;
  }
  fixture::EventFileSpec scene;
  scene.events = fixture::ScriptedSprite(kScript);
  scene.viewRect = {0, 0, 320, 240};
  const std::string dir = argv[1];
  std::FILE* f = std::fopen((dir + "/s1.evt").c_str(), "wb");
  if (!f) return 1;
  const plat::Bytes events = fixture::EventDataFile(scene);
  std::fwrite(events.data(), 1, events.size(), f);
  std::fclose(f);
  f = std::fopen((dir + "/scene.scn").c_str(), "wb");
  if (!f) return 1;
  const plat::Bytes records = fixture::SceneFileBytes({{0, 10000, "input-check"},
                                                       {0, 10100, "320"},
                                                       {0, 10110, "240"},
                                                       {0, 10200, "0"},
                                                       {1, 600, "s1.evt"}});
  std::fwrite(records.data(), 1, records.size(), f);
  return std::fclose(f) == 0 ? 0 : 1;
}
