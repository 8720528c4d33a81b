// The draw types, one row a number: its name, its handler on a 16-bit and on a 32-bit
// screen, its handler on a 3-D device, and the forms of its image that the scene loader
// makes for it. The 3-D types (35, 36, 41 to 48) draw only on a 3-D device; the
// tiled-scroll blends (27, 28) take their flat there themselves; 40 never draws.
#include <cstddef>
#include <iterator>

#include "d3d/flat_draw_types.h"
#include "draw/draw_types.h"
#include "engine/engine.h"

namespace orvel {
namespace {

// One row feeds two readers: Install takes its handlers, DrawTypeImageUsage its image bits. A
// change of handler may therefore need a change of imageUsage in the same row.
struct DrawTypeRow {
  // Must equal the row's position in kDrawTypes; it is also the slot that Install fills in
  // drawTypeTable.
  int32_t number;
  const char* name;
  // A handler that does not depend on the depth stands in both columns. A template gives its
  // <false> instance to depth16 and its <true> instance to depth32.
  FrameFunction depth16, depth32;
  FrameFunction flat3D;  // null: the 2-D handler serves with a 3-D device too
  // A set of bits, so forms can be combined: types 27 and 28 ask for the surface, its second copy
  // and the texture.
  int32_t imageUsage;
};

// The image usages: the image itself, with its second copy, as a texture.
constexpr int32_t kNone = 0;
// Enough only for handlers that read the first copy, as the digit types and the wipe do by passing
// false to ImageCopy. A handler that starts to ask for the second copy needs kBoth, or SceneImage
// may return 0 and nothing is drawn.
constexpr int32_t kFirst = UsageSurface;
// The second copy has a slot of its own: SceneImage looks for it at sceneImageTotal + image, so
// with 10 scene images the copy of image 3 is entry 13.
constexpr int32_t kBoth = UsageSurface | UsageSecondCopy;
// Used alone it asks for no surface, which suits the rows whose two 2-D handlers are DrawNothing.
constexpr int32_t kTexture = UsageTexture;

// clang-format off
constexpr DrawTypeRow kDrawTypes[] = {
    { 0, "PlainKeyed",              DrawPlainKeyed,                 DrawPlainKeyed,                nullptr, kFirst},
    { 1, "PlainOpaque",             DrawPlainOpaque,                DrawPlainOpaque,               nullptr, kFirst},
    { 2, "ScaledKeyed",             DrawScaledKeyed,                DrawScaledKeyed,               nullptr, kBoth},
    { 3, "ScaledOpaque",            DrawScaledOpaque,               DrawScaledOpaque,              nullptr, kBoth},
    { 4, "AlphaBlend",              DrawAlphaBlend<false>,          DrawAlphaBlend<true>,          nullptr, kBoth},
    { 5, "HalfBlend",               DrawHalfBlend<false>,           DrawHalfBlend<true>,           nullptr, kBoth},
    { 6, "Rotate",                  DrawRotate<false>,              DrawRotate<true>,              nullptr, kBoth},
    { 7, "RotateZoom",              DrawRotateZoom<false>,          DrawRotateZoom<true>,          nullptr, kBoth},
    { 8, "Wave",                    DrawWave,                       DrawWave,                      nullptr, kFirst},
    { 9, "TiledScroll",             DrawTiledScroll,                DrawTiledScroll,               nullptr, kBoth},
    {10, "RowRepeat",               DrawRowRepeat,                  DrawRowRepeat,                 nullptr, kFirst},
    {11, "RowSkip",                 DrawRowSkip,                    DrawRowSkip,                   nullptr, kFirst},
    {12, "RowJitter",               DrawRowJitter,                  DrawRowJitter,                 nullptr, kFirst},
    {13, "VerticalSqueeze",         DrawVerticalSqueeze,            DrawVerticalSqueeze,           nullptr, kFirst},
    {14, "KeyedOnEvenFrames",       DrawKeyedOnEvenFrames,          DrawKeyedOnEvenFrames,         nullptr, kFirst},
    {15, "KeyedOnOddFrames",        DrawKeyedOnOddFrames,           DrawKeyedOnOddFrames,          nullptr, kFirst},
    {16, "ScaledKeyedAlt",          DrawScaledKeyed,                DrawScaledKeyed,               nullptr, kBoth},
    {17, "ScaledHalfBlend",         DrawScaledHalfBlend<false>,     DrawScaledHalfBlend<true>,     nullptr, kBoth},
    {18, "ScaledKeyedOnEvenFrames", DrawScaledKeyedOnEvenFrames,    DrawScaledKeyedOnEvenFrames,   nullptr, kBoth},
    {19, "ScaledKeyedOnOddFrames",  DrawScaledKeyedOnOddFrames,     DrawScaledKeyedOnOddFrames,    nullptr, kBoth},
    {20, "AddAlphaBlend",           DrawAddAlphaBlend<false>,       DrawAddAlphaBlend<true>,       nullptr, kBoth},
    {21, "AddBlend",                DrawAddBlend<false>,            DrawAddBlend<true>,            nullptr, kBoth},
    {22, "Digits",                  DrawDigits,                     DrawDigits,                    nullptr, kFirst},
    {23, "ScaledAddBlend",          DrawScaledAddBlend<false>,      DrawScaledAddBlend<true>,      nullptr, kBoth},
    {24, "Wipe",                    DrawWipe,                       DrawWipe,                      nullptr, kFirst},
    {25, "TiledScrollWave",         DrawTiledScrollWave,            DrawTiledScrollWave,           nullptr, kBoth},
    {26, "TiledScrollJitter",       DrawTiledScrollJitter,          DrawTiledScrollJitter,         nullptr, kBoth},
    {27, "TiledScrollAlpha",        DrawTiledScrollAlpha<false>,    DrawTiledScrollAlpha<true>,    nullptr, kBoth | kTexture},
    {28, "TiledScrollAdd",          DrawTiledScrollAdd<false>,      DrawTiledScrollAdd<true>,      nullptr, kBoth | kTexture},
    {29, "RotateZoomAlpha",         DrawRotateZoomAlpha<false>,     DrawRotateZoomAlpha<true>,     nullptr, kBoth},
    {30, "RotateZoomAdd",           DrawRotateZoomAdd<false>,       DrawRotateZoomAdd<true>,       nullptr, kBoth},
    {31, "DigitsAlpha",             DrawDigitsAlpha<false>,         DrawDigitsAlpha<true>,         nullptr, kFirst},
    {32, "DigitsAdd",               DrawDigitsAdd<false>,           DrawDigitsAdd<true>,           nullptr, kFirst},
    {33, "ScaledAlphaBlend",        DrawScaledAlphaBlend<false>,    DrawScaledAlphaBlend<true>,    nullptr, kBoth},
    {34, "ScaledAddAlphaBlend",     DrawScaledAddAlphaBlend<false>, DrawScaledAddAlphaBlend<true>, nullptr, kBoth},
    {35, "FlatAlpha",               DrawNothing,                    DrawNothing,                   DrawFlatAlpha, kTexture},
    {36, "FlatAdd",                 DrawNothing,                    DrawNothing,                   DrawFlatAdd, kTexture},
    {37, "DebugView",               DrawDebugView<false>,           DrawDebugView<true>,           nullptr, kNone},
    {38, "BitmapText",              DrawBitmapText,                 DrawBitmapText,                nullptr, kFirst},
    {39, "PlainKeyedAlt",           DrawPlainKeyed,                 DrawPlainKeyed,                nullptr, kFirst},
    {40, "NoDraw",                  DrawNothing,                    DrawNothing,                   nullptr, kNone},
    {41, "FlatMultiply",            DrawNothing,                    DrawNothing,                   DrawFlatMultiply, kTexture},
    {42, "FlatDigitsAlpha",         DrawNothing,                    DrawNothing,                   DrawFlatDigitsAlpha, kTexture},
    {43, "FlatDigitsAdd",           DrawNothing,                    DrawNothing,                   DrawFlatDigitsAdd, kTexture},
    {44, "FlatQuadAlpha",           DrawNothing,                    DrawNothing,                   DrawFlatQuadAlpha, kTexture},
    {45, "FlatQuadAdd",             DrawNothing,                    DrawNothing,                   DrawFlatQuadAdd, kTexture},
    {46, "FlatTextAlpha",           DrawNothing,                    DrawNothing,                   DrawFlatTextAlpha, kTexture},
    {47, "FlatTextAdd",             DrawNothing,                    DrawNothing,                   DrawFlatTextAdd, kTexture},
    {48, "FlatFlash",               DrawNothing,                    DrawNothing,                   DrawFlatFlash, kTexture},
};
// clang-format on

constexpr bool EveryNumberInItsRow() {
  // The count is checked as well as the numbers: kDrawTypeCount is the bound DrawTypeImageUsage
  // tests before it indexes the array, so a row added or removed without changing the constant has
  // to stop the build.
  if (std::size(kDrawTypes) != kDrawTypeCount) return false;
  // Catches a swapped, repeated or skipped number. If rows 5 and 6 changed places, index 5 would
  // hold number 6 and the result would be false.
  for (size_t i = 0; i < std::size(kDrawTypes); ++i)
    if (kDrawTypes[i].number != static_cast<int32_t>(i)) return false;
  return true;
}
// Runs at compile time, so the lookups below can index by draw type without searching. A new type
// goes at the end, with the next number and a raised kDrawTypeCount.
static_assert(EveryNumberInItsRow());

// Reads use3D once, at the call, so the flag must be settled before this runs. If the flag or the
// screen depth changes later, the table has to be installed again to match.
void Install(Engine& engine, bool depth32) {
  const bool use3D = engine.d3d.use3D != 0;
  for (const DrawTypeRow& row : kDrawTypes) {
    // The 2-D handler is chosen first and the 3-D one may then replace it. On a 32-bit screen with
    // use3D set, type 35 goes from DrawNothing to DrawFlatAlpha, while type 4 has no flat3D and
    // keeps DrawAlphaBlend<true>.
    FrameFunction handler = depth32 ? row.depth32 : row.depth16;
    if (use3D && row.flat3D) handler = row.flat3D;
    // Each number from 0 up to kDrawTypeCount - 1 is written, so a second call with another depth
    // leaves no handler of the earlier one behind. The cast cannot wrap, as the numbers are proved
    // to be row indices.
    engine.events.drawTypeTable[static_cast<size_t>(row.number)] = handler;
  }
}

}  // namespace

// Must match the real depth of the screen: the <false> handlers reach their pixel routines through
// Routines<false>(), which is kRoutines16.
void InstallDrawTypes16(Engine& engine) {
  Install(engine, false);
}

// Its <true> handlers work through kRoutines32 in the same way.
void InstallDrawTypes32(Engine& engine) {
  Install(engine, true);
}

int32_t DrawTypeImageUsage(int32_t drawType) {
  // Guards the array index at both ends: -1 and kDrawTypeCount itself are already outside. The
  // fallback asks for no texture.
  if (drawType < 0 || drawType >= kDrawTypeCount) return kBoth;
  // The answer does not depend on use3D: type 35 reports the texture bit on a 2-D screen too, so a
  // caller that cannot make textures has to allow for that itself.
  return kDrawTypes[drawType].imageUsage;
}

}  // namespace orvel
