/*
 * Relates the caller to the area of a map or view, and reads or edits the cells of maps. The area
 * commands all go the same way: MapArea or ViewArea yields a rectangle in scene pixels, WhereIs
 * places the caller's frame against it, and the command sets the caller's state from the result.
 * The cell commands address a cell either by its index in the cell array or by a pixel position
 * held in two of the caller's variables, and edits go straight into the map record.
 */
#include "functions/map_commands.h"

#include <algorithm>

#include "engine/engine.h"
#include "events/event_activation.h"
#include "functions/arguments.h"
#include "functions/hit_geometry.h"
#include "functions/map_lookup.h"

namespace orvel {
namespace {

constexpr int32_t kEverySide = SideTop | SideRight | SideBottom | SideLeft;

// A rectangle of scene pixels moved by an event's position.
HitBox MovedBy(const Event& e, double left, double top, double right, double bottom) {
  const double x = e.get(fld::cXnpos), y = e.get(fld::cYnpos);
  return {left + x, top + y, right + x, bottom + y};
}

// The map area of map layer event a1; false when a1 is none.
bool MapArea(Engine& engine, int32_t a1, HitBox* area) {
  const MapRecord* map = MapOfLayer(engine, a1);
  if (!map) return false;
  const Event& m = engine.events.eventTable[static_cast<size_t>(a1)];
  const bool own = m.get(fld::dDwType) != 0;
  // The draw rectangle gives just the origin; the extent comes from the map, so 20 cells of 32
  // pixels reach 640 from it. The product is taken in 64 bits.
  const double ox = own ? m.get(fld::dDrawX1) : 0, oy = own ? m.get(fld::dDrawY1) : 0;
  *area = MovedBy(m, ox, oy, ox + static_cast<double>(int64_t{map->areaWidth} * map->tileSize),
                  oy + static_cast<double>(int64_t{map->areaHeight} * map->tileSize));
  return true;
}

// The view area of event a1 (0 = event 0); false when a1 is none.
bool ViewArea(Engine& engine, int32_t a1, HitBox* area) {
  const Event* a = EventAt(engine.events, a1);
  if (!a) return false;
  // Without a draw rectangle of its own the event stands for the scene's view; either one is then
  // moved by the event's position.
  const plat::Rect r = a->get(fld::dDwType) != 0
                           ? plat::Rect{a->get(fld::dDrawX1), a->get(fld::dDrawY1),
                                        a->get(fld::dDrawX2), a->get(fld::dDrawY2)}
                           : engine.scene.sceneViewRect;
  *area = MovedBy(*a, r.left, r.top, r.right, r.bottom);
  return true;
}

// Where the caller lies against the area widened by the margin: inside while its frame
// overlaps it, else the sides beyond which it lies (none on the very boundary).
struct Whereabouts {
  bool inside;
  int32_t sides;
};
Whereabouts WhereIs(const Event& self, const HitBox& area, int32_t margin) {
  const double x = self.get(fld::cXnpos), y = self.get(fld::cYnpos);
  const double g = margin, w = self.get(fld::frameWidth), h = self.get(fld::frameHeight);
  // The position is the frame's top left corner, so the near edges move out by the frame's size as
  // well. An area from 0 to 640 with a frame 32 wide and a margin of 10 gives -42 to 650.
  const double left = area.left - w - g, top = area.top - h - g;
  const double right = area.right + g, bottom = area.bottom + g;
  // All comparisons are strict: at x = 650 in that case the caller is neither inside nor beyond a
  // side, so an empty sides must not be read as inside.
  return {left < x && x < right && top < y && y < bottom,
          (y < top ? SideTop : 0) | (x > right ? SideRight : 0) | (y > bottom ? SideBottom : 0) |
              (x < left ? SideLeft : 0)};
}

int32_t MaskOrEvery(int32_t mask) {
  // A mask of 0 would match no side, so it stands for all four.
  return mask != 0 ? mask : kEverySide;
}

LineStep Test(Engine& engine, int32_t caller, bool found, const HitBox& area, int32_t margin,
              int32_t type, int32_t mask) {
  Event* self = EventAt(engine.events, caller);
  if (!found || !self) return kNextLine;
  const Whereabouts w = WhereIs(*self, area, margin);
  // Coming inside wakes the caller from any state, whatever type and mask say.
  if (w.inside) {
    self->set(fld::state, EventActive);
    self->set(fld::cRetVal, 1);
    return kNextLine;
  }
  // Only an active caller is put away, so one already suspended is not turned into a stopped one,
  // nor is a stopped one reset again.
  if (self->get(fld::state) == EventActive && (w.sides & MaskOrEvery(mask))) {
    if (type == 1) self->set(fld::state, EventSuspended);
    if (type == 2 || type == 3) self->set(fld::state, EventStopped);
    if (type == 3) ResetEvent(engine, caller);
  }
  // Written after ResetEvent, so the answer stands whatever the reset does to the record.
  self->set(fld::cRetVal, 0);
  return kNextLine;
}

LineStep Leave(Engine& engine, int32_t caller, bool found, const HitBox& area, bool reset,
               int32_t margin, int32_t mask) {
  Event* self = EventAt(engine.events, caller);
  if (!found || !self) return kNextLine;
  self->set(fld::cRetVal, 0);
  // Unlike Test this does not ask for an active caller, and cRetVal has the opposite sense: 1
  // means it has left.
  if (!(WhereIs(*self, area, margin).sides & MaskOrEvery(mask))) return kNextLine;
  self->set(fld::state, EventStopped);
  if (reset) ResetEvent(engine, caller);
  self->set(fld::cRetVal, 1);
  return kNextLine;
}

// The map and the cell at variables (x, y) of the caller, in map pixels.
struct CellRef {
  MapRecord* map = nullptr;
  int64_t column = 0, row = 0;
  // Valid only with a map set and a position inside it. Rows lie one after another, so column 5 of
  // row 2 in a map 20 wide is index 45.
  uint8_t& value() const { return map->cells[static_cast<size_t>(row * map->width + column)]; }
};
// False when a1 names no map with tiles or the caller is none; ref->map stays null when
// the position lies outside the map.
bool CellAtVariables(Engine& engine, int32_t caller, int32_t layer, int32_t x, int32_t y,
                     CellRef* ref) {
  MapRecord* map = TiledMapOfLayer(engine, layer);
  Event* self = EventAt(engine.events, caller);
  if (!map || !self) return false;
  const int64_t c = CellOf(VarInt(engine, *self, x), *map);
  const int64_t r = CellOf(VarInt(engine, *self, y), *map);
  if (map->inside(c, r)) *ref = {map, c, r};
  return true;
}

}  // namespace

LineStep MapAreaTest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4) {
  HitBox area{};
  const bool found = MapArea(engine, a1, &area);
  return Test(engine, caller, found, area, a2, a3, a4);
}

LineStep ViewAreaTest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  HitBox area{};
  const bool found = ViewArea(engine, a1, &area);
  return Test(engine, caller, found, area, a2, a3, a4);
}

LineStep MapAreaLeave(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  HitBox area{};
  const bool found = MapArea(engine, a1, &area);
  return Leave(engine, caller, found, area, a2 != 0, a3, a4);
}

LineStep ViewAreaLeave(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  HitBox area{};
  const bool found = ViewArea(engine, a1, &area);
  return Leave(engine, caller, found, area, a2 != 0, a3, a4);
}

LineStep MapAreaSuspend(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t) {
  HitBox area{};
  Event* self = EventAt(engine.events, caller);
  if (!MapArea(engine, a1, &area) || !self) return kNextLine;
  // Only suspends: the caller is never woken here and cRetVal is not written.
  if (WhereIs(*self, area, a2).sides & MaskOrEvery(a3)) self->set(fld::state, EventSuspended);
  return kNextLine;
}

LineStep MapSetCell(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  MapRecord* map = MapOfLayer(engine, a1);
  Event* self = EventAt(engine.events, caller);
  if (!map || !self) return kNextLine;
  const int64_t index = VarInt(engine, *self, a2);
  const int32_t value = IntOrLiteral(engine, *self, a4, a3);
  // The index comes from a script variable, in the form MapGetCell writes, and is checked against
  // the array itself. Only the low byte of the value is kept: 260 is stored as 4.
  if (index >= 0 && index < static_cast<int64_t>(map->cells.size()))
    map->cells[static_cast<size_t>(index)] = static_cast<uint8_t>(value);
  return kNextLine;
}

LineStep MapGetCell(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  CellRef cell;
  // A position outside the map leaves both variable a1 and cRetVal as they were.
  if (!CellAtVariables(engine, caller, a2, a3, a4, &cell) || !cell.map) return kNextLine;
  Event& self = engine.events.eventTable[static_cast<size_t>(caller)];
  WriteValue(engine, self, a1, static_cast<double>(cell.row * cell.map->width + cell.column));
  self.set(fld::cRetVal, cell.value());
  return kNextLine;
}

LineStep MapSetCellAt(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  CellRef cell;
  if (!CellAtVariables(engine, caller, a2, a3, a4, &cell) || !cell.map) return kNextLine;
  cell.value() = static_cast<uint8_t>(
      VarInt(engine, engine.events.eventTable[static_cast<size_t>(caller)], a1));
  return kNextLine;
}

LineStep MapReplaceValue(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t) {
  MapRecord* map = MapOfLayer(engine, EventOrCaller(a1, caller));
  Event* self = EventAt(engine.events, caller);
  if (!map || !self) return kNextLine;
  // The value sought keeps its full width, so 300 matches no cell, while the replacement is cut to
  // a byte, 300 becoming 44.
  const int32_t from = VarInt(engine, *self, a2);
  const auto to = static_cast<uint8_t>(VarInt(engine, *self, a3));
  std::replace_if(
      map->cells.begin(), map->cells.end(), [from](uint8_t v) { return v == from; }, to);
  return kNextLine;
}

LineStep MapGetSize(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  const MapRecord* map = MapOfLayer(engine, a1);
  Event* self = EventAt(engine.events, caller);
  if (!map || !self) return kNextLine;
  // Width and height are in cells, the tile size in pixels. If two arguments name the same
  // variable, the later write stays.
  WriteValue(engine, *self, a2, map->width);
  WriteValue(engine, *self, a3, map->height);
  WriteValue(engine, *self, a4, map->tileSize);
  return kNextLine;
}

}  // namespace orvel
