// The particle draw styles, one row a number: its name and its handlers on a 16-bit and
// on a 32-bit screen; and the one entry that draws a particle through the table.
#include "particles/particle_styles.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/engine.h"
#include "events/numbered_rows.h"
#include "particles/particle_arrays.h"
#include "particles/particle_style_draw.h"
#include "particles/particle_style_handlers.h"

namespace orvel {
namespace {

// The number ties three things together: Install writes the row's handlers into the slot of that
// number, DrawWith picks the slot by the style event's drawStyle, and the assertion after the
// table keeps the rows in number order.
struct StyleRow {
  int32_t number;
  std::string_view name;
  // Rows 0 and 16 to 19 hold the same function twice, since the sprite handlers draw through the
  // template event's own draw type and have no variant per depth.
  ParticleStyleHandler depth16, depth32;
};

// clang-format off
constexpr std::array<StyleRow, kParticleStyleCount> kStyles = {{
    { 0, "ParticleStyleNone",                   NoParticleStyle,                           NoParticleStyle},
    { 1, "ParticleStyleDot",                    DrawParticleDot<false>,                    DrawParticleDot<true>},
    { 2, "ParticleStyleDotTrail",               DrawParticleDotTrail<false>,               DrawParticleDotTrail<true>},
    { 3, "ParticleStyleLineTrail",              DrawParticleLineTrail<false>,              DrawParticleLineTrail<true>},
    { 4, "ParticleStyleFadingDotChain",         DrawParticleFadingDotChain<false>,         DrawParticleFadingDotChain<true>},
    { 5, "ParticleStyleLineTrailFromHead",      DrawParticleLineTrailFromHead<false>,      DrawParticleLineTrailFromHead<true>},
    { 6, "ParticleStyleSparkle",                DrawParticleSparkle<false>,                DrawParticleSparkle<true>},
    { 7, "ParticleStyleFadingDot",              DrawParticleFadingDot<false>,              DrawParticleFadingDot<true>},
    { 8, "ParticleStyleBlinkTrail",             DrawParticleBlinkTrail<false>,             DrawParticleBlinkTrail<true>},
    { 9, "ParticleStyleFadingTwinkle",          DrawParticleFadingTwinkle<false>,          DrawParticleFadingTwinkle<true>},
    {10, "ParticleStyleFadingDotSpray",         DrawParticleFadingDotSpray<false>,         DrawParticleFadingDotSpray<true>},
    {11, "ParticleStyleArc",                    DrawParticleArc<false>,                    DrawParticleArc<true>},
    {12, "ParticleStyleThickLineTrail",         DrawParticleThickLineTrail<false>,         DrawParticleThickLineTrail<true>},
    {13, "ParticleStyleThickLineTrailFromHead", DrawParticleThickLineTrailFromHead<false>, DrawParticleThickLineTrailFromHead<true>},
    {14, "ParticleStyleFadingLineTrail",        DrawParticleFadingLineTrail<false>,        DrawParticleFadingLineTrail<true>},
    {15, "ParticleStyleFadingBlock",            DrawParticleFadingBlock<false>,            DrawParticleFadingBlock<true>},
    {16, "ParticleStyleSprite",                 DrawParticleSprite,                        DrawParticleSprite},
    {17, "ParticleStyleSpriteTrail",            DrawParticleSpriteTrail,                   DrawParticleSpriteTrail},
    {18, "ParticleStyleSpriteLifeAnim",         DrawParticleSpriteLifeAnim,                DrawParticleSpriteLifeAnim},
    {19, "ParticleStyleSpriteTrailLifeAnim",    DrawParticleSpriteTrailLifeAnim,           DrawParticleSpriteTrailLifeAnim},
    {20, "ParticleStyleAddFadingDot",           DrawParticleAddFadingDot<false>,           DrawParticleAddFadingDot<true>},
    {21, "ParticleStyleAddSmearDot",            DrawParticleAddSmearDot<false>,            DrawParticleAddSmearDot<true>},
    {22, "ParticleStyleAddFadingDotChain",      DrawParticleAddFadingDotChain<false>,      DrawParticleAddFadingDotChain<true>},
    {23, "ParticleStyleAddDotTrail",            DrawParticleAddDotTrail<false>,            DrawParticleAddDotTrail<true>},
    {24, "ParticleStyleAddFadingCross",         DrawParticleAddFadingCross<false>,         DrawParticleAddFadingCross<true>},
    {25, "ParticleStyleAddSmearSpray",          DrawParticleAddSmearSpray<false>,          DrawParticleAddSmearSpray<true>},
    {26, "ParticleStyleAddLineTrail",           DrawParticleAddLineTrail<false>,           DrawParticleAddLineTrail<true>},
    {27, "ParticleStyleAddArc",                 DrawParticleAddArc<false>,                 DrawParticleAddArc<true>},
    {28, "ParticleStyleAddThickLineTrail",      DrawParticleAddThickLineTrail<false>,      DrawParticleAddThickLineTrail<true>},
    {29, "ParticleStyleAddFadingLineTrail",     DrawParticleAddFadingLineTrail<false>,     DrawParticleAddFadingLineTrail<true>},
}};
// clang-format on
static_assert(RowsInNumberOrder(kStyles));

// Settles the depth once for the whole table, so DrawWith makes no depth test per particle. Row 0
// is written as well, so an install replaces whatever an earlier install or a clear left in the
// slots of the rows.
void Install(Engine& engine, bool depth32) {
  for (const StyleRow& row : kStyles)
    engine.particleStyles.particleStyleTable[static_cast<size_t>(row.number)] =
        depth32 ? row.depth32 : row.depth16;
}

}  // namespace

void InstallParticleStyles16(Engine& engine) {
  Install(engine, false);
}

void InstallParticleStyles32(Engine& engine) {
  Install(engine, true);
}

// Fills in a handler that can be called rather than null, because DrawWith calls the slot without
// testing it.
void ClearParticleStyles(Engine& engine) {
  engine.particleStyles.particleStyleTable.fill(NoParticleStyle);
}

namespace {

// Both entries end here. The owner gives the particle count and the trail length, the style event
// the draw style and the anchor, so one emitter's particles can be drawn with another event's
// look. The tests on slot must come before the particle is read, as nothing later checks it.
void DrawWith(Engine& engine, const Event& owner, const Event& style, int32_t styleIndex,
              ParticleArray& array, int32_t slot) {
  const int32_t number = style.get(fld::drawStyle);
  // One unsigned comparison each: a negative number or slot wraps above the limit.
  if (static_cast<uint32_t>(number) >= uint32_t{kParticleStyleCount}) return;
  // A negative count is raised to 0 before the cast and lets no slot through. Cast as it stands,
  // -1 would become 4294967295 and pass every slot that is not negative.
  const int32_t count = owner.get(fld::particleCount);
  if (static_cast<uint32_t>(slot) >= static_cast<uint32_t>(std::max(count, 0))) return;
  // The count in the event's field and the size of the array are separate values, and both limit
  // the slot: with a field of 50 and an array of 20, slot 20 stops here. The slot cannot be
  // negative by now, so a signed comparison is enough.
  if (slot >= array.count) return;
  const Particle& particle = array.particles[static_cast<size_t>(slot)];
  // Only age 0 ends the drawing here. A particle whose age was set to -1, as a tile collision
  // does, still reaches its handler, and the sprite trail styles then draw its trail without the
  // particle itself.
  if (particle.age == 0) return;
  // The event may ask for more trail points than the array keeps for a particle: 12 asked of 8
  // gives 8, and -3 gives 0. The array's own length must not be negative, as std::clamp needs its
  // bounds in order.
  const int32_t trailLength = std::clamp(owner.get(fld::trailLength), 0, array.trailLength);
  const ParticleDraw draw{engine,
                          owner,
                          style,
                          styleIndex,
                          particle,
                          array.trail(slot),
                          trailLength,
                          style.get(fld::anchorX),
                          style.get(fld::anchorY)};
  // The range test on number above guards this index. What runs is whatever the last install or
  // clear put in the slot.
  engine.particleStyles.particleStyleTable[static_cast<size_t>(number)](draw);
}

}  // namespace

void DrawParticleStyle(Engine& engine, int32_t ownerIndex, int32_t slot, int32_t styleIndex) {
  // An emitter draws with its own settings: one look-up serves both events.
  const Event* owner = EventAt(engine.events, ownerIndex);
  const Event* style = styleIndex == ownerIndex ? owner : EventAt(engine.events, styleIndex);
  if (!owner || !style) return;
  // The array is looked up by the owner, not by the style event, so styleIndex changes how a
  // particle looks but not which particle is drawn.
  ParticleArray* array = ParticleArrayOf(engine, ownerIndex);
  if (array) DrawWith(engine, *owner, *style, styleIndex, *array, slot);
}

// Spares the caller's walk two look-ups for each particle. The record, the index and the array
// must belong to the same emitter, which is not checked here; the slot is still checked in
// DrawWith.
void DrawOwnParticleStyle(Engine& engine, const Event& owner, int32_t ownerIndex,
                          ParticleArray& array, int32_t slot) {
  DrawWith(engine, owner, owner, ownerIndex, array, slot);
}

}  // namespace orvel
