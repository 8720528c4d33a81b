#include "d3d/d3d_device.h"

#include "engine/engine.h"

namespace orvel::el4D {

// The 3-D rasteriser is not part of this build yet: there is no 3-D device, so the
// probe at boot leaves use3D at 0 and no 3-D call is made.
int Init(Engine& engine) {
  engine.d3d.d3dDevice = false;
  return 0;
}

bool BeginScene(Engine& engine) {
  return engine.d3d.d3dDevice;
}
void EndScene(Engine&) {}
void Clear(Engine&) {}

int LoadTexture(Engine&, const std::string&, int, int32_t* hasAlpha) {
  if (hasAlpha) *hasAlpha = 0;
  return 0;
}

// Without a 3-D device the scene has no textures and no event has a flat.
void KeySceneTextures(Engine&, int32_t, int32_t) {}
void SetFlatColor(Engine&, int32_t, FlatVertices, float, float, float) {}

void Shutdown(Engine& engine) {
  engine.d3d.d3dDevice = false;
  engine.d3d.use3D = 0;
}

}  // namespace orvel::el4D

namespace orvel {
void ReleaseEventFlats(Engine&) {}
}  // namespace orvel
