// The draw-type table of each colour depth. The 3-D slots (35, 36, 41 to 48) draw
// nothing without a 3-D device, and 40 never draws.
#include "app/engine.h"
#include "draw/draw_types.h"

namespace orvel {
namespace {

using Table = std::array<FrameFunction, kDrawTypeCount>;

constexpr Table kDrawTypes16{
    DrawPlainKeyed,               //  0 PlainKeyed
    DrawPlainOpaque,              //  1 PlainOpaque
    DrawScaledKeyed,              //  2 ScaledKeyed
    DrawScaledOpaque,             //  3 ScaledOpaque
    DrawAlphaBlend16,             //  4 AlphaBlend
    DrawHalfBlend16,              //  5 HalfBlend
    DrawRotate16,                 //  6 Rotate
    DrawRotateZoom16,             //  7 RotateZoom
    DrawWave,                     //  8 Wave
    DrawTiledScroll,              //  9 TiledScroll
    DrawRowRepeat,                // 10 RowRepeat
    DrawRowSkip,                  // 11 RowSkip
    DrawRowJitter,                // 12 RowJitter
    DrawVerticalSqueeze,          // 13 VerticalSqueeze
    DrawKeyedOnEvenFrames,        // 14 KeyedOnEvenFrames
    DrawKeyedOnOddFrames,         // 15 KeyedOnOddFrames
    DrawScaledKeyed,              // 16 ScaledKeyedAlt
    DrawScaledHalfBlend16,        // 17 ScaledHalfBlend
    DrawScaledKeyedOnEvenFrames,  // 18 ScaledKeyedOnEvenFrames
    DrawScaledKeyedOnOddFrames,   // 19 ScaledKeyedOnOddFrames
    DrawAddAlphaBlend16,          // 20 AddAlphaBlend
    DrawAddBlend16,               // 21 AddBlend
    DrawDigits,                   // 22 Digits
    DrawScaledAddBlend16,         // 23 ScaledAddBlend
    DrawWipe,                     // 24 Wipe
    DrawTiledScrollWave,          // 25 TiledScrollWave
    DrawTiledScrollJitter,        // 26 TiledScrollJitter
    DrawTiledScrollAlpha16,       // 27 TiledScrollAlpha
    DrawTiledScrollAdd16,         // 28 TiledScrollAdd
    DrawRotateZoomAlpha16,        // 29 RotateZoomAlpha
    DrawRotateZoomAdd16,          // 30 RotateZoomAdd
    DrawDigitsAlpha16,            // 31 DigitsAlpha
    DrawDigitsAdd16,              // 32 DigitsAdd
    DrawScaledAlphaBlend16,       // 33 ScaledAlphaBlend
    DrawScaledAddAlphaBlend16,    // 34 ScaledAddAlphaBlend
    DoNothing,                    // 35 FlatAlpha (3-D)
    DoNothing,                    // 36 FlatAdd (3-D)
    DrawDebugView16,              // 37 DebugView
    DrawBitmapText,               // 38 BitmapText
    DrawPlainKeyed,               // 39 PlainKeyedAlt
    DoNothing,                    // 40 NoDraw
    DoNothing,                    // 41 FlatMultiply (3-D)
    DoNothing,                    // 42 FlatDigitsAlpha (3-D)
    DoNothing,                    // 43 FlatDigitsAdd (3-D)
    DoNothing,                    // 44 FlatQuadAlpha (3-D)
    DoNothing,                    // 45 FlatQuadAdd (3-D)
    DoNothing,                    // 46 FlatTextAlpha (3-D)
    DoNothing,                    // 47 FlatTextAdd (3-D)
    DoNothing,                    // 48 FlatFlash (3-D)
};

constexpr Table kDrawTypes32{
    DrawPlainKeyed,               //  0 PlainKeyed
    DrawPlainOpaque,              //  1 PlainOpaque
    DrawScaledKeyed,              //  2 ScaledKeyed
    DrawScaledOpaque,             //  3 ScaledOpaque
    DrawAlphaBlend32,             //  4 AlphaBlend
    DrawHalfBlend32,              //  5 HalfBlend
    DrawRotate32,                 //  6 Rotate
    DrawRotateZoom32,             //  7 RotateZoom
    DrawWave,                     //  8 Wave
    DrawTiledScroll,              //  9 TiledScroll
    DrawRowRepeat,                // 10 RowRepeat
    DrawRowSkip,                  // 11 RowSkip
    DrawRowJitter,                // 12 RowJitter
    DrawVerticalSqueeze,          // 13 VerticalSqueeze
    DrawKeyedOnEvenFrames,        // 14 KeyedOnEvenFrames
    DrawKeyedOnOddFrames,         // 15 KeyedOnOddFrames
    DrawScaledKeyed,              // 16 ScaledKeyedAlt
    DrawScaledHalfBlend32,        // 17 ScaledHalfBlend
    DrawScaledKeyedOnEvenFrames,  // 18 ScaledKeyedOnEvenFrames
    DrawScaledKeyedOnOddFrames,   // 19 ScaledKeyedOnOddFrames
    DrawAddAlphaBlend32,          // 20 AddAlphaBlend
    DrawAddBlend32,               // 21 AddBlend
    DrawDigits,                   // 22 Digits
    DrawScaledAddBlend32,         // 23 ScaledAddBlend
    DrawWipe,                     // 24 Wipe
    DrawTiledScrollWave,          // 25 TiledScrollWave
    DrawTiledScrollJitter,        // 26 TiledScrollJitter
    DrawTiledScrollAlpha32,       // 27 TiledScrollAlpha
    DrawTiledScrollAdd32,         // 28 TiledScrollAdd
    DrawRotateZoomAlpha32,        // 29 RotateZoomAlpha
    DrawRotateZoomAdd32,          // 30 RotateZoomAdd
    DrawDigitsAlpha32,            // 31 DigitsAlpha
    DrawDigitsAdd32,              // 32 DigitsAdd
    DrawScaledAlphaBlend32,       // 33 ScaledAlphaBlend
    DrawScaledAddAlphaBlend32,    // 34 ScaledAddAlphaBlend
    DoNothing,                    // 35 FlatAlpha (3-D)
    DoNothing,                    // 36 FlatAdd (3-D)
    DrawDebugView32,              // 37 DebugView
    DrawBitmapText,               // 38 BitmapText
    DrawPlainKeyed,               // 39 PlainKeyedAlt
    DoNothing,                    // 40 NoDraw
    DoNothing,                    // 41 FlatMultiply (3-D)
    DoNothing,                    // 42 FlatDigitsAlpha (3-D)
    DoNothing,                    // 43 FlatDigitsAdd (3-D)
    DoNothing,                    // 44 FlatQuadAlpha (3-D)
    DoNothing,                    // 45 FlatQuadAdd (3-D)
    DoNothing,                    // 46 FlatTextAlpha (3-D)
    DoNothing,                    // 47 FlatTextAdd (3-D)
    DoNothing,                    // 48 FlatFlash (3-D)
};

}  // namespace

void InstallDrawTypes16(Engine& engine) {
  engine.events.drawTypeTable = kDrawTypes16;
}

void InstallDrawTypes32(Engine& engine) {
  engine.events.drawTypeTable = kDrawTypes32;
}

}  // namespace orvel
