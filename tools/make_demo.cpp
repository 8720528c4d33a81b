// Writes the bundled demo game into the folder named on the command line.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/cp932.h"
#include "tests/fixture/game_builder.h"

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
      {1, 600, "scene1.evt"},
  };
  const plat::Bytes bytes = fixture::SceneFileBytes(records);
  std::ofstream out(dir / "scene.scn", std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
