#include "particles/particle_tile_collision.h"

#include <algorithm>
#include <cstdlib>

#include "engine/emitter_fields.h"
#include "engine/engine.h"
#include "engine/layer_map.h"
#include "particles/particle_bursts.h"
#include "particles/particle_styles.h"

namespace orvel {
namespace {

enum TileSide : int32_t { TouchTop = 1, TouchRight = 2, TouchBottom = 4, TouchLeft = 8 };

// The particle's collision box relative to its position: a sprite style's template hit
// box less the template's centre offset, else two pixels square about the position.
struct ParticleBox {
  int64_t left = -1, top = -1, right = 1, bottom = 1;
};

ParticleBox CollisionBox(MovingParticle& m) {
  if (!IsSpriteStyle(m.emitter.get(fld::drawStyle))) return {};
  const Event* t = EventAt(m.engine.events, m.emitter.get(fld::templateEvent));
  if (!t) return {};
  const int64_t cx = t->get(fld::centreOffsetX), cy = t->get(fld::centreOffsetY);
  return {t->get(fld::cHitX1) - cx, t->get(fld::cHitY1) - cy, t->get(fld::cHitX2) - cx,
          t->get(fld::cHitY2) - cy};
}

// The float division by the tile size. A power of two divides as the product by its
// reciprocal, which is exact: both round the same real number, so every quotient is
// the same; other sizes divide.
class TileDivisor {
 public:
  explicit TileDivisor(int32_t tileSize)
      : size_(static_cast<float>(tileSize)),
        inverse_(1.0f / size_),
        powerOfTwo_(tileSize > 0 && (tileSize & (tileSize - 1)) == 0) {}
  float divide(float v) const { return powerOfTwo_ ? v * inverse_ : v / size_; }

 private:
  float size_, inverse_;
  bool powerOfTwo_;
};

// The cell a box side at a position lies in, divided toward zero.
int32_t CellAt(float position, int64_t side, const TileDivisor& tile) {
  return plat::TruncToInt32(tile.divide(position + static_cast<float>(side)));
}

struct Cells {
  int32_t left, top, right, bottom;
};

// One contact with the map: the cells the box covers now (limited to the map), those
// it covered before the move (not limited), and the sides of the colliding cells.
struct Contact {
  MovingParticle& m;
  const MapRecord& map;
  const ParticleBox& box;  // a local of the caller, read in place rather than copied
  Cells now, before;
  int32_t tileMin, tileMax;
  int32_t sides = 0;
  bool touched = false;

  bool collides(int64_t column, int64_t row) const {
    const int32_t v = map.cell(column, row);
    return tileMin <= v && v <= tileMax;
  }

  // Every colliding cell of the covered rectangle adds the sides it lies on.
  void scan() {
    for (int64_t r = now.top; r <= now.bottom; ++r)
      for (int64_t c = now.left; c <= now.right; ++c) {
        if (!collides(c, r)) continue;
        touched = true;
        sides |= (r < before.top ? TouchTop : 0) | (c > before.right ? TouchRight : 0) |
                 (r > before.bottom ? TouchBottom : 0) | (c < before.left ? TouchLeft : 0);
      }
  }

  // Puts the box against the cells it came from on that side and reflects the velocity
  // component across it, keeping bouncePercent of it.
  void bounceOff(TileSide side) {
    const double ts = map.tileSize;
    const int32_t bp = m.emitter.get(fld::bouncePercent);
    Particle& p = m.p;
    switch (side) {
      case TouchTop:
        p.y = static_cast<float>(before.top * ts - box.top);
        break;
      case TouchRight:
        p.x = static_cast<float>((before.right + 1.0) * ts - box.right - 0.5);
        break;
      case TouchBottom:
        p.y = static_cast<float>((before.bottom + 1.0) * ts - box.bottom - 0.5);
        break;
      case TouchLeft:
        p.x = static_cast<float>(before.left * ts - box.left);
        break;
    }
    float& v = side == TouchTop || side == TouchBottom ? p.vy : p.vx;
    v = static_cast<float>(-(v * bp * 0.01));
  }

  // A corner: each colliding cell of its row (corner cell left out) bounces vertically,
  // each of its column horizontally; with neither, the faster axis of the velocity
  // decides, the vertical one on a tie.
  void bounceCorner(TileSide vertical, TileSide horizontal, int32_t row, int32_t firstColumn,
                    int32_t lastColumn, int32_t column, int32_t firstRow, int32_t lastRow) {
    bool edge = false;
    for (int64_t c = firstColumn; c <= lastColumn; ++c)
      if (collides(c, row)) {
        bounceOff(vertical);
        edge = true;
      }
    for (int64_t r = firstRow; r <= lastRow; ++r)
      if (collides(column, r)) {
        bounceOff(horizontal);
        edge = true;
      }
    if (edge) return;
    const int64_t a = std::abs(int64_t{plat::TruncToInt32(m.p.vx * 100)});
    const int64_t b = std::abs(int64_t{plat::TruncToInt32(m.p.vy * 100)});
    bounceOff(a >= b ? vertical : horizontal);
  }

  // Bounces by the sides touched; a box that was already inside, or that touched
  // opposite sides, is removed. The heading follows the velocity either way.
  void bounce() {
    const Cells& c = now;
    switch (sides) {
      case TouchTop:
      case TouchRight:
      case TouchBottom:
      case TouchLeft:
        bounceOff(static_cast<TileSide>(sides));
        break;
      case TouchTop | TouchRight:
        bounceCorner(TouchTop, TouchRight, c.top, c.left, c.right - 1, c.right, c.top + 1,
                     c.bottom);
        break;
      case TouchRight | TouchBottom:
        bounceCorner(TouchBottom, TouchRight, c.bottom, c.left, c.right - 1, c.right, c.top,
                     c.bottom - 1);
        break;
      case TouchTop | TouchLeft:
        bounceCorner(TouchTop, TouchLeft, c.top, c.left + 1, c.right, c.left, c.top + 1, c.bottom);
        break;
      case TouchBottom | TouchLeft:
        bounceCorner(TouchBottom, TouchLeft, c.bottom, c.left + 1, c.right, c.left, c.top,
                     c.bottom - 1);
        break;
      default:
        m.p.age = -1;
        break;
    }
    HeadingUpdate(m);
  }

  void fire(SubEmitter variant) { FireSubEmitter(m.engine, m.emitterIndex, m.slot, variant); }
};

Cells CellsOf(const ParticleBox& box, float x, float y, const TileDivisor& tile) {
  return {CellAt(x, box.left, tile), CellAt(y, box.top, tile), CellAt(x, box.right, tile),
          CellAt(y, box.bottom, tile)};
}

// The cells within the map; an empty range where the box lies wholly beside it.
Cells LimitedToMap(Cells c, const MapRecord& map) {
  return {std::max(c.left, int32_t{0}), std::max(c.top, int32_t{0}),
          std::min(c.right, map.width - 1), std::min(c.bottom, map.height - 1)};
}

}  // namespace

void CollideWithTiles(MovingParticle& m, float x0, float y0) {
  const MapRecord* map = TiledMapOfLayer(m.engine, m.emitter.get(fld::mapEvent));
  if (!map) return;
  const TileDivisor ts(map->tileSize);
  const ParticleBox box = CollisionBox(m);
  const int32_t tileMin = m.emitter.get(fld::tileMin);
  Contact contact{m,
                  *map,
                  box,
                  LimitedToMap(CellsOf(box, m.p.x, m.p.y, ts), *map),
                  CellsOf(box, x0, y0, ts),
                  tileMin,
                  std::max(tileMin, m.emitter.get(fld::tileMax))};
  contact.scan();
  if (!contact.touched) return;
  // Sub-emitters see the particle as it moved, before any bounce.
  switch (m.emitter.get(fld::tileReaction)) {
    case TileBounce:
      contact.bounce();
      return;
    case TileVanish:
      break;
    case TileBurstVanish:
      contact.fire(SubEmitter::DeathByReaction);
      break;
    case TileHitBounce:
      contact.fire(SubEmitter::Hit);
      contact.bounce();
      return;
    case TileHitVanish:
      contact.fire(SubEmitter::Hit);
      break;
    case TileBurstHitVanish:
      contact.fire(SubEmitter::DeathByReaction);
      contact.fire(SubEmitter::Hit);
      break;
    default:
      return;  // the particle passes
  }
  m.p.age = -1;
}

}  // namespace orvel
