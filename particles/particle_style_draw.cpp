#include "particles/particle_style_draw.h"

#include <array>
#include <bit>

#include "engine/engine.h"

namespace orvel {

int32_t StartColour(const ParticleDraw& d) {
  const Event& s = d.style;
  return ColourValue(s.get(fld::startRed), s.get(fld::startGreen), s.get(fld::startBlue));
}

int32_t EndColour(const ParticleDraw& d) {
  const Event& s = d.style;
  return ColourValue(s.get(fld::endRed), s.get(fld::endGreen), s.get(fld::endBlue));
}

int32_t LifeColour(const ParticleDraw& d, int32_t age) {
  const Event& s = d.style;
  auto channel = [&](I32Field start, F32Field step) {
    return plat::TruncToInt32(static_cast<double>(s.get(start)) -
                              static_cast<double>(age) * static_cast<double>(s.get(step)));
  };
  return ColourValue(channel(fld::startRed, fld::lifeStepRed),
                     channel(fld::startGreen, fld::lifeStepGreen),
                     channel(fld::startBlue, fld::lifeStepBlue));
}

int32_t LifeColourSingle(const ParticleDraw& d, int32_t age) {
  const Event& s = d.style;
  const float a = static_cast<float>(age);
  auto channel = [&](I32Field start, F32Field step) {
    return plat::TruncToInt32(static_cast<float>(s.get(start)) - a * s.get(step));
  };
  return ColourValue(channel(fld::startRed, fld::lifeStepRed),
                     channel(fld::startGreen, fld::lifeStepGreen),
                     channel(fld::startBlue, fld::lifeStepBlue));
}

ColourRun::ColourRun(const Event& s, I32Field r, I32Field g, I32Field b, float direction)
    : r_(static_cast<float>(s.get(r))),
      g_(static_cast<float>(s.get(g))),
      b_(static_cast<float>(s.get(b))),
      dr_(direction * s.get(fld::trailStepRed)),
      dg_(direction * s.get(fld::trailStepGreen)),
      db_(direction * s.get(fld::trailStepBlue)) {}

ColourRun ColourRun::Tail(const ParticleDraw& d) {
  return ColourRun(d.style, fld::endRed, fld::endGreen, fld::endBlue, 1.0f);
}

const int32_t* TailRunColoursOf(const ParticleDraw& d, int32_t steps) {
  TailRunColours& kept = d.engine.particleStyles.tailRun;
  const Event& s = d.style;
  const std::array<uint32_t, 6> settings = {static_cast<uint32_t>(s.get(fld::endRed)),
                                            static_cast<uint32_t>(s.get(fld::endGreen)),
                                            static_cast<uint32_t>(s.get(fld::endBlue)),
                                            std::bit_cast<uint32_t>(s.get(fld::trailStepRed)),
                                            std::bit_cast<uint32_t>(s.get(fld::trailStepGreen)),
                                            std::bit_cast<uint32_t>(s.get(fld::trailStepBlue))};
  const size_t wanted = static_cast<size_t>(steps);
  if (settings != kept.settings || kept.colours.size() < wanted) {
    kept.settings = settings;
    kept.colours.clear();
    ColourRun run = ColourRun::Tail(d);
    for (size_t k = 0; k < wanted; ++k) {
      kept.colours.push_back(run.colour());
      run.step();
    }
  }
  return kept.colours.data();
}

ColourRun ColourRun::Head(const ParticleDraw& d) {
  return ColourRun(d.style, fld::startRed, fld::startGreen, fld::startBlue, -1.0f);
}

// A dying particle's age runs from -1 - trailLength up to -1; an age below that (the
// record's trail changed under the array) still stays within the trail.
TrailRun PointWalk(const ParticleDraw& d) {
  const int32_t last = d.trailLength;
  if (d.alive()) return {last, 0};
  return {last, std::max(last + d.particle.age + 1, 0)};
}

TrailRun AgeLimitedPointWalk(const ParticleDraw& d) {
  if (d.alive()) return {std::min(d.particle.age, d.trailLength), 0};
  return PointWalk(d);
}

TrailRun SegmentWalk(const ParticleDraw& d) {
  const int32_t last = d.trailLength;
  if (d.alive()) return {std::min(d.particle.age, last), 1};
  return {last, std::max(last + d.particle.age + 2, 1)};
}

int32_t RandomStep3(Engine& engine) {
  return ((3 * engine.random.next()) >> 15) - 1;
}

int32_t RandomSpread(Engine& engine, int32_t n) {
  return (n * engine.random.next()) >> 15;
}

}  // namespace orvel
