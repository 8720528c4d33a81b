#include "particles/particle_arrays.h"

#include <bit>

#include "engine/engine.h"

namespace orvel {
namespace {

// No single emitter holds more than this many bytes of particles and trails.
constexpr uint64_t kMaxArrayBytes = uint64_t{256} << 20;

}  // namespace

void AllocateParticleArrays(Engine& engine) {
  EventTableState& t = engine.events;
  ParticleState& ps = engine.particles;
  ps.arrays.clear();
  for (int32_t i = 0; i < t.eventCount; ++i) {
    const Event& e = t.eventTable[static_cast<size_t>(i)];
    if (!IsParticleKind(e.get(fld::kind))) continue;
    ParticleArray a;
    const int32_t count = e.get(fld::particleCount);
    const int32_t trail = e.get(fld::trailLength);
    const uint64_t perParticle =
        sizeof(Particle) + (static_cast<uint64_t>(trail > 0 ? trail : 0) + 1) * sizeof(TrailPoint);
    if (count > 0 && trail >= 0 && static_cast<uint64_t>(count) * perParticle <= kMaxArrayBytes) {
      a.count = count;
      a.trailLength = trail;
      a.particles.assign(static_cast<size_t>(count), Particle{});
      a.trails.assign(static_cast<size_t>(count) * static_cast<size_t>(trail + 1), TrailPoint{});
    }
    ps.arrays[i] = std::move(a);
  }
}

void FreeParticleArrays(Engine& engine) {
  engine.particles.arrays.clear();
}

ParticleArray* ParticleArrayOf(Engine& engine, int32_t eventIndex) {
  auto it = engine.particles.arrays.find(eventIndex);
  return it == engine.particles.arrays.end() ? nullptr : &it->second;
}

void AppendParticle(plat::Bytes& out, const Particle& p) {
  plat::AppendLe32(out, static_cast<uint32_t>(p.age));
  for (float f : {p.x, p.y, p.width, p.height, p.vx, p.vy, p.direction, p.speed})
    plat::AppendLe32(out, std::bit_cast<uint32_t>(f));
  plat::AppendLe32(out, 0);
}

Particle ParticleFromBytes(const uint8_t* b) {
  auto f = [b](int k) { return std::bit_cast<float>(plat::LoadLe32(b + 4 * k)); };
  Particle p;
  p.age = plat::LoadLeI32(b);
  p.x = f(1);
  p.y = f(2);
  p.width = f(3);
  p.height = f(4);
  p.vx = f(5);
  p.vy = f(6);
  p.direction = f(7);
  p.speed = f(8);
  return p;
}

}  // namespace orvel
