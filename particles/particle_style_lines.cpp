// The line styles: lines along the trail from the tail or from the head, thin or thick,
// in stepped colours or in one colour, and arcs around the emitter point; plain or
// additive lines.
#include <cmath>

#include "engine/engine.h"
#include "events/angle_tables.h"
#include "particles/particle_style_draw.h"
#include "particles/particle_style_handlers.h"

namespace orvel {
namespace {

// A line, or with Thick five copies with both ends shifted left, right, up, down and not.
template <LineDraw Line, bool Thick>
void Stroke(const ParticleDraw& d, ScreenPoint a, ScreenPoint b, int32_t colour) {
  static constexpr int32_t kShifts[5][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0, 0}};
  for (const auto& s : kShifts) {
    if (!Thick && (s[0] != 0 || s[1] != 0)) continue;
    const ScreenPoint p = Offset(a, s[0], s[1]), q = Offset(b, s[0], s[1]);
    Line(d.engine, p.x, p.y, q.x, q.y, colour, kClipEachPixel);
  }
}

// Colours of a segment walk: trail segments as their colour function gives them, the
// head segment in its own colour.
template <LineDraw Line, bool Thick, class TrailColour>
void SegmentTrail(const ParticleDraw& d, TrailColour&& trailColour, int32_t headColour) {
  const TrailRun run = SegmentWalk(d);
  for (int32_t i = run.from; i >= run.to; --i)
    Stroke<Line, Thick>(d, d.point(i - 1), d.point(i), trailColour());
  if (d.alive()) Stroke<Line, Thick>(d, d.head(), d.point(0), headColour);
}

// Segment walk, the trail in the tail-run colour, the head segment in the start colour.
template <LineDraw Line, bool Thick>
void TailRunTrail(const ParticleDraw& d) {
  ColourRun run = ColourRun::Tail(d);
  SegmentTrail<Line, Thick>(
      d,
      [&run] {
        const int32_t c = run.colour();
        run.step();
        return c;
      },
      StartColour(d));
}

// Segment walk in one colour: by the particle's age, or by the owner's life once dying.
template <LineDraw Line>
void FadingTrail(const ParticleDraw& d) {
  const int32_t age = d.alive() ? d.particle.age : d.owner.get(fld::particleLife);
  const int32_t colour = LifeColourSingle(d, age);
  SegmentTrail<Line, false>(
      d, [colour] { return colour; }, colour);
}

// The head segment (living particles only) in the start colour, then the trail from the
// newest segment in the head-run colour; the oldest point is not reached.
template <LineDraw Line, bool Thick>
void HeadRunTrail(const ParticleDraw& d) {
  if (d.alive()) Stroke<Line, Thick>(d, d.head(), d.point(0), StartColour(d));
  ColourRun run = ColourRun::Head(d);
  for (int32_t i = 1; i < d.trailLength; ++i) {
    Stroke<Line, Thick>(d, d.point(i - 1), d.point(i), run.colour());
    run.step();
  }
}

// An arc of arcSegments lines around the owner's emitter point through the particle's
// heading point, arcStep angle steps a segment, in the colour of the particle's age.
// Additive: the lines add onto what they cross.
template <LineDraw Line, bool Additive>
void Arc(const ParticleDraw& d) {
  if (!d.alive()) return;
  const Event& owner = d.owner;
  const Particle& p = d.particle;
  const int32_t colour = LifeColour(d, p.age);
  const int32_t emitX = owner.get(fld::emitX), emitY = owner.get(fld::emitY);
  const ScreenPoint centre = {WrapAdd(emitX, d.anchorX), WrapAdd(emitY, d.anchorY)};
  const float dx = static_cast<float>(emitX) - p.x, dy = static_cast<float>(emitY) - p.y;
  const float radius = std::sqrt(dy * dy + dx * dx);
  const uint32_t heading = static_cast<uint32_t>(plat::TruncToInt32(p.direction));
  const uint32_t step = static_cast<uint32_t>(d.style.get(fld::arcStep));
  auto arcPoint = [&](int64_t k) {
    const int32_t a = static_cast<int32_t>(heading + static_cast<uint32_t>(k) * step);
    return Offset(centre, plat::TruncToInt32(double{radius} * SinOfAngle(d.engine, a)),
                  plat::TruncToInt32(double{radius} * NegCosOfAngle(d.engine, a)));
  };
  // The points repeat every turn of angleSteps segments; drawn again, plain lines change
  // nothing, and additive ones nothing more once 256 turns have filled every channel, so
  // the segments beyond that are left out.
  int64_t segments = d.style.get(fld::arcSegments);
  const int64_t turn = d.engine.sceneFile.angleSteps > 0 ? d.engine.sceneFile.angleSteps : 1;
  const int64_t turnsThatMatter = Additive ? 256 : 1;
  if (segments > turnsThatMatter * turn) segments = turnsThatMatter * turn + segments % turn;
  ScreenPoint previous = arcPoint(0);
  for (int64_t k = 1; k <= segments; ++k) {
    const ScreenPoint next = arcPoint(k);
    Line(d.engine, next.x, next.y, previous.x, previous.y, colour, kClipEachPixel);
    previous = next;
  }
}

}  // namespace

template <bool Depth32>
void DrawParticleLineTrail(const ParticleDraw& d) {
  TailRunTrail<PixelRoutines<Depth32>::line, false>(d);
}

template <bool Depth32>
void DrawParticleLineTrailFromHead(const ParticleDraw& d) {
  HeadRunTrail<PixelRoutines<Depth32>::line, false>(d);
}

template <bool Depth32>
void DrawParticleArc(const ParticleDraw& d) {
  Arc<PixelRoutines<Depth32>::line, false>(d);
}

template <bool Depth32>
void DrawParticleThickLineTrail(const ParticleDraw& d) {
  TailRunTrail<PixelRoutines<Depth32>::line, true>(d);
}

template <bool Depth32>
void DrawParticleThickLineTrailFromHead(const ParticleDraw& d) {
  HeadRunTrail<PixelRoutines<Depth32>::line, true>(d);
}

template <bool Depth32>
void DrawParticleFadingLineTrail(const ParticleDraw& d) {
  FadingTrail<PixelRoutines<Depth32>::line>(d);
}

template <bool Depth32>
void DrawParticleAddLineTrail(const ParticleDraw& d) {
  TailRunTrail<PixelRoutines<Depth32>::lineAdd, false>(d);
}

template <bool Depth32>
void DrawParticleAddArc(const ParticleDraw& d) {
  Arc<PixelRoutines<Depth32>::lineAdd, true>(d);
}

template <bool Depth32>
void DrawParticleAddThickLineTrail(const ParticleDraw& d) {
  TailRunTrail<PixelRoutines<Depth32>::lineAdd, true>(d);
}

template <bool Depth32>
void DrawParticleAddFadingLineTrail(const ParticleDraw& d) {
  FadingTrail<PixelRoutines<Depth32>::lineAdd>(d);
}

template void DrawParticleLineTrail<false>(const ParticleDraw&);
template void DrawParticleLineTrail<true>(const ParticleDraw&);
template void DrawParticleLineTrailFromHead<false>(const ParticleDraw&);
template void DrawParticleLineTrailFromHead<true>(const ParticleDraw&);
template void DrawParticleArc<false>(const ParticleDraw&);
template void DrawParticleArc<true>(const ParticleDraw&);
template void DrawParticleThickLineTrail<false>(const ParticleDraw&);
template void DrawParticleThickLineTrail<true>(const ParticleDraw&);
template void DrawParticleThickLineTrailFromHead<false>(const ParticleDraw&);
template void DrawParticleThickLineTrailFromHead<true>(const ParticleDraw&);
template void DrawParticleFadingLineTrail<false>(const ParticleDraw&);
template void DrawParticleFadingLineTrail<true>(const ParticleDraw&);
template void DrawParticleAddLineTrail<false>(const ParticleDraw&);
template void DrawParticleAddLineTrail<true>(const ParticleDraw&);
template void DrawParticleAddArc<false>(const ParticleDraw&);
template void DrawParticleAddArc<true>(const ParticleDraw&);
template void DrawParticleAddThickLineTrail<false>(const ParticleDraw&);
template void DrawParticleAddThickLineTrail<true>(const ParticleDraw&);
template void DrawParticleAddFadingLineTrail<false>(const ParticleDraw&);
template void DrawParticleAddFadingLineTrail<true>(const ParticleDraw&);

}  // namespace orvel
