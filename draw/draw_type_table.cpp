// The draw-type table of each colour depth. The 3-D slots (35, 36, 41 to 48) draw
// nothing without a 3-D device, and 40 never draws.
#include "draw/draw_types.h"
#include "engine/engine.h"

namespace orvel {
namespace {

using Table = std::array<FrameFunction, kDrawTypeCount>;

// Slot by slot; a depth-dependent handler is the member of the depth.
template <bool Depth32>
constexpr Table DrawTypes() {
  return {
      DrawPlainKeyed,                    //  0 PlainKeyed
      DrawPlainOpaque,                   //  1 PlainOpaque
      DrawScaledKeyed,                   //  2 ScaledKeyed
      DrawScaledOpaque,                  //  3 ScaledOpaque
      DrawAlphaBlend<Depth32>,           //  4 AlphaBlend
      DrawHalfBlend<Depth32>,            //  5 HalfBlend
      DrawRotate<Depth32>,               //  6 Rotate
      DrawRotateZoom<Depth32>,           //  7 RotateZoom
      DrawWave,                          //  8 Wave
      DrawTiledScroll,                   //  9 TiledScroll
      DrawRowRepeat,                     // 10 RowRepeat
      DrawRowSkip,                       // 11 RowSkip
      DrawRowJitter,                     // 12 RowJitter
      DrawVerticalSqueeze,               // 13 VerticalSqueeze
      DrawKeyedOnEvenFrames,             // 14 KeyedOnEvenFrames
      DrawKeyedOnOddFrames,              // 15 KeyedOnOddFrames
      DrawScaledKeyed,                   // 16 ScaledKeyedAlt
      DrawScaledHalfBlend<Depth32>,      // 17 ScaledHalfBlend
      DrawScaledKeyedOnEvenFrames,       // 18 ScaledKeyedOnEvenFrames
      DrawScaledKeyedOnOddFrames,        // 19 ScaledKeyedOnOddFrames
      DrawAddAlphaBlend<Depth32>,        // 20 AddAlphaBlend
      DrawAddBlend<Depth32>,             // 21 AddBlend
      DrawDigits,                        // 22 Digits
      DrawScaledAddBlend<Depth32>,       // 23 ScaledAddBlend
      DrawWipe,                          // 24 Wipe
      DrawTiledScrollWave,               // 25 TiledScrollWave
      DrawTiledScrollJitter,             // 26 TiledScrollJitter
      DrawTiledScrollAlpha<Depth32>,     // 27 TiledScrollAlpha
      DrawTiledScrollAdd<Depth32>,       // 28 TiledScrollAdd
      DrawRotateZoomAlpha<Depth32>,      // 29 RotateZoomAlpha
      DrawRotateZoomAdd<Depth32>,        // 30 RotateZoomAdd
      DrawDigitsAlpha<Depth32>,          // 31 DigitsAlpha
      DrawDigitsAdd<Depth32>,            // 32 DigitsAdd
      DrawScaledAlphaBlend<Depth32>,     // 33 ScaledAlphaBlend
      DrawScaledAddAlphaBlend<Depth32>,  // 34 ScaledAddAlphaBlend
      DrawNothing,                       // 35 FlatAlpha (3-D)
      DrawNothing,                       // 36 FlatAdd (3-D)
      DrawDebugView<Depth32>,            // 37 DebugView
      DrawBitmapText,                    // 38 BitmapText
      DrawPlainKeyed,                    // 39 PlainKeyedAlt
      DrawNothing,                       // 40 NoDraw
      DrawNothing,                       // 41 FlatMultiply (3-D)
      DrawNothing,                       // 42 FlatDigitsAlpha (3-D)
      DrawNothing,                       // 43 FlatDigitsAdd (3-D)
      DrawNothing,                       // 44 FlatQuadAlpha (3-D)
      DrawNothing,                       // 45 FlatQuadAdd (3-D)
      DrawNothing,                       // 46 FlatTextAlpha (3-D)
      DrawNothing,                       // 47 FlatTextAdd (3-D)
      DrawNothing,                       // 48 FlatFlash (3-D)
  };
}

}  // namespace

void InstallDrawTypes16(Engine& engine) {
  engine.events.drawTypeTable = DrawTypes<false>();
}

void InstallDrawTypes32(Engine& engine) {
  engine.events.drawTypeTable = DrawTypes<true>();
}

}  // namespace orvel
