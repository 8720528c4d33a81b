// Scopes that change the render target or the clip rectangle and set them back when
// they end.
#pragma once
#include <cstdint>

#include "engine/engine.h"

namespace orvel {

// The clip rectangle becomes the whole of the surface.
inline void ClipToWhole(DrawState& d, const plat::Surface& s) {
  d.clipLeft = 0;
  d.clipTop = 0;
  d.clipRight = s.width();
  d.clipBottom = s.height();
}

// The clip rectangle in force is kept and set back.
class ClipScope {
 public:
  explicit ClipScope(DrawState& d)
      : d_(d), left_(d.clipLeft), top_(d.clipTop), right_(d.clipRight), bottom_(d.clipBottom) {}
  ~ClipScope() {
    d_.clipLeft = left_;
    d_.clipTop = top_;
    d_.clipRight = right_;
    d_.clipBottom = bottom_;
  }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  DrawState& d_;
  int32_t left_, top_, right_, bottom_;
};

// The render target becomes surface object `index`; with clipToSurface the clip
// rectangle becomes the whole of it. ok() is false, and nothing changed, when the object
// has no surface.
class RenderTargetScope {
 public:
  RenderTargetScope(Engine& engine, int32_t index, bool clipToSurface)
      : d_(engine.draw), clip_(d_), target_(d_.backBuffer) {
    plat::Surface* s = SurfaceOf(d_, index);
    if (!s) return;
    d_.backBuffer = s;
    if (clipToSurface) ClipToWhole(d_, *s);
    ok_ = true;
  }
  ~RenderTargetScope() { d_.backBuffer = target_; }
  RenderTargetScope(const RenderTargetScope&) = delete;
  RenderTargetScope& operator=(const RenderTargetScope&) = delete;
  bool ok() const { return ok_; }

 private:
  DrawState& d_;
  ClipScope clip_;
  plat::Surface* target_;
  bool ok_ = false;
};

}  // namespace orvel
