// A small in-memory scene for the particle tests: the interpreter's engine with emitters
// whose particles the tests place by hand, a map layer with its map, and sprites.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/emitter_fields.h"
#include "particles/particle_arrays.h"
#include "tests/support/script_engine.h"

namespace support {

class ParticleScene : public ScriptEngine {
 public:
  explicit ParticleScene(int32_t eventCount = 16, int32_t angleSteps = 256)
      : ScriptEngine(eventCount, angleSteps) {}

  // An active emitter of count particles with trails of trail points, moving by the
  // mode at the time scale 1. allocate() gives it its array.
  orvel::Event& emitter(int32_t i, int32_t mode = 1, int32_t count = 4, int32_t trail = 2) {
    orvel::Event& e = at(i);
    e = orvel::Event{};
    e.set(orvel::fld::kind, orvel::ParticleEmitterEvent);
    e.set(orvel::fld::state, orvel::EventActive);
    e.set(orvel::fld::particleCount, count);
    e.set(orvel::fld::trailLength, trail);
    e.set(orvel::fld::moveMode, mode);
    e.set(orvel::fld::timeScale, 1.0f);
    return e;
  }
  void allocate() { orvel::AllocateParticleArrays(engine); }

  orvel::Particle& particle(int32_t emitter, int32_t slot) {
    return orvel::ParticleArrayOf(engine, emitter)->particles[static_cast<size_t>(slot)];
  }
  orvel::TrailPoint* trail(int32_t emitter, int32_t slot) {
    return orvel::ParticleArrayOf(engine, emitter)->trail(slot);
  }
  // A particle of the age at (x, y) with the velocity, every trail point on it.
  orvel::Particle& place(int32_t emitter, int32_t slot, float x, float y, float vx = 0,
                         float vy = 0, int32_t age = 2) {
    orvel::Particle& p = particle(emitter, slot);
    p = orvel::Particle{age, x, y, 1, 1, vx, vy, 0, 0};
    orvel::ParticleArray* a = orvel::ParticleArrayOf(engine, emitter);
    for (int32_t k = 0; k <= a->trailLength; ++k) trail(emitter, slot)[k] = {x, y};
    return p;
  }

  // A map layer event at index i showing map 0 of the scene: width x height cells of
  // value 0 but those listed {column, row, value}, tiles of tileSize pixels.
  struct Cell {
    int32_t column, row, value;
  };
  orvel::MapRecord& mapLayer(int32_t i, int32_t width, int32_t height,
                             const std::vector<Cell>& cells, int32_t tileSize = 16) {
    orvel::Event& e = at(i);
    e = orvel::Event{};
    e.set(orvel::fld::kind, orvel::MapLayerEvent);
    e.set(orvel::fld::state, orvel::EventActive);
    orvel::MapRecord m;
    m.width = width;
    m.height = height;
    m.tileSize = tileSize;
    m.cells.assign(static_cast<size_t>(width * height), 0);
    for (const Cell& c : cells)
      m.cells[static_cast<size_t>(c.row * width + c.column)] = static_cast<uint8_t>(c.value);
    engine.scene.maps = {m};
    return engine.scene.maps[0];
  }
};

}  // namespace support
