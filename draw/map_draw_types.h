// The map draw types: each draws the tile map of a map layer event over the rectangle of
// its view, inside the clip rectangle in force. They only blit, so one set serves both
// colour depths.
#pragma once
#include <cstdint>

#include "engine/layer_state.h"

namespace orvel {

struct Engine;

// Fills mapDrawTypeTable; with use3D set, a type that has a 3-D handler gets it in place
// of its 2-D one.
void InstallMapDrawTypes(Engine& engine);

// Every cell's tile, keyed or opaque; tile 0 is empty.
void DrawMapKeyed(Engine& engine, int32_t eventIndex, const MapView& view);
void DrawMapOpaque(Engine& engine, int32_t eventIndex, const MapView& view);
// DrawMapKeyed while alternateFrame is set, or while it is clear.
void DrawMapKeyedOnEvenFrames(Engine& engine, int32_t eventIndex, const MapView& view);
void DrawMapKeyedOnOddFrames(Engine& engine, int32_t eventIndex, const MapView& view);

}  // namespace orvel
