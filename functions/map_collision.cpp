/*
 * Keeps the caller's hit box out of a tile map, by two separate methods. Collide compares the
 * cells under the present box with those under the previous one, gathers the sides on which solid
 * cells were newly entered, and has Pusher move the box back to the edge of the cells it covered
 * before. Slope takes one probe point, computes the height of the surface in its cell and moves
 * the caller vertically if it is beyond that. Both write the caller's position at once, so a
 * second call works from the corrected box.
 */
#include "functions/map_collision.h"

#include <algorithm>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/hundredths.h"
#include "functions/arguments.h"
#include "functions/hit_geometry.h"
#include "functions/map_lookup.h"

namespace orvel {
namespace {

// The cells a box covers: columns c0..c1, rows r0..r1.
struct CellBox {
  // Both ends are inclusive, so after limiting to the map a box wholly outside has c1 < c0 or r1 <
  // r0 and the loops visit nothing.
  int64_t c0, r0, c1, r1;
};
CellBox CellsOf(const HitBox& box, const MapRecord& map) {
  const auto cell = [&map](double v) { return CellOf(plat::TruncToInt32(v), map); };
  return {cell(box.left), cell(box.top), cell(box.right), cell(box.bottom)};
}

// Moves the caller's box out on one side of the previous box's cells and adds the side.
struct Pusher {
  Event& self;
  const CellBox& previous;
  int64_t tileSize;
  bool stopVelocity;
  int32_t resolved = 0;

  void push(int32_t side) {
    const int64_t t = tileSize;
    const auto put = [&](F32Field position, F32Field velocity, double value) {
      self.set(position, static_cast<float>(value));
      if (stopVelocity) self.set(velocity, 0.0f);
    };
    switch (side) {
      case SideTop:
        put(fld::cYnpos, fld::cYadd, static_cast<double>(previous.r0 * t) - self.get(fld::cHitY1));
        break;
      // The far sides stop half a pixel short: with r1 = 2, tiles of 32 and cHitY2 = 16, y becomes
      // 96 - 16 - 0.5 = 79.5, so the bottom edge at 95.5 truncates to 95, still row 2. At 96 the
      // box would already cover row 3 and would not count as entering it next time.
      case SideBottom:
        put(fld::cYnpos, fld::cYadd,
            static_cast<double>((previous.r1 + 1) * t) - self.get(fld::cHitY2) - 0.5);
        break;
      case SideLeft:
        put(fld::cXnpos, fld::cXadd, static_cast<double>(previous.c0 * t) - self.get(fld::cHitX1));
        break;
      case SideRight:
        put(fld::cXnpos, fld::cXadd,
            static_cast<double>((previous.c1 + 1) * t) - self.get(fld::cHitX2) - 0.5);
        break;
      default:
        return;
    }
    resolved |= side;
  }
};

// |trunc(v x 100)|, the size of a velocity as the corner rule compares it.
int64_t Hundreds(float v) {
  // Widened before the absolute value, since the lowest int32 has no positive counterpart. A
  // velocity of 1.239 gives 123.
  return std::llabs(int64_t{plat::TruncToInt32(static_cast<double>(v) * 100.0)});
}

LineStep Collide(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t lo, int32_t hi,
                 bool stopVelocity) {
  const MapRecord* map = TiledMapOfLayer(engine, a1);
  Event* self = EventAt(engine.events, caller);
  if (!map || !self) return kNextLine;
  self->set(fld::cRetVal, 0);
  WriteValue(engine, *self, a2, 0);

  // The cells of the box, within the map, and those of the previous box, unlimited.
  CellBox now = CellsOf(BoxOf(*self), *map);
  now.c0 = std::max<int64_t>(now.c0, 0);
  now.r0 = std::max<int64_t>(now.r0, 0);
  now.c1 = std::min<int64_t>(now.c1, int64_t{map->width} - 1);
  now.r1 = std::min<int64_t>(now.r1, int64_t{map->height} - 1);
  // Left unlimited so that a box arriving from outside the map compares correctly: with before.c1
  // = -1, column 0 counts as entered on the right.
  const CellBox before = CellsOf(PreviousBoxOf(*self), *map);
  const auto solid = [&](int64_t c, int64_t r) {
    const int32_t v = map->cell(c, r);
    return lo <= v && v <= hi;
  };

  // The sides on which the box entered solid cells that it did not cover before.
  int32_t touched = 0;
  // If the previous box covered columns 2..3 and rows 2..3, a solid cell at (4, 3) adds right
  // alone, while (4, 4) adds right and bottom, 2 | 4 = 6. Solid cells covered already add nothing,
  // so a box that starts inside a wall is not moved by them.
  for (int64_t r = now.r0; r <= now.r1; ++r)
    for (int64_t c = now.c0; c <= now.c1; ++c)
      if (solid(c, r))
        touched |= (r < before.r0 ? SideTop : 0) | (c > before.c1 ? SideRight : 0) |
                   (r > before.r1 ? SideBottom : 0) | (c < before.c0 ? SideLeft : 0);
  if (touched == 0) return kNextLine;
  // Set on contact, even when the cases below move nothing and variable a2 stays 0.
  self->set(fld::cRetVal, 1);

  Pusher pusher{*self, before, map->tileSize, stopVelocity};
  switch (touched) {
    case SideTop:
    case SideRight:
    case SideBottom:
    case SideLeft:
      pusher.push(touched);
      break;
    case SideTop | SideRight:
    case SideTop | SideLeft:
    case SideBottom | SideRight:
    case SideBottom | SideLeft: {
      // A corner: a solid cell beside the corner cell in its row pushes vertically, one
      // in its column horizontally; the corner cell alone pushes across the slower axis
      // of the velocity.
      const int32_t vertical = touched & (SideTop | SideBottom);
      const int32_t horizontal = touched & (SideLeft | SideRight);
      const int64_t row = vertical == SideTop ? now.r0 : now.r1;
      const int64_t column = horizontal == SideRight ? now.c1 : now.c0;
      bool inRow = false, inColumn = false;
      for (int64_t c = now.c0; c <= now.c1; ++c) inRow |= c != column && solid(c, row);
      for (int64_t r = now.r0; r <= now.r1; ++r) inColumn |= r != row && solid(column, r);
      if (inRow) pusher.push(vertical);
      if (inColumn) pusher.push(horizontal);
      // With velocities 2 across and 5 down, 200 < 500 pushes horizontally and the vertical motion
      // goes on; a tie pushes vertically. Neither push has run yet here, so the velocities are
      // still those of the move.
      if (!inRow && !inColumn)
        pusher.push(Hundreds(self->get(fld::cXadd)) < Hundreds(self->get(fld::cYadd)) ? horizontal
                                                                                      : vertical);
      break;
    }
    default:
      break;  // opposite sides, or three or more: nothing moves
  }
  WriteValue(engine, *self, a2, pusher.resolved);
  return kNextLine;
}

enum class Surface { Floor, Ceiling };
enum class Probe { Centre, Corner };

LineStep Slope(Engine& engine, int32_t caller, int32_t a1, int32_t value, int32_t slope,
               int32_t offset, Surface surface, Probe probe) {
  const MapRecord* map = TiledMapOfLayer(engine, a1);
  Event* self = EventAt(engine.events, caller);
  if (!map || !self) return kNextLine;
  self->set(fld::cRetVal, 0);
  const double s = Hundredths(slope);
  const HitBox box = BoxOf(*self);
  const bool floor = surface == Surface::Floor;
  // The uphill corner: right of a floor that rises to the right, left of a ceiling.
  const bool right = (s >= 0) == floor;
  const double px = probe == Probe::Centre
                        ? self->get(fld::centreOffsetX) + double{self->get(fld::cXnpos)}
                        : (right ? box.right : box.left);
  const int64_t x = plat::TruncToInt32(px);
  const int64_t c = CellOf(x, *map);
  const int64_t r = CellOf(plat::TruncToInt32(floor ? box.bottom : box.top), *map);
  if (!map->inside(c, r) || map->cell(c, r) != value) return kNextLine;
  // With r = 3, tiles of 32, x = 40, a slope of 0.5 and an offset of 32, the level is 96 - 8 * 0.5
  // + 32 = 124.
  const double level =
      static_cast<double>(r * map->tileSize) - static_cast<double>(x % map->tileSize) * s + offset;
  const double y = self->get(fld::cYnpos);
  const double to =
      floor ? level - self->get(fld::cHitY2) - 0.5 : level - self->get(fld::cHitY1) + 0.5;
  // Floors only lift and ceilings only lower: a caller clear of the surface is not drawn onto it.
  // The velocity is left alone.
  if (floor ? to < y : to > y) {
    self->set(fld::cYnpos, static_cast<float>(to));
    self->set(fld::cRetVal, 1);
  }
  return kNextLine;
}

}  // namespace

LineStep MapCollide(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  return Collide(engine, caller, a1, a2, a3, a4, true);
}

LineStep MapCollideKeepVelocity(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                                int32_t a4) {
  return Collide(engine, caller, a1, a2, a3, a4, false);
}

LineStep MapSlopeFloor(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  return Slope(engine, caller, a1, a2, a3, a4, Surface::Floor, Probe::Centre);
}

LineStep MapSlopeFloorCorner(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                             int32_t a4) {
  return Slope(engine, caller, a1, a2, a3, a4, Surface::Floor, Probe::Corner);
}

LineStep MapSlopeCeiling(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  return Slope(engine, caller, a1, a2, a3, a4, Surface::Ceiling, Probe::Centre);
}

LineStep MapSlopeCeilingCorner(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                               int32_t a4) {
  // The ceiling flips the corner: a slope argument of 50 probes the left edge of the box, -50 the
  // right.
  return Slope(engine, caller, a1, a2, a3, a4, Surface::Ceiling, Probe::Corner);
}

}  // namespace orvel
