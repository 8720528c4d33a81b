// The dot and point styles: single pixels, crosses, blocks, random chains and sprays at
// the particle, and dots along its trail, as plain, additive or smeared pixels.
#include "engine/engine.h"
#include "particles/particle_style_draw.h"
#include "particles/particle_style_handlers.h"

namespace orvel {
namespace {

// The four neighbours and the centre: right, left, below, above; the twinkle order is
// left, right, above, below.
enum class CrossOrder { Plain, Twinkle };

// Both orders cover the same five distinct pixels, so plain and additive pens give the same
// picture either way. A pen that reads the left neighbour would make the order visible.
template <class Pen>
void PutCross(const Pen& pen, ScreenPoint p, int32_t colour, CrossOrder order) {
  static constexpr int32_t kPlain[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  static constexpr int32_t kTwinkle[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const auto& offsets = order == CrossOrder::Plain ? kPlain : kTwinkle;
  const elDraw::ScreenColour c = pen.colour(colour);
  for (const auto& o : offsets) pen(Offset(p, o[0], o[1]), c);
  pen(p, c);
}

// Trail points of the run in the tail-run colour, oldest first. Inlined into the style,
// the style's own pen stays in registers; the trail and anchor are taken into locals,
// which the pixel writes (through a pointer that may alias anything) cannot reach.
template <class Pen>
[[gnu::always_inline]] inline void PutTrailDots(const ParticleDraw& d, const Pen& pen,
                                                TrailRun run) {
  // An age of 0 is not alive, and PointWalk then gives to = trailLength + 1, an empty run. Leaving
  // here keeps the colour count below at 1 or more.
  if (run.from < run.to) return;
  // One colour per point: with trailLength 4 and age -2 the run is 4 down to 3, so two colours.
  // The pointer leads into the kept table shared through the engine, and holds only until that
  // table is next rebuilt.
  const elDraw::ScreenColour* colour = TailRunColoursOf(
      d, d.engine.particleStyles.tailRun, d.engine.draw.channels, run.from - run.to + 1);
  const TrailPoint* trail = d.trail;
  const int32_t anchorX = d.anchorX, anchorY = d.anchorY;
  // The first colour goes to the run's oldest point, wherever the run starts, so a shortened run
  // also begins at the end colour.
  for (int32_t i = run.from; i >= run.to; --i)
    pen(OnScreen(trail[i].x, trail[i].y, anchorX, anchorY), *colour++);
}

// The particle, then four pixels a random walk away from it.
template <class Pen>
void PutRandomChain(const ParticleDraw& d, const Pen& pen, int32_t colour) {
  const ScreenPoint p = d.head();
  const elDraw::ScreenColour c = pen.colour(colour);
  pen(p, c);
  // Separate statements fix which random value goes to x and which to y; as arguments of one call
  // their order would be unspecified.
  int32_t dx = RandomStep3(d.engine);
  int32_t dy = RandomStep3(d.engine);
  for (int k = 0; k < 4; ++k) {
    // The offset adds up from step to step, so the fourth pixel lies at most 4 away on each axis.
    // A step of 0, 0 hits the same pixel again, which an additive pen brightens twice.
    pen(Offset(p, dx, dy), c);
    // Leaving before the last steps keeps the chain at eight random values; two more would shift
    // the sequence for whatever draws from it next.
    if (k == 3) break;
    dx += RandomStep3(d.engine);
    dy += RandomStep3(d.engine);
  }
}

// Three pixels scattered around the particle: two within 3, one within 2.
template <class Pen>
void PutSpray(const ParticleDraw& d, const Pen& pen, int32_t colour) {
  const ScreenPoint p = d.head();
  const elDraw::ScreenColour c = pen.colour(colour);
  for (int32_t n : {6, 6, 4}) {
    // Halving n does not centre the range exactly: n = 6 gives -3 to 2, and n = 4 gives -2 to 1.
    const int32_t dx = RandomSpread(d.engine, n) - n / 2;
    const int32_t dy = RandomSpread(d.engine, n) - n / 2;
    pen(Offset(p, dx, dy), c);
  }
}

}  // namespace

template <bool Depth32>
void DrawParticleDot(const ParticleDraw& d) {
  if (d.alive()) PlainPen<Depth32>(d.engine.draw)(d.head(), StartColour(d));
}

template <bool Depth32>
void DrawParticleDotTrail(const ParticleDraw& d) {
  const PlainPen<Depth32> pen(d.engine.draw);
  // The trail goes first so that the head's pixel wins where both fall on the same spot. A dying
  // particle still shows its remaining oldest points, down to one at age -1.
  PutTrailDots(d, pen, PointWalk(d));
  if (d.alive()) pen(d.head(), StartColour(d));
}

template <bool Depth32>
void DrawParticleFadingDotChain(const ParticleDraw& d) {
  if (d.alive())
    PutRandomChain(d, PlainPen<Depth32>(d.engine.draw), LifeColourSingle(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleSparkle(const ParticleDraw& d) {
  if (!d.alive()) return;
  // The random values run from 0 to 32767, so each colour has an even chance. Dying particles have
  // returned already and take no value from the sequence.
  const int32_t colour = d.engine.random.next() <= 16383 ? EndColour(d) : StartColour(d);
  PlainPen<Depth32>(d.engine.draw)(d.head(), colour);
}

template <bool Depth32>
void DrawParticleFadingDot(const ParticleDraw& d) {
  if (d.alive()) PlainPen<Depth32>(d.engine.draw)(d.head(), LifeColour(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleBlinkTrail(const ParticleDraw& d) {
  const PlainPen<Depth32> pen(d.engine.draw);
  // Frames with the flag clear show only the head dot, so a dying particle draws nothing on them;
  // the trail and the cross appear on the other frames.
  if (!d.engine.app.alternateFrame) {
    if (d.alive()) pen(d.head(), StartColour(d));
    return;
  }
  PutTrailDots(d, pen, PointWalk(d));
  if (d.alive()) PutCross(pen, d.head(), StartColour(d), CrossOrder::Plain);
}

template <bool Depth32>
void DrawParticleFadingTwinkle(const ParticleDraw& d) {
  if (!d.alive()) return;
  const PlainPen<Depth32> pen(d.engine.draw);
  const int32_t colour = LifeColour(d, d.particle.age);
  // The particle changes between a cross and a single dot with the frame flag, in the same life
  // colour.
  if (d.engine.app.alternateFrame)
    PutCross(pen, d.head(), colour, CrossOrder::Twinkle);
  else
    pen(d.head(), colour);
}

template <bool Depth32>
void DrawParticleFadingDotSpray(const ParticleDraw& d) {
  if (d.alive()) PutSpray(d, PlainPen<Depth32>(d.engine.draw), LifeColour(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleFadingBlock(const ParticleDraw& d) {
  if (!d.alive()) return;
  const PlainPen<Depth32> pen(d.engine.draw);
  // Converted once for all four pixels. The head is the block's upper left pixel, so the block
  // reaches one pixel to the right and one below.
  const elDraw::ScreenColour colour = pen.colour(LifeColour(d, d.particle.age));
  const ScreenPoint p = d.head();
  pen(p, colour);
  pen(Offset(p, 1, 0), colour);
  pen(Offset(p, 0, 1), colour);
  pen(Offset(p, 1, 1), colour);
}

template <bool Depth32>
void DrawParticleAddFadingDot(const ParticleDraw& d) {
  if (d.alive()) AddPen<Depth32>(d.engine.draw)(d.head(), LifeColour(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleAddSmearDot(const ParticleDraw& d) {
  if (d.alive()) SmearPen<Depth32>(d.engine.draw)(d.head(), LifeColour(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleAddFadingDotChain(const ParticleDraw& d) {
  if (d.alive())
    PutRandomChain(d, AddPen<Depth32>(d.engine.draw), LifeColourSingle(d, d.particle.age));
}

template <bool Depth32>
void DrawParticleAddDotTrail(const ParticleDraw& d) {
  const AddPen<Depth32> pen(d.engine.draw);
  // With age 2 and trailLength 8 a living particle gets points 2, 1 and 0, where PointWalk would
  // give all nine. Once it is dying both walks are the same.
  PutTrailDots(d, pen, AgeLimitedPointWalk(d));
  // Drawn additively, the cross brightens trail dots it overlaps instead of replacing them.
  if (d.alive()) PutCross(pen, d.head(), StartColour(d), CrossOrder::Plain);
}

template <bool Depth32>
void DrawParticleAddFadingCross(const ParticleDraw& d) {
  if (d.alive())
    PutCross(AddPen<Depth32>(d.engine.draw), d.head(), LifeColour(d, d.particle.age),
             CrossOrder::Twinkle);
}

template <bool Depth32>
void DrawParticleAddSmearSpray(const ParticleDraw& d) {
  // The order of the pixels counts here: a later one may take its left neighbour from a pixel this
  // spray has just written.
  if (d.alive()) PutSpray(d, SmearPen<Depth32>(d.engine.draw), LifeColour(d, d.particle.age));
}

// The templates are defined in this source file and only declared in the header, so both depths of
// each style are instantiated here. A new style needs its own pair, or its users fail to link.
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
