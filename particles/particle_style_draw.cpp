/*
 * Steps a float colour per channel along a trail, turns a whole tail run into screen colours ahead
 * of drawing, and scales the engine's random values to small ranges.
 */
#include "particles/particle_style_draw.h"

#include "engine/engine.h"

namespace orvel {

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

void MakeTailRunColours(const ParticleDraw& d, TailRunColours& kept, size_t steps) {
  kept.colours.clear();
  ColourRun run = ColourRun::Tail(d);
  for (size_t k = 0; k < steps; ++k) {
    // The colour is taken before the step, so entry 0 is the end colour itself.
    kept.colours.push_back(kept.channels.colour(run.colour()));
    run.step();
  }
}

ColourRun ColourRun::Head(const ParticleDraw& d) {
  return ColourRun(d.style, fld::startRed, fld::startGreen, fld::startBlue, -1.0f);
}

int32_t RandomStep3(Engine& engine) {
  // Values 0 to 10922 give -1, 10923 to 21845 give 0, and 21846 to 32767 give 1.
  return ((3 * engine.random.next()) >> 15) - 1;
}

int32_t RandomSpread(Engine& engine, int32_t n) {
  return (n * engine.random.next()) >> 15;
}

}  // namespace orvel
