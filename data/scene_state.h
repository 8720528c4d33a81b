// State of the scene being played: what its event data file's header and trailer say
// and the lists of the resources it loaded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/map_file.h"
#include "platform/geometry.h"

namespace orvel {

struct SceneState {
  plat::Rect sceneViewRect{0, 0, 640, 480};
  int32_t sceneColorKeyMode = 0;  // 0 black, 1 each image's top-left pixel, 2 sceneColorKey
  int32_t sceneColorKey = 0;      // 0x00BBGGRR
  int32_t imageCount = 0;
  std::vector<int32_t> imageSurfaces;    // both copies: n and imageCount + n
  std::vector<MapRecord> maps;           // in the order of the scene's map records
  std::vector<std::string> textStrings;  // code page 932
};

}  // namespace orvel
