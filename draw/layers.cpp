#include "draw/layers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "d3d/d3d_device.h"
#include "draw/view_clip.h"
#include "engine/engine.h"
#include "engine/hundredths.h"
#include "events/event_pass.h"
#include "events/event_table.h"
#include "platform/crt.h"

namespace orvel {
namespace {

// The texture filters.
constexpr int32_t kPointFilter = 1, kLinearFilter = 2;

struct LayerKindRow {
  int32_t kind;
  FrameFunction handler;
};
constexpr std::array<LayerKindRow, 4> kLayerKinds{{
    {ZoomLayerEvent, UpdateZoomLayerEvent},
    {MapLayerEvent, UpdateMapLayerEvent},
    {DepthLayerEvent, UpdateDepthLayerEvent},
    {SortedLayerEvent, UpdateSortedLayerEvent},
}};

// The common start of every layer's frame: its motion, then, when it draws this frame,
// its clip. The layer, or null when it does not draw.
Event* StartLayerFrame(Engine& engine, int32_t i) {
  if (const Event* e = EventAt(engine.events, i)) CallMotionType(engine, e->get(fld::moveType), i);
  Event* l = EventAt(engine.events, i);
  if (!l || l->get(fld::state) != EventActive || engine.app.skipDrawing) return nullptr;
  if (l->get(fld::dDwType) != 0)
    SetViewClip(engine, l->get(fld::dDrawX1), l->get(fld::dDrawY1), l->get(fld::dDrawX2),
                l->get(fld::dDrawY2));
  return l;
}

// The draw types of the flats that a layer scales by its zoom.
bool IsZoomingFlat(int32_t drawType) {
  switch (drawType) {
    case 35:
    case 36:
    case 41:
    case 42:
    case 43:
    case 48:
      return true;
    default:
      return false;
  }
}

// How a camera, depth or sorted layer places its members: its position truncated (a
// negative one to the pixel below) and its zoom.
struct Camera {
  const Event* layer = nullptr;
  int32_t x = 0, y = 0;
  double zoom = 0;
};
Camera CameraOf(const Event& l) {
  return {&l, plat::TruncToInt32(DrawPosition(l.get(fld::cXnpos))),
          plat::TruncToInt32(DrawPosition(l.get(fld::cYnpos))), Hundredths(l.get(fld::dZoom))};
}

// A zooming flat scales its distance from the layer's centre about that centre: by the
// layer's zoom, or by its own zoomed size for depth parallax.
void PlaceZoomed(Engine& engine, const Camera& c, Event& e) {
  const Event& l = *c.layer;
  const float zoomed = static_cast<float>(e.get(fld::dZoom) * c.zoom);
  e.set(fld::dZoom, zoomed);
  const double f = l.get(fld::dFallSp) != 0 ? Hundredths(zoomed) : c.zoom;
  const bool lower = f == 1 && engine.d3d.magFilterMode == kPointFilter;
  const auto place = [&](I32Field centre, F32Field position) {
    const double own = e.get(centre), its = l.get(centre);
    const double p = ((own + e.get(position)) - (its + l.get(position))) * f + its - own;
    return static_cast<float>(lower && p < 0 ? p - 0.999 : p);
  };
  e.set(fld::dXdwpos, place(fld::centreOffsetX, fld::cXnpos));
  e.set(fld::dYdwpos, place(fld::centreOffsetY, fld::cYnpos));
}

void DrawMember(Engine& engine, const Camera& c, int32_t m) {
  Event* e = EventAt(engine.events, m);
  if (!e) return;
  const int32_t type = e->get(fld::dDrawFn);
  if (!IsZoomingFlat(type)) {
    e->set(fld::dXdwpos, DrawPosition(e->get(fld::cXnpos) - static_cast<float>(c.x)));
    e->set(fld::dYdwpos, DrawPosition(e->get(fld::cYnpos) - static_cast<float>(c.y)));
    CallDrawType(engine, type, m);
    return;
  }
  const float kept = e->get(fld::dZoom);
  PlaceZoomed(engine, c, *e);
  CallDrawType(engine, type, m);
  e->set(fld::dZoom, kept);
}

// The first event of the layer range and the end of it, inside the table.
struct Range {
  int64_t first = 0, end = 0;
};
Range LayerRange(const EventTableState& t) {
  const int64_t count =
      std::clamp<int64_t>(t.eventCount, 0, static_cast<int64_t>(t.eventTable.size()) - 1);
  return {std::max<int64_t>(t.layerEventFirst, 0),
          std::min(int64_t{t.layerEventFirst} + t.layerEventCount, count)};
}

// The records are large, a layer reads a few fields of each, and between two members
// the blits have pushed them out of the cache: fetch those of a coming one ahead.
void Prefetch(const Event& e, std::initializer_list<uint16_t> offsets) {
  for (uint16_t at : offsets) __builtin_prefetch(e.bytes.data() + at);
}
// What the gathering reads, and what placing and drawing a member read and write.
void PrefetchKeys(const Event& e) {
  Prefetch(e, {fld::state.offset, fld::cYnpos.offset, fld::cHitY2.offset, fld::kind.offset});
}
void PrefetchPlacing(const Event& e) {
  Prefetch(e, {fld::layerNext.offset, fld::cXnpos.offset, fld::dDrawFn.offset, fld::dDrawX1.offset,
               fld::dYdwpos.offset});
}

bool IsMember(const Event& e, int32_t layer) {
  return e.get(fld::kind) == SpriteEvent && e.get(fld::state) == EventActive &&
         e.get(fld::dLayer) == layer;
}

// With 3-D on, the layer's texture filters for its members: linear where it asks, else
// point.
void ChooseFilters(Engine& engine, const Event& l) {
  D3DState& d = engine.d3d;
  if (!d.use3D) return;
  d.minFilterMode = l.get(fld::dWaveWt) != 0 ? kLinearFilter : kPointFilter;
  d.magFilterMode = l.get(fld::dWaveSz) != 0 ? kLinearFilter : kPointFilter;
  el4D::SetTextureFilter(engine, d.minFilterMode, d.magFilterMode);
}

// The drawing keys in unsigned order, below 2^33: a depth by its float's bits turned so
// that they sort as the numbers do (the two zeros as one, NaN after every number); a
// sorted key, trunc(cYnpos) + cHitY2, moved above zero.
uint64_t DepthKey(float z) {
  if (std::isnan(z)) return uint64_t{1} << 32;
  const uint32_t bits = std::bit_cast<uint32_t>(z == 0 ? 0.0f : z);
  return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}
uint64_t SortedKey(const Event& e) {
  return static_cast<uint64_t>(int64_t{plat::TruncToInt32(e.get(fld::cYnpos))} +
                               e.get(fld::cHitY2) + (int64_t{1} << 32));
}
constexpr uint64_t kIndexBits = 0x7FFFFFFF;
constexpr int kKeyShift = 31;

// Sorts the members by key and keeps the order of equal keys (they were gathered in
// index order): by the key's distance from the smallest, in as few passes of up to 11
// bits as the keys' spread needs (one for the spread of a screen or two).
void SortByKey(std::vector<uint64_t>& members, std::vector<uint64_t>& scratch,
               std::vector<uint32_t>& counts) {
  if (members.size() < 2) return;
  const auto [lowest, highest] = std::minmax_element(members.begin(), members.end());
  const uint64_t low = *lowest >> kKeyShift, spread = (*highest >> kKeyShift) - low;
  if (spread == 0) return;
  constexpr int kMostBits = 11;
  const int bits = std::bit_width(spread);
  const int passes = (bits + kMostBits - 1) / kMostBits;
  const int width = (bits + passes - 1) / passes;
  const uint64_t mask = (uint64_t{1} << width) - 1;
  scratch.resize(members.size());
  counts.resize(static_cast<size_t>(mask) + 2);
  for (int shift = 0; shift < bits; shift += width) {
    const auto digit = [low, shift, mask](uint64_t m) {
      return static_cast<size_t>(((m >> kKeyShift) - low) >> shift & mask);
    };
    std::fill(counts.begin(), counts.end(), 0);
    for (uint64_t m : members) ++counts[digit(m) + 1];
    for (size_t d = 1; d < counts.size(); ++d) counts[d] += counts[d - 1];
    for (uint64_t m : members) scratch[counts[digit(m)]++] = m;
    members.swap(scratch);
  }
}

// What a camera, depth or sorted layer draws with: its camera, the layer range and its
// layer number.
struct MemberDraw {
  Camera camera;
  Range range;
  int32_t layer = 0;
};
// The common start of those layers; false when the layer does not draw this frame.
bool StartMemberDraw(Engine& engine, int32_t i, MemberDraw* draw) {
  const Event* l = StartLayerFrame(engine, i);
  if (!l) return false;
  ChooseFilters(engine, *l);
  *draw = {CameraOf(*l), LayerRange(engine.events), l->get(fld::dLayer)};
  return true;
}

enum class Order { Depth, Sorted };

// Gathers the members (event 0, which ends a list, never is one), orders them and draws
// them in that order, the order of their list through layerNext.
void DrawOrderedLayer(Engine& engine, int32_t i, Order order) {
  MemberDraw d;
  if (!StartMemberDraw(engine, i, &d)) return;
  EventTableState& t = engine.events;
  const Range& range = d.range;
  std::vector<uint64_t>& members = engine.layers.members;
  members.clear();
  if (range.end > range.first &&
      members.capacity() < static_cast<size_t>(range.end - range.first)) {
    members.reserve(static_cast<size_t>(range.end - range.first));
    engine.layers.sortScratch.reserve(members.capacity());
  }
  constexpr int64_t kAhead = 4;
  for (int64_t k = std::max<int64_t>(range.first, 1); k < range.end; ++k) {
    if (k + kAhead < range.end) PrefetchKeys(t.eventTable[static_cast<size_t>(k + kAhead)]);
    const Event& e = t.eventTable[static_cast<size_t>(k)];
    if (!IsMember(e, d.layer)) continue;
    const uint64_t key = order == Order::Depth ? DepthKey(e.get(fld::cZnpos)) : SortedKey(e);
    members.push_back(key << kKeyShift | static_cast<uint64_t>(k));
  }
  // The order the members take when each in turn is put before the first one whose key
  // is greater.
  SortByKey(members, engine.layers.sortScratch, engine.layers.sortCounts);
  // The list runs through layerNext from the first member, each link cleared once its
  // member is drawn. Nothing a draw type does reads a link, so the walk goes down the
  // sorted members and only the clearing is written: every member ends the frame with 0,
  // a stale link from a file included.
  const auto indexOf = [](uint64_t member) { return static_cast<int32_t>(member & kIndexBits); };
  for (size_t k = 0; k < members.size(); ++k) {
    if (k + 1 < members.size())
      PrefetchPlacing(t.eventTable[static_cast<size_t>(indexOf(members[k + 1]))]);
    DrawMember(engine, d.camera, indexOf(members[k]));
    t.eventTable[static_cast<size_t>(indexOf(members[k]))].set(fld::layerNext, 0);
  }
  ResetViewClip(engine);
}

}  // namespace

void InstallLayerKinds(Engine& engine) {
  for (const LayerKindRow& row : kLayerKinds)
    engine.events.eventKindTable[static_cast<size_t>(row.kind)] = row.handler;
}

void UpdateZoomLayerEvent(Engine& engine, int32_t i) {
  MemberDraw d;
  if (!StartMemberDraw(engine, i, &d)) return;
  for (int64_t k = d.range.first; k < d.range.end; ++k)
    if (IsMember(engine.events.eventTable[static_cast<size_t>(k)], d.layer))
      DrawMember(engine, d.camera, static_cast<int32_t>(k));
  ResetViewClip(engine);
}

void UpdateMapLayerEvent(Engine& engine, int32_t i) {
  Event* l = StartLayerFrame(engine, i);
  if (!l) return;
  const plat::Rect rect = l->get(fld::dDwType) != 0
                              ? plat::Rect{l->get(fld::dDrawX1), l->get(fld::dDrawY1),
                                           l->get(fld::dDrawX2), l->get(fld::dDrawY2)}
                              : engine.scene.sceneViewRect;
  const MapRecord* map = MapAt(engine.scene, l->get(fld::b(0)));
  const int32_t type = l->get(fld::dDrawFn);
  if (map && map->tileSize > 0 && type >= 0 && type < kMapDrawTypeCount) {
    // The rectangle's corner in map pixels, a negative one lowered to the pixel below.
    const auto corner = [](float position, int32_t edge) {
      const float p =
          position < -static_cast<double>(edge) ? static_cast<float>(position - 0.999) : position;
      return static_cast<float>(edge) + p;
    };
    const float px = corner(l->get(fld::cXnpos), rect.left);
    const float py = corner(l->get(fld::cYnpos), rect.top);
    const int64_t size = map->tileSize;
    const float fsize = static_cast<float>(size);
    MapView view;
    view.offsetX = static_cast<int32_t>(plat::TruncToInt32(px) % size);
    view.offsetY = static_cast<int32_t>(plat::TruncToInt32(py) % size);
    view.firstColumn = int64_t{plat::TruncToInt32(px / fsize)} - 1;
    view.firstRow = int64_t{plat::TruncToInt32(py / fsize)} - 1;
    view.rect = rect;
    engine.layers.mapDrawTypeTable[static_cast<size_t>(type)](engine, i, view);
  }
  ResetViewClip(engine);
}

void UpdateDepthLayerEvent(Engine& engine, int32_t i) {
  DrawOrderedLayer(engine, i, Order::Depth);
}

void UpdateSortedLayerEvent(Engine& engine, int32_t i) {
  DrawOrderedLayer(engine, i, Order::Sorted);
}

}  // namespace orvel
