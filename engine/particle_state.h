// The particle arrays of a scene's emitters and displays: one ring of particles per
// event of kind 15 or 16, each particle with its trail, kept beside the event table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvel {

constexpr size_t kParticleSize = 40;

struct Particle {
  int32_t age = 0;
  float x = 0, y = 0, width = 0, height = 0, vx = 0, vy = 0, direction = 0, speed = 0;
};

struct TrailPoint {
  float x = 0, y = 0;
};

// One event's particles; count and trail length are those of the record when the
// array was made, and every reader and writer goes by them.
struct ParticleArray {
  int32_t count = 0;
  int32_t trailLength = 0;
  std::vector<Particle> particles;
  std::vector<TrailPoint> trails;  // count x (trailLength + 1), particle by particle

  TrailPoint* trail(int32_t particle) {
    return trails.data() + static_cast<size_t>(particle) * static_cast<size_t>(trailLength + 1);
  }
};

// The arrays by event index, one slot per index up to the highest one held, so that a
// lookup is one bounds test and one load; a slot without an array reads as none.
class ParticleArrayTable {
 public:
  // The array at index (>= 0), made empty when there was none.
  ParticleArray& operator[](int32_t index) {
    const size_t i = static_cast<size_t>(index);
    if (i >= slots_.size()) slots_.resize(i + 1);
    slots_[i].held = true;
    return slots_[i].array;
  }
  // The array at index; null for an index without one, negative ones included.
  ParticleArray* find(int32_t index) {
    const size_t i = static_cast<size_t>(index);
    return index >= 0 && i < slots_.size() && slots_[i].held ? &slots_[i].array : nullptr;
  }
  void clear() { slots_.clear(); }

 private:
  struct Slot {
    bool held = false;
    ParticleArray array;
  };
  std::vector<Slot> slots_;
};

struct Engine;

// Bursts that may run inside one another: a chain of sub-emitters that leads back to an
// emitter whose burst is still running ends at this depth.
constexpr int32_t kMaxBurstNesting = 16;

struct ParticleState {
  ParticleArrayTable arrays;  // by event index
  // Bursts in progress, the outermost counted as 1.
  int32_t burstDepth = 0;
  // Emitter updates walking their arrays; while one runs, a reallocation of the arrays
  // is kept pending until the outermost walk ends.
  int32_t walkDepth = 0;
  bool reallocationPending = false;
  // The burst of an emitter, for callers that sit below the particle code (the path
  // follower); installed with the particle kinds, null until then.
  void (*emitBurst)(Engine& engine, int32_t eventIndex) = nullptr;
};

}  // namespace orvel
