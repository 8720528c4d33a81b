/*
 * Narrows drawing to a part of the scene's view, or restores the whole view, giving the 2-D clip
 * and the 3-D viewport the same bounds.
 */
#include "draw/view_clip.h"

#include <algorithm>

#include "d3d/d3d_device.h"
#include "draw/primitives.h"
#include "engine/engine.h"

namespace orvel {

void SetViewClip(Engine& engine, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const plat::Rect& v = engine.scene.sceneViewRect;
  // With a view from 0 to 640 across, a request from -20 to 300 becomes 0 to 300.
  left = std::max(left, v.left);
  top = std::max(top, v.top);
  right = std::min(right, v.right);
  bottom = std::min(bottom, v.bottom);
  elDraw::SetClipRect(engine, left, top, right, bottom);
  if (engine.d3d.use3D) el4D::SetViewport(engine, left, top, right, bottom);
}

void ResetViewClip(Engine& engine) {
  const plat::Rect& v = engine.scene.sceneViewRect;
  elDraw::ResetClipToView(engine);
  if (engine.d3d.use3D) el4D::SetViewport(engine, v.left, v.top, v.right, v.bottom);
}

}  // namespace orvel
