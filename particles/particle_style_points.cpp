// The dot and point styles: single pixels, crosses, blocks, random chains and sprays at
// the particle, and dots along its trail, as plain, additive or smeared pixels.
#include "engine/engine.h"
#include "particles/particle_style_draw.h"
#include "particles/particle_style_handlers.h"

namespace orvel {
namespace {

template <PixelWrite Put>
void PutAt(const ParticleDraw& d, ScreenPoint p, int32_t colour) {
  Put(d.engine, p.x, p.y, colour);
}

// The four neighbours and the centre: right, left, below, above; the twinkle order is
// left, right, above, below.
enum class CrossOrder { Plain, Twinkle };

template <PixelWrite Put>
void PutCross(const ParticleDraw& d, ScreenPoint p, int32_t colour, CrossOrder order) {
  static constexpr int32_t kPlain[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  static constexpr int32_t kTwinkle[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const auto& offsets = order == CrossOrder::Plain ? kPlain : kTwinkle;
  for (const auto& o : offsets) PutAt<Put>(d, Offset(p, o[0], o[1]), colour);
  PutAt<Put>(d, p, colour);
}

// Trail points of the run in the tail-run colour, oldest first.
template <PixelWrite Put>
void PutTrailDots(const ParticleDraw& d, TrailRun run) {
  ColourRun colour = ColourRun::Tail(d);
  for (int32_t i = run.from; i >= run.to; --i) {
    PutAt<Put>(d, d.point(i), colour.colour());
    colour.step();
  }
}

// The particle, then four pixels a random walk away from it.
template <PixelWrite Put>
void PutRandomChain(const ParticleDraw& d, int32_t colour) {
  const ScreenPoint p = d.head();
  PutAt<Put>(d, p, colour);
  int32_t dx = RandomStep3(d.engine);
  int32_t dy = RandomStep3(d.engine);
  for (int k = 0; k < 4; ++k) {
    PutAt<Put>(d, Offset(p, dx, dy), colour);
    if (k == 3) break;
    dx += RandomStep3(d.engine);
    dy += RandomStep3(d.engine);
  }
}

// Three pixels scattered around the particle: two within 3, one within 2.
template <PixelWrite Put>
void PutSpray(const ParticleDraw& d, int32_t colour) {
  const ScreenPoint p = d.head();
  for (int32_t n : {6, 6, 4}) {
    const int32_t dx = RandomSpread(d.engine, n) - n / 2;
    const int32_t dy = RandomSpread(d.engine, n) - n / 2;
    PutAt<Put>(d, Offset(p, dx, dy), colour);
  }
}

}  // namespace

template <bool Depth32>
void DrawParticleDot(const ParticleDraw& d) {
  if (d.alive()) PutAt<PixelRoutines<Depth32>::plain>(d, d.head(), StartColour(d));
}

template <bool Depth32>
void DrawParticleDotTrail(const ParticleDraw& d) {
  constexpr PixelWrite put = PixelRoutines<Depth32>::plain;
  PutTrailDots<put>(d, PointWalk(d));
  if (d.alive()) PutAt<put>(d, d.head(), StartColour(d));
}

template <bool Depth32>
void DrawParticleFadingDotChain(const ParticleDraw& d) {
  if (d.alive())
    PutRandomChain<PixelRoutines<Depth32>::plain>(d, LifeColourSingle(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleSparkle(const ParticleDraw& d) {
  if (!d.alive()) return;
  const int32_t colour = d.engine.random.next() <= 16383 ? EndColour(d) : StartColour(d);
  PutAt<PixelRoutines<Depth32>::plain>(d, d.head(), colour);
}

template <bool Depth32>
void DrawParticleFadingDot(const ParticleDraw& d) {
  if (d.alive()) PutAt<PixelRoutines<Depth32>::plain>(d, d.head(), LifeColour(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleBlinkTrail(const ParticleDraw& d) {
  constexpr PixelWrite put = PixelRoutines<Depth32>::plain;
  if (!d.engine.app.alternateFrame) {
    if (d.alive()) PutAt<put>(d, d.head(), StartColour(d));
    return;
  }
  PutTrailDots<put>(d, PointWalk(d));
  if (d.alive()) PutCross<put>(d, d.head(), StartColour(d), CrossOrder::Plain);
}

template <bool Depth32>
void DrawParticleFadingTwinkle(const ParticleDraw& d) {
  constexpr PixelWrite put = PixelRoutines<Depth32>::plain;
  if (!d.alive()) return;
  const int32_t colour = LifeColour(d, d.particle.age);
  if (d.engine.app.alternateFrame)
    PutCross<put>(d, d.head(), colour, CrossOrder::Twinkle);
  else
    PutAt<put>(d, d.head(), colour);
}

template <bool Depth32>
void DrawParticleFadingDotSpray(const ParticleDraw& d) {
  if (d.alive()) PutSpray<PixelRoutines<Depth32>::plain>(d, LifeColour(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleFadingBlock(const ParticleDraw& d) {
  constexpr PixelWrite put = PixelRoutines<Depth32>::plain;
  if (!d.alive()) return;
  const int32_t colour = LifeColour(d, d.particle.age);
  const ScreenPoint p = d.head();
  PutAt<put>(d, p, colour);
  PutAt<put>(d, Offset(p, 1, 0), colour);
  PutAt<put>(d, Offset(p, 0, 1), colour);
  PutAt<put>(d, Offset(p, 1, 1), colour);
}

template <bool Depth32>
void DrawParticleAddFadingDot(const ParticleDraw& d) {
  if (d.alive()) PutAt<PixelRoutines<Depth32>::add>(d, d.head(), LifeColour(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleAddSmearDot(const ParticleDraw& d) {
  if (d.alive()) PutAt<PixelRoutines<Depth32>::smear>(d, d.head(), LifeColour(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleAddFadingDotChain(const ParticleDraw& d) {
  if (d.alive())
    PutRandomChain<PixelRoutines<Depth32>::add>(d, LifeColourSingle(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleAddDotTrail(const ParticleDraw& d) {
  constexpr PixelWrite add = PixelRoutines<Depth32>::add;
  PutTrailDots<add>(d, AgeLimitedPointWalk(d));
  if (d.alive()) PutCross<add>(d, d.head(), StartColour(d), CrossOrder::Plain);
}

template <bool Depth32>
void DrawParticleAddFadingCross(const ParticleDraw& d) {
  if (d.alive())
    PutCross<PixelRoutines<Depth32>::add>(d, d.head(), LifeColour(d, d.particle.age),
                                          CrossOrder::Twinkle);
}

template <bool Depth32>
void DrawParticleAddSmearSpray(const ParticleDraw& d) {
  if (d.alive()) PutSpray<PixelRoutines<Depth32>::smear>(d, LifeColour(d, d.particle.age));
}

template void DrawParticleDot<false>(const ParticleDraw&);
template void DrawParticleDot<true>(const ParticleDraw&);
template void DrawParticleDotTrail<false>(const ParticleDraw&);
template void DrawParticleDotTrail<true>(const ParticleDraw&);
template void DrawParticleFadingDotChain<false>(const ParticleDraw&);
template void DrawParticleFadingDotChain<true>(const ParticleDraw&);
template void DrawParticleSparkle<false>(const ParticleDraw&);
template void DrawParticleSparkle<true>(const ParticleDraw&);
template void DrawParticleFadingDot<false>(const ParticleDraw&);
template void DrawParticleFadingDot<true>(const ParticleDraw&);
template void DrawParticleBlinkTrail<false>(const ParticleDraw&);
template void DrawParticleBlinkTrail<true>(const ParticleDraw&);
template void DrawParticleFadingTwinkle<false>(const ParticleDraw&);
template void DrawParticleFadingTwinkle<true>(const ParticleDraw&);
template void DrawParticleFadingDotSpray<false>(const ParticleDraw&);
template void DrawParticleFadingDotSpray<true>(const ParticleDraw&);
template void DrawParticleFadingBlock<false>(const ParticleDraw&);
template void DrawParticleFadingBlock<true>(const ParticleDraw&);
template void DrawParticleAddFadingDot<false>(const ParticleDraw&);
template void DrawParticleAddFadingDot<true>(const ParticleDraw&);
template void DrawParticleAddSmearDot<false>(const ParticleDraw&);
template void DrawParticleAddSmearDot<true>(const ParticleDraw&);
template void DrawParticleAddFadingDotChain<false>(const ParticleDraw&);
template void DrawParticleAddFadingDotChain<true>(const ParticleDraw&);
template void DrawParticleAddDotTrail<false>(const ParticleDraw&);
template void DrawParticleAddDotTrail<true>(const ParticleDraw&);
template void DrawParticleAddFadingCross<false>(const ParticleDraw&);
template void DrawParticleAddFadingCross<true>(const ParticleDraw&);
template void DrawParticleAddSmearSpray<false>(const ParticleDraw&);
template void DrawParticleAddSmearSpray<true>(const ParticleDraw&);

}  // namespace orvel
