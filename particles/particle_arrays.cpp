/*
 * Allocates the particle arrays of a scene under one byte budget, frees and rebuilds them, and
 * turns single particles into bytes and back. Allocation reads the kinds and counts in the event
 * table, so the table must be filled first.
 */
#include "particles/particle_arrays.h"

#include <bit>
#include <new>

#include "engine/engine.h"

namespace orvel {
namespace {

// The array of count particles with trails of trail + 1 points, when it fits in the
// bytes left of the scene's budget (tested by division, so no product can overflow);
// otherwise, or when the memory cannot be had, the empty array.
ParticleArray MakeArray(int32_t count, int32_t trail, uint64_t& bytesLeft) {
  ParticleArray a;
  if (count <= 0 || trail < 0) return a;
  const uint64_t perParticle =
      sizeof(Particle) + (static_cast<uint64_t>(trail) + 1) * sizeof(TrailPoint);
  // With 100 bytes per particle and 1050 left, 10 particles fit and 11 give the empty array.
  if (static_cast<uint64_t>(count) > bytesLeft / perParticle) return a;
  try {
    a.particles.assign(static_cast<size_t>(count), Particle{});
    a.trails.assign(static_cast<size_t>(count) * (static_cast<size_t>(trail) + 1), TrailPoint{});
  } catch (const std::bad_alloc&) {
    // The particles may already be filled here, so a fresh array keeps count 0 and empty storage
    // together.
    return ParticleArray{};
  }
  a.count = count;
  a.trailLength = trail;
  // Only an array that was made is charged, so a later, smaller one may still fit after a refusal.
  bytesLeft -= static_cast<uint64_t>(count) * perParticle;
  return a;
}

}  // namespace

void AllocateParticleArrays(Engine& engine) {
  EventTableState& t = engine.events;
  ParticleState& ps = engine.particles;
  ps.arrays.clear();
  uint64_t bytesLeft = engine.budget.particleBytes;
  for (int32_t i = 0; i < t.eventCount; ++i) {
    const Event& e = t.eventTable[static_cast<size_t>(i)];
    if (!IsParticleKind(e.get(fld::kind))) continue;
    ps.arrays[i] = MakeArray(e.get(fld::particleCount), e.get(fld::trailLength), bytesLeft);
  }
}

void FreeParticleArrays(Engine& engine) {
  engine.particles.arrays.clear();
}

void ReallocateParticleArrays(Engine& engine) {
  ParticleState& ps = engine.particles;
  // Clearing the arrays under a walk would leave it with dangling references, so the request is
  // only noted while walkDepth is above 0.
  if (ps.walkDepth > 0) {
    ps.reallocationPending = true;
    return;
  }
  ps.reallocationPending = false;
  FreeParticleArrays(engine);
  AllocateParticleArrays(engine);
}

void AppendParticle(plat::Bytes& out, const Particle& p) {
  plat::AppendLe32(out, static_cast<uint32_t>(p.age));
  for (float f : {p.x, p.y, p.width, p.height, p.vx, p.vy, p.direction, p.speed})
    plat::AppendLe32(out, std::bit_cast<uint32_t>(f));
  plat::AppendLe32(out, 0);
}

Particle ParticleFromBytes(const uint8_t* b) {
  // Word k starts at byte 4k, so the order must match AppendParticle; word 9, written as 0, is not
  // read.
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
