// State of the 3-D layer: whether a 3-D device exists and whether 3-D drawing is on.
#pragma once
#include <cstdint>

namespace orvel {

struct D3DState {
  bool d3dDevice = false;  // a 3-D device renders into the back buffer
  int32_t use3D = 0;
  int32_t currentTexture = 65535;
  int32_t fadeFlat = -1;
  // The texture filters that the layer or pass drawing now chose: 1 point, 2 linear.
  int32_t minFilterMode = 1, magFilterMode = 1;
};

}  // namespace orvel
