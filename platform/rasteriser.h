// The triangle rasteriser of the 3-D device: pre-transformed, lit vertices drawn into a
// surface of the screen formats, with pixel centres at integer coordinates and the
// top-left fill rule, culling, perspective-correct texture coordinates, point and
// bilinear sampling with wrap addressing, the texture stage's colour and alpha
// operations, blending with any pair of factors (results clamped), and a 16-bit depth
// buffer tested less-or-equal.
#pragma once
#include <cstdint>

#include "platform/geometry.h"

namespace plat {

class Surface;

// A transformed and lit vertex: screen position, depth 0..1, reciprocal of w, colours
// 0xAARRGGBB and texture coordinates.
struct TlVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  uint32_t diffuse = 0xFFFFFFFF;
  uint32_t specular = 0xFF000000;
  float tu = 0, tv = 0;
};
static_assert(sizeof(TlVertex) == 32);

enum class BlendFactor : uint8_t {
  Zero,
  One,
  SrcColor,
  InvSrcColor,
  SrcAlpha,
  InvSrcAlpha,
  DestAlpha,
  InvDestAlpha,
  DestColor,
  InvDestColor,
};
// The bit of a factor in a device's blend capabilities.
constexpr uint32_t BlendCap(BlendFactor f) {
  return 1u << static_cast<unsigned>(f);
}
constexpr uint32_t kAllBlendCaps = (1u << 10) - 1;

enum class TextureFilter : uint8_t { Point, Linear };
enum class TextureOp : uint8_t { Modulate, SelectArg1, SelectArg2 };
enum class TextureArg : uint8_t { Texture, Diffuse };
enum class ShadeMode : uint8_t { Flat, Gouraud };
enum class FillMode : uint8_t { Point, Wireframe, Solid };
enum class CullMode : uint8_t { None, Clockwise, CounterClockwise };

// The render and texture-stage states a draw uses, with the device's starting values.
struct RenderState {
  bool alphaBlendEnable = false;
  BlendFactor srcBlend = BlendFactor::One;
  BlendFactor destBlend = BlendFactor::Zero;
  bool zEnable = false;
  bool zWriteEnable = true;
  CullMode cull = CullMode::CounterClockwise;
  ShadeMode shade = ShadeMode::Gouraud;
  FillMode fill = FillMode::Solid;
  bool perspectiveCorrection = true;
  bool specularEnable = false;
  // Kept for the device's answer only: dithering is not done, so pictures are exact;
  // fog, antialiasing and colour keying are never asked to draw anything.
  bool ditherEnable = false;
  bool fogEnable = false;
  bool fogVertexLinear = false;
  bool antialias = false;
  bool colorKeyEnable = false;
  uint32_t ambient = 0;  // lit vertices take no light
  TextureOp colorOp = TextureOp::Modulate;
  TextureArg colorArg1 = TextureArg::Texture, colorArg2 = TextureArg::Diffuse;
  TextureOp alphaOp = TextureOp::SelectArg1;
  TextureArg alphaArg1 = TextureArg::Texture, alphaArg2 = TextureArg::Diffuse;
  TextureFilter minFilter = TextureFilter::Point;
  TextureFilter magFilter = TextureFilter::Point;
};

// Where a draw goes: the colour surface (16 or 32 bits), an optional 16-bit depth
// surface of the same size, and the rectangle pixels may be written in.
struct RasterTarget {
  Surface* colour = nullptr;
  Surface* depth = nullptr;
  Rect scissor;
};

// Draws one triangle; a null texture reads as opaque white. The caller holds the
// surfaces unlocked and alive.
void DrawTriangle(const RasterTarget& target, const RenderState& state, const Surface* texture,
                  const TlVertex& a, const TlVertex& b, const TlVertex& c);

}  // namespace plat
