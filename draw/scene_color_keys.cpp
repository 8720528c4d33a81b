#include "draw/scene_color_keys.h"

#include "draw/surfaces.h"
#include "engine/engine.h"

namespace orvel::elDraw {

void KeySceneImages(Engine& engine, int32_t mode, int32_t colour) {
  if (mode != KeyBlack && mode != KeyTopLeftPixel && mode != KeyGivenColour) return;
  const int32_t key = mode == KeyBlack ? 0 : colour;
  // An image that did not load holds 0, the internal surface, which keeps its own key.
  for (int32_t index : engine.scene.imageSurfaces) {
    if (index < kFirstObjectSurface) continue;
    if (mode == KeyTopLeftPixel)
      SetObjectColorKeyFromPixel(engine, index);
    else
      SetObjectColorKey(engine, index, key);
  }
  const int32_t scratch = engine.draw.scratchSurface;
  if (scratch >= kFirstObjectSurface) SetObjectColorKey(engine, scratch, key);
}

}  // namespace orvel::elDraw
