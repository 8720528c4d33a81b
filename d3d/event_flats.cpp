/*
 * Gives a scene's events their flats on the 3-D device and takes them back. CreateEventFlats asks
 * FlatFor about each event, which picks a texture from the event's image or its map's tileset and
 * loads a flat with it. The numbers land in eventFlats, parallel to eventTable, with 0 for no
 * flat; ReleaseEventFlats works from that list, so it must run before the list is built again.
 */
#include "d3d/event_flats.h"

#include <algorithm>

#include "d3d/flats.h"
#include "engine/engine.h"

namespace orvel {
namespace {

// Draw types and map draw types that draw through a flat.
constexpr int32_t kTiledScrollAlpha = 27, kTiledScrollAdd = 28;
constexpr int32_t kMapFlatAlpha = 4, kMapFlatAdd = 5;

// The tiled-scroll types 27 and 28 are left out because they need a texture, while these get a
// flat even with texture 0.
bool IsFlatDrawType(int32_t type) {
  return type == 35 || type == 36 || (type >= 41 && type <= 48);
}

// The texture surface of scene image k; 0 for none.
int32_t TextureOf(const Engine& engine, int64_t image) {
  // Image numbers come from event and map data, so they are checked as 64-bit values before the
  // cast to an index.
  const auto& textures = engine.scene.imageTextures;
  if (image < 0 || image >= static_cast<int64_t>(textures.size())) return 0;
  return textures[static_cast<size_t>(image)].textureSurface;
}

// The flat event i gets; 0 for none.
int32_t FlatFor(Engine& engine, const Event& e) {
  const int32_t kind = e.get(fld::kind), type = e.get(fld::dDrawFn);
  if (kind == SpriteEvent) {
    const int32_t texture = TextureOf(engine, e.get(fld::dBMPID));
    if (type == kTiledScrollAlpha || type == kTiledScrollAdd)
      return texture != 0 ? el4D::Flat::Load(engine, texture) : 0;
    if (IsFlatDrawType(type)) return el4D::Flat::Load(engine, texture);
  } else if (kind == MapLayerEvent && (type == kMapFlatAlpha || type == kMapFlatAdd)) {
    const auto& maps = engine.scene.maps;
    const int64_t map = e.get(fld::b(0));
    if (map >= 0 && map < static_cast<int64_t>(maps.size()))
      return el4D::Flat::Load(engine,
                              TextureOf(engine, maps[static_cast<size_t>(map)].tilesetImage));
  }
  return 0;
}

}  // namespace

void CreateEventFlats(Engine& engine) {
  if (!engine.d3d.use3D) return;
  EventTableState& t = engine.events;
  // Sized to the whole table, so an event's index is valid here too, and entries past the scene's
  // events stay 0.
  t.eventFlats.assign(t.eventTable.size(), 0);
  // The scene's events; the spare record is no event of the scene.
  const size_t count =
      std::min<size_t>(static_cast<size_t>(std::max(t.eventCount, 0)), t.eventTable.size());
  for (size_t i = 0; i < count; ++i) t.eventFlats[i] = FlatFor(engine, t.eventTable[i]);
}

void ReleaseEventFlats(Engine& engine) {
  for (int32_t& flat : engine.events.eventFlats) {
    // Entries of 0 are passed over, which also keeps flat 0, the one the view uses, from being
    // reset. Zeroing each entry makes a second call harmless.
    if (flat > 0) el4D::Flat::Reset(engine, flat);
    flat = 0;
  }
}

namespace el4D {

void SetFlatColor(Engine& engine, int32_t flat, FlatVertices vertices, float red, float green,
                  float blue) {
  using Setter = void (*)(Engine&, int32_t, float, float, float);
  // Follows the order of FlatVertices, whose value is the index: BottomLeft is 3 and selects
  // SetColorBottomLeft. A new enumerator needs its setter at the same position.
  constexpr Setter kSetters[] = {Flat::SetColor, Flat::SetColorTopLeft, Flat::SetColorTopRight,
                                 Flat::SetColorBottomLeft, Flat::SetColorBottomRight};
  kSetters[static_cast<size_t>(vertices)](engine, flat, red, green, blue);
}

}  // namespace el4D
}  // namespace orvel
