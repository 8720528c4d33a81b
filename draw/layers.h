// The layer events: a camera (kind 11), a tile map (12), and the depth (13) and sorted
// (14) layers. Each frame a layer runs its motion type and, while it is active and the
// frame is drawn, draws what it owns at once: its map, or the active sprites of the
// layer range that share its dLayer, placed relative to its position.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// Puts the four layer frame functions into their slots of the kind table.
void InstallLayerKinds(Engine& engine);

// Members in index order.
void UpdateZoomLayerEvent(Engine& engine, int32_t i);
// The layer's map through the map draw table, scrolled by the layer's position.
void UpdateMapLayerEvent(Engine& engine, int32_t i);
// Members by cZnpos, ascending; equal keys in index order.
void UpdateDepthLayerEvent(Engine& engine, int32_t i);
// Members by trunc(cYnpos) + cHitY2, ascending; equal keys in index order.
void UpdateSortedLayerEvent(Engine& engine, int32_t i);

}  // namespace orvel
