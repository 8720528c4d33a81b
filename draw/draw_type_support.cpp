/*
 * Turns an event's blend setting into a factor and sends a finished picture either to the clipped
 * surface copies or to the blend routine of the current depth.
 */
#include "draw/draw_type_support.h"

#include "draw/blits.h"
#include "engine/hundredths.h"

namespace orvel::drawtypes {

float BlendFactor(const Event& event) {
  return static_cast<float>(Hundredths(event.get(fld::dBlend)));
}

void ShowRect(Engine& engine, const DepthRoutines& routines, Show how, float factor, int64_t x,
              int64_t y, int32_t source, const elDraw::WideRect& from) {
  if (how == Show::Keyed || how == Show::Opaque) {
    // Leaves before the int32 test below, because this path clips in 64 bits and can take
    // positions the blitters cannot.
    elDraw::BltFastWide(engine, how == Show::Keyed, x, y, source, from);
    return;
  }
  // The blitters take int32 coordinates.
  if (!plat::FitsInt32(x) || !plat::FitsInt32(y) || !from.fitsInt32()) return;
  const auto X = static_cast<int32_t>(x), Y = static_cast<int32_t>(y);
  // Only Alpha and AddAlpha use the factor; Keyed and Opaque have already returned.
  switch (how) {
    case Show::Half:
      routines.blendHalf(engine, X, Y, source, from);
      break;
    case Show::Add:
      routines.blendAdd(engine, X, Y, source, from);
      break;
    case Show::Alpha:
      routines.blendAlpha(engine, X, Y, factor, source, from);
      break;
    case Show::AddAlpha:
      routines.blendAddAlpha(engine, X, Y, factor, source, from);
      break;
    default:
      break;
  }
}

}  // namespace orvel::drawtypes
