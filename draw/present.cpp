/*
 * Fills the back buffer or an object surface, shows the back buffer on the primary surface, and
 * brings lost surfaces back. Present waits for the vertical blank if asked and then goes through
 * Repaint, which calls RestoreAll when the primary reports a loss. RestoreAll works from the
 * shared DrawState and D3DState and reloads named objects from their recorded source.
 */
#include "draw/present.h"

#include <span>

#include "d3d/flats.h"
#include "draw/surfaces.h"
#include "engine/engine.h"

namespace orvel::elDraw {
namespace {

void Fill(Engine& engine, const plat::Rect* rect, uint32_t pixel) {
  if (plat::Surface* target = engine.draw.backBuffer) target->fill(rect, pixel);
}

}  // namespace

void ClearBackBuffer(Engine& engine) {
  plat::Rect r{0, 0, engine.draw.screenWidth, engine.draw.screenHeight};
  Fill(engine, &r, 0);
}

void ClearObject(Engine& engine, int index) {
  SurfaceRecord* rec = SurfaceAt(engine.draw, index);
  if (!rec || !rec->surface) return;
  plat::Rect r{0, 0, rec->surfaceWidth, rec->surfaceHeight};
  rec->surface->fill(&r, 0);
}

void FillBackBuffer(Engine& engine) {
  Fill(engine, nullptr, engine.draw.fillColor);
}

void FillRect(Engine& engine, int left, int top, int right, int bottom, uint32_t pixel) {
  plat::Rect r{left, top, right, bottom};
  Fill(engine, &r, pixel);
}

void Present(Engine& engine) {
  DrawState& d = engine.draw;
  if (!d.directDraw || !d.primarySurface || !d.backBuffer) return;
  // A failed wait drops this frame: nothing is shown and no restore is tried.
  if (engine.app.vsyncEnabled && !d.directDraw->waitVerticalBlank()) return;
  Repaint(engine);
}

void Repaint(Engine& engine) {
  DrawState& d = engine.draw;
  if (!d.directDraw || !d.primarySurface || !d.backBuffer) return;
  // After a loss the frame is not shown again here; that is left to the next call.
  if (d.directDraw->presentToPrimary(*d.backBuffer, d.presentSrcRect, d.presentDestRect) ==
      plat::SurfaceResult::Lost)
    RestoreAll(engine);
}

void RestoreAll(Engine& engine) {
  DrawState& d = engine.draw;
  if (!d.directDraw) return;
  d.directDraw->restorePrimary();
  if (d.backBufferStore && d.backBufferStore->lost()) d.backBufferStore->restore();
  D3DState& t = engine.d3d;
  if (t.zBuffer && t.zBuffer->lost()) t.zBuffer->restore();
  // A flat in use whose buffer could not be made gets another try; flat 0 is reserved.
  for (int32_t i = 0; i < kFlatCount; ++i) {
    const uint32_t fvf = t.flats[static_cast<size_t>(i)].fvf;
    if (fvf != 0 && fvf < kFvfInUseBelow) el4D::CreateVertexBuffer(engine, i);
  }
  // Surfaces below kFirstObjectSurface are only restored, with no image reloaded into them.
  for (SurfaceRecord& r : std::span(d.surfaces).first(kFirstObjectSurface))
    if (r.surface && r.surface->lost()) r.surface->restore();
  // The reloads below take their colour key from this shared field, so it is set per object and
  // put back at the end. SwapPack can call RestoreAll again from its blit loop, and the inner call
  // must leave the outer object's key in force.
  const int32_t keptKey = d.loadColorKey;
  for (size_t i = kFirstObjectSurface; i < d.surfaces.size(); ++i) {
    SurfaceRecord& r = d.surfaces[i];
    if (r.objectName.empty() || !r.surface || !r.surface->lost()) continue;
    r.surface->restore();
    if (r.objectName[0] == '*') continue;  // blank objects come back undrawn
    d.loadColorKey = r.colorKey;
    // A copy, because SwapPack clears the record's objectName before it has finished with the
    // name.
    const std::string name = r.objectName;
    const int index = static_cast<int>(i);
    if (r.fromPack == 1)
      SwapPack(engine, name, index, r.reloadKind);
    else
      SwapObject(engine, name, index, r.reloadKind);
  }
  d.loadColorKey = keptKey;
}

}  // namespace orvel::elDraw
