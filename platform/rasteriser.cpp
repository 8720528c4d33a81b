/*
 * Draws one screen-space triangle into a 16 or 32-bit surface, with texture, depth test and
 * blending. DrawTriangle snaps the corners, sets up integer edges for coverage and linear planes
 * for the attributes, and picks one shading and one blending function for the whole triangle. Each
 * row then becomes a span, worked in chunks: the depth test fills a mask, shading fills a buffer
 * of ARGB colours, and blending writes the masked result. The texture stays locked from setup to
 * the last row, so a return added between must unlock it.
 */
#include "platform/rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/surface.h"

namespace plat {
namespace {

// Vertex positions are snapped to 1/256 pixel and kept within a million pixels of the
// origin, so the edge functions stay exact in 64 bits.
constexpr int kSubpixelBits = 8;
constexpr double kSubpixel = 1 << kSubpixelBits;
// With 2^20 pixels and 8 fraction bits a position stays within 2^28, a difference within 2^29 and
// a product within 2^58, which leaves room to add a few.
constexpr double kCoordinateLimit = 1 << 20;
// Pixels a span is worked on at a time.
constexpr int kChunk = 64;

// round(a * b / 255) for 8-bit a and b.
inline uint32_t Mul8(uint32_t a, uint32_t b) {
  // Exact rounding without a division: 200 and 128 give t = 25728, then 25828 >> 8 = 100, and 200
  // * 128 / 255 is 100.4. Multiplying by 255 returns the other value unchanged.
  const uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}
inline uint32_t A(uint32_t c) {
  return c >> 24;
}
inline uint32_t R(uint32_t c) {
  return (c >> 16) & 0xFF;
}
inline uint32_t G(uint32_t c) {
  return (c >> 8) & 0xFF;
}
inline uint32_t B(uint32_t c) {
  return c & 0xFF;
}

// --- texels: every texture format read as 0xAARRGGBB; formats without alpha are opaque.

inline uint32_t Widen5(uint32_t v) {
  // Repeating the top bits below maps the full range: 31 gives 255, 16 gives 132.
  return (v << 3) | (v >> 2);
}
inline uint32_t Widen6(uint32_t v) {
  return (v << 2) | (v >> 4);
}

// The format is a template argument, so the choice costs nothing per texel. Four-bit channels are
// multiplied by 17, which takes 15 to 255 and 8 to 136; the single alpha bit gives 0 or 255.
template <PixelFormat F>
inline uint32_t Texel(const uint8_t* row, int x) {
  if constexpr (F == PixelFormat::Rgb565 || F == PixelFormat::Argb1555 ||
                F == PixelFormat::Argb4444) {
    uint16_t p;
    std::memcpy(&p, row + static_cast<size_t>(x) * 2, 2);
    if constexpr (F == PixelFormat::Rgb565)
      return Argb(255, Widen5(p >> 11), Widen6((p >> 5) & 63), Widen5(p & 31));
    else if constexpr (F == PixelFormat::Argb1555)
      return Argb((p & 0x8000) ? 255 : 0, Widen5((p >> 10) & 31), Widen5((p >> 5) & 31),
                  Widen5(p & 31));
    else
      return Argb((p >> 12) * 17, ((p >> 8) & 15) * 17, ((p >> 4) & 15) * 17, (p & 15) * 17);
  } else {
    uint32_t p;
    std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
    if constexpr (F == PixelFormat::Xrgb8888) return p | 0xFF000000u;
    return p;
  }
}

// A texture as the sampler sees it.
struct TextureView {
  // Borrowed from the locked surface and valid only until it is unlocked.
  const uint8_t* bits = nullptr;
  size_t pitch = 0;
  int width = 1, height = 1;
  const uint8_t* row(int y) const { return bits + static_cast<size_t>(y) * pitch; }
};

inline int Wrap(int64_t i, int n) {
  // The unsigned comparison catches negative and too large indices at once, so the division runs
  // only outside the texture. With n = 64, index -1 wraps to 63 and 64 to 0.
  if (static_cast<uint64_t>(i) < static_cast<uint64_t>(n)) return static_cast<int>(i);
  const int64_t r = i % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

// floor() of a texel coordinate, kept to a range where the wrap stays exact.
inline int64_t FloorCoordinate(float s) {
  // Written so that NaN fails it too; such coordinates read texel 0 instead of overflowing the
  // cast.
  if (!(s > -1e9f && s < 1e9f)) return 0;
  const int64_t i = static_cast<int64_t>(s);
  // The cast rounds towards zero, so a negative fraction needs one less: -0.25 casts to 0 and
  // becomes -1.
  return (static_cast<float>(i) > s) ? i - 1 : i;
}

template <PixelFormat F>
inline uint32_t SamplePoint(const TextureView& t, float s, float u) {
  const int x = Wrap(FloorCoordinate(s), t.width);
  const int y = Wrap(FloorCoordinate(u), t.height);
  return Texel<F>(t.row(y), x);
}

// The four texels around the point, texel centres at half coordinates, weighted by
// 8-bit fractions.
template <PixelFormat F>
inline uint32_t SampleLinear(const TextureView& t, float s, float u) {
  // Moves texel centres onto whole numbers, so the floor names the left and upper neighbour and
  // the rest is the weight of the other.
  s -= 0.5f;
  u -= 0.5f;
  const int64_t is = FloorCoordinate(s), iu = FloorCoordinate(u);
  const uint32_t fx =
      static_cast<uint32_t>(std::clamp((s - static_cast<float>(is)) * 256, 0.f, 255.f));
  const uint32_t fy =
      static_cast<uint32_t>(std::clamp((u - static_cast<float>(iu)) * 256, 0.f, 255.f));
  // Each neighbour wraps by itself, so at the right edge the last column blends with the first.
  const int x0 = Wrap(is, t.width), x1 = Wrap(is + 1, t.width);
  const int y0 = Wrap(iu, t.height), y1 = Wrap(iu + 1, t.height);
  const uint8_t* r0 = t.row(y0);
  const uint8_t* r1 = t.row(y1);
  const uint32_t c00 = Texel<F>(r0, x0), c10 = Texel<F>(r0, x1);
  const uint32_t c01 = Texel<F>(r1, x0), c11 = Texel<F>(r1, x1);
  // The four weights sum to 256 * 256 = 65536, so the shift by 16 below brings a channel back to
  // 0..255. With fx = 64 and fy = 0 they are 49152, 16384, 0 and 0.
  const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy,
                 w11 = fx * fy;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t v = ((c00 >> shift) & 0xFF) * w00 + ((c10 >> shift) & 0xFF) * w10 +
                       ((c01 >> shift) & 0xFF) * w01 + ((c11 >> shift) & 0xFF) * w11;
    out |= ((v + 32768) >> 16) << shift;
  }
  return out;
}

// --- attribute planes: a(x, y) = a0 + dx (x - x0) + dy (y - y0), over pixel coordinates.

struct Plane {
  double a0 = 0, dx = 0, dy = 0;
  double at(double x, double y) const { return a0 + dx * x + dy * y; }
};

// The corners in pixels and twice the signed area. det must not be 0, which DrawTriangle ensures
// by leaving on an empty area.
struct Setup {
  double x0, y0, x1, y1, x2, y2, det;
  Plane plane(double a0, double a1, double a2) const {
    Plane p;
    // Solves for the two slopes that carry a0 to a1 and a2 at the other corners, by Cramer's rule.
    p.dx = ((a1 - a0) * (y2 - y0) - (a2 - a0) * (y1 - y0)) / det;
    p.dy = ((a2 - a0) * (x1 - x0) - (a1 - a0) * (x2 - x0)) / det;
    // Moves the base value to pixel (0, 0), so at() needs no corner.
    p.a0 = a0 - p.dx * x0 - p.dy * y0;
    return p;
  }
};

// Everything a span needs, worked out once per triangle.
struct TriangleSetup {
  bool perspective = false;
  bool textured = false;
  bool linear = false;
  bool flatColour = false;  // one diffuse colour over the triangle
  bool specular = false;    // a specular colour to add
  uint32_t diffuse = 0, specularColour = 0;
  // w interpolates the vertices' rhw. In perspective s and t hold the coordinate times rhw, which
  // is linear on the screen where the coordinate itself is not; both are in texels, not 0..1.
  Plane w, s, t, z;
  Plane colour[4];     // a, r, g, b (times w with perspective)
  Plane highlight[3];  // r, g, b (times w with perspective)
  TextureView texture;
};

// --- the texture stage: a span of source colours.

inline uint32_t Channel(float v) {
  // Extrapolation can push a channel a little below 0 or above 255. The negated test also turns
  // NaN into 0.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<uint32_t>(v + 0.5f);
}

inline uint32_t Combine(TextureOp op, uint32_t arg1, uint32_t arg2, int shift) {
  const uint32_t a = (arg1 >> shift) & 0xFF, b = (arg2 >> shift) & 0xFF;
  switch (op) {
    case TextureOp::Modulate:
      return Mul8(a, b);
    case TextureOp::SelectArg1:
      return a;
    case TextureOp::SelectArg2:
      return b;
  }
  return a;
}

// Worked out once per triangle from the render state, so the pixel loop tests flags instead of
// comparing arguments.
struct StageOps {
  TextureOp colorOp, alphaOp;
  bool colourTextureFirst, alphaTextureFirst;  // which argument is the texture
  bool colourDiffuseOnly, alphaDiffuseOnly;    // both arguments the diffuse colour
  bool textureTimesDiffuse;                    // the usual stage: modulate both ways
};

inline uint32_t ApplyStage(const StageOps& ops, uint32_t texel, uint32_t diffuse) {
  // The common stage, texture times diffuse in every channel, in one piece.
  if (ops.textureTimesDiffuse) {
    // White leaves every channel as it is, so the multiplications can be skipped.
    if (diffuse == 0xFFFFFFFFu) return texel;
    // White with some alpha changes only the alpha: texel 0xFF204060 under 0x80FFFFFF gives
    // 0x80204060.
    if ((diffuse | 0xFF000000u) == 0xFFFFFFFFu)
      return (texel & 0x00FFFFFFu) | Mul8(A(texel), A(diffuse)) << 24;
    return Argb(Mul8(A(texel), A(diffuse)), Mul8(R(texel), R(diffuse)), Mul8(G(texel), G(diffuse)),
                Mul8(B(texel), B(diffuse)));
  }
  auto args = [&](bool textureFirst, bool diffuseOnly, uint32_t* a1, uint32_t* a2) {
    *a1 = diffuseOnly ? diffuse : textureFirst ? texel : diffuse;
    *a2 = diffuseOnly ? diffuse : textureFirst ? diffuse : texel;
  };
  uint32_t c1, c2, a1, a2;
  args(ops.colourTextureFirst, ops.colourDiffuseOnly, &c1, &c2);
  args(ops.alphaTextureFirst, ops.alphaDiffuseOnly, &a1, &a2);
  // Alpha has its own operation and arguments; red, green and blue share theirs.
  return Combine(ops.alphaOp, a1, a2, 24) << 24 | Combine(ops.colorOp, c1, c2, 16) << 16 |
         Combine(ops.colorOp, c1, c2, 8) << 8 | Combine(ops.colorOp, c1, c2, 0);
}

inline uint32_t AddSpecular(uint32_t c, uint32_t highlight) {
  // Each sum stops at 255, so no channel carries into the next, and the alpha passes through
  // untouched.
  return (c & 0xFF000000u) | std::min<uint32_t>(R(c) + R(highlight), 255) << 16 |
         std::min<uint32_t>(G(c) + G(highlight), 255) << 8 |
         std::min<uint32_t>(B(c) + B(highlight), 255);
}

template <PixelFormat F, bool Linear>
inline uint32_t Sample(const TextureView& t, float s, float u) {
  if constexpr (Linear)
    return SampleLinear<F>(t, s, u);
  else
    return SamplePoint<F>(t, s, u);
}

// The source colours of pixels x .. x + n - 1 of row y.
template <PixelFormat F, bool Textured, bool Linear>
void ShadeSpan(const TriangleSetup& ts, const StageOps& ops, int x, int y, int n, uint32_t* out) {
  const double px = x, py = y;
  // The shortcuts need coordinates linear in x and one colour. An affine triangle with varying
  // colours falls through to the general loop, where inv stays 1.
  if (!ts.perspective) {
    const float s0 = static_cast<float>(ts.s.at(px, py)), ds = static_cast<float>(ts.s.dx);
    const float t0 = static_cast<float>(ts.t.at(px, py)), dt = static_cast<float>(ts.t.dx);
    if (ts.flatColour && !ts.specular) {
      const uint32_t d = ts.diffuse;
      if constexpr (Textured && !Linear) {
        // A span that stays inside the texture steps in 16.16 fixed point, unwrapped.
        const float s1 = s0 + ds * static_cast<float>(n - 1),
                    t1 = t0 + dt * static_cast<float>(n - 1);
        const float w = static_cast<float>(ts.texture.width),
                    h = static_cast<float>(ts.texture.height);
        // Coordinates run linearly along the span, so when both ends lie inside the texture
        // everything between does too, and wrapping can be left out.
        if (s0 >= 0 && s1 >= 0 && s0 < w && s1 < w && t0 >= 0 && t1 >= 0 && t0 < h && t1 < h &&
            w < 32768 && h < 32768) {
          // One pixel has no step; over more, a step is below the texture's size.
          const bool steps = n > 1;
          int64_t S = static_cast<int64_t>(s0 * 65536), T = static_cast<int64_t>(t0 * 65536);
          const int64_t dS = steps ? static_cast<int64_t>(ds * 65536) : 0,
                        dT = steps ? static_cast<int64_t>(dt * 65536) : 0;
          const int64_t maxS = ts.texture.width - 1, maxT = ts.texture.height - 1;
          for (int i = 0; i < n; ++i, S += dS, T += dT) {
            // The steps were rounded to 1/65536 texel, and the small error adds up over the span;
            // the clamp keeps the last pixels from reading outside.
            const int64_t x = std::clamp<int64_t>(S >> 16, 0, maxS);
            const int64_t y = std::clamp<int64_t>(T >> 16, 0, maxT);
            out[i] = ApplyStage(
                ops, Texel<F>(ts.texture.row(static_cast<int>(y)), static_cast<int>(x)), d);
          }
          return;
        }
      }
      for (int i = 0; i < n; ++i) {
        // Untextured spans use opaque white, so modulating by it leaves the diffuse colour.
        uint32_t texel = 0xFFFFFFFFu;
        if constexpr (Textured) {
          const float fi = static_cast<float>(i);
          texel = Sample<F, Linear>(ts.texture, s0 + ds * fi, t0 + dt * fi);
        }
        out[i] = ApplyStage(ops, texel, d);
      }
      return;
    }
  }
  // The general case: colours and coordinates at each pixel, divided by w when the
  // triangle is in perspective.
  for (int i = 0; i < n; ++i) {
    const double qx = px + i;
    double inv = 1;
    if (ts.perspective) {
      // One division per pixel serves all attributes: each plane holds value times w, and inv
      // takes the w out again. A w of 0 yields 0 instead of infinity.
      const double w = ts.w.at(qx, py);
      inv = w != 0 ? 1 / w : 0;
    }
    uint32_t texel = 0xFFFFFFFFu;
    if constexpr (Textured)
      texel = Sample<F, Linear>(ts.texture, static_cast<float>(ts.s.at(qx, py) * inv),
                                static_cast<float>(ts.t.at(qx, py) * inv));
    uint32_t d = ts.diffuse;
    if (!ts.flatColour)
      d = Argb(Channel(static_cast<float>(ts.colour[0].at(qx, py) * inv)),
               Channel(static_cast<float>(ts.colour[1].at(qx, py) * inv)),
               Channel(static_cast<float>(ts.colour[2].at(qx, py) * inv)),
               Channel(static_cast<float>(ts.colour[3].at(qx, py) * inv)));
    uint32_t c = ApplyStage(ops, texel, d);
    // Added after the stage, so the texture does not darken the highlight.
    if (ts.specular) {
      uint32_t sp = ts.specularColour;
      if (!ts.flatColour)
        sp = Argb(0, Channel(static_cast<float>(ts.highlight[0].at(qx, py) * inv)),
                  Channel(static_cast<float>(ts.highlight[1].at(qx, py) * inv)),
                  Channel(static_cast<float>(ts.highlight[2].at(qx, py) * inv)));
      c = AddSpecular(c, sp);
    }
    out[i] = c;
  }
}

using ShadeFunction = void (*)(const TriangleSetup&, const StageOps&, int, int, int, uint32_t*);

template <bool Linear>
ShadeFunction ShadeFor(const Surface* texture) {
  // The format named here is never read, as this variant samples no texture.
  if (!texture) return ShadeSpan<PixelFormat::Argb8888, false, false>;
  switch (texture->format()) {
    case PixelFormat::Rgb565:
      return ShadeSpan<PixelFormat::Rgb565, true, Linear>;
    case PixelFormat::Xrgb8888:
      return ShadeSpan<PixelFormat::Xrgb8888, true, Linear>;
    case PixelFormat::Argb1555:
      return ShadeSpan<PixelFormat::Argb1555, true, Linear>;
    case PixelFormat::Argb4444:
      return ShadeSpan<PixelFormat::Argb4444, true, Linear>;
    case PixelFormat::Argb8888:
      return ShadeSpan<PixelFormat::Argb8888, true, Linear>;
  }
  return nullptr;
}

// --- blending: the source span into the target row.

template <bool Depth32>
inline uint32_t ReadDest(const uint8_t* p) {
  // Depth32 means the colour depth of the target, 32 or 16 bits, not the depth buffer. The top
  // byte comes back as 0, and the destination alpha factors use constants instead.
  if constexpr (Depth32) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v & 0x00FFFFFFu;
  } else {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return Argb(0, Widen5(v >> 11), Widen6((v >> 5) & 63), Widen5(v & 31));
  }
}

template <bool Depth32>
inline void WriteDest(uint8_t* p, uint32_t c) {
  if constexpr (Depth32) {
    const uint32_t v = c & 0x00FFFFFFu;
    std::memcpy(p, &v, 4);
  } else {
    // Truncates to 5-6-5. Since widening only repeats bits below, a pixel read and written back
    // unchanged keeps its value.
    const uint16_t v = static_cast<uint16_t>((R(c) >> 3) << 11 | (G(c) >> 2) << 5 | (B(c) >> 3));
    std::memcpy(p, &v, 2);
  }
}

// One channel's factor: the value the channel is multiplied by, 0..255.
inline uint32_t FactorOf(BlendFactor f, uint32_t src, uint32_t dst, int shift) {
  // 255 stands for one, matching Mul8, which divides by 255.
  switch (f) {
    case BlendFactor::Zero:
      return 0;
    case BlendFactor::One:
      return 255;
    case BlendFactor::SrcColor:
      return (src >> shift) & 0xFF;
    case BlendFactor::InvSrcColor:
      return 255 - ((src >> shift) & 0xFF);
    case BlendFactor::SrcAlpha:
      return A(src);
    case BlendFactor::InvSrcAlpha:
      return 255 - A(src);
    case BlendFactor::DestAlpha:
      return 255;  // the targets have no alpha: they read as opaque
    case BlendFactor::InvDestAlpha:
      return 0;
    case BlendFactor::DestColor:
      return (dst >> shift) & 0xFF;
    case BlendFactor::InvDestColor:
      return 255 - ((dst >> shift) & 0xFF);
  }
  return 0;
}

inline uint32_t BlendPixelAny(BlendFactor s, BlendFactor d, uint32_t src, uint32_t dst) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (src >> shift) & 0xFF, dc = (dst >> shift) & 0xFF;
    // Two factors may add up to more than one: with SrcAlpha and One, source 200 at alpha 128
    // gives 100, and over a target of 200 the sum 300 is held to 255.
    const uint32_t v =
        Mul8(sc, FactorOf(s, src, dst, shift)) + Mul8(dc, FactorOf(d, src, dst, shift));
    out |= std::min<uint32_t>(v, 255) << shift;
  }
  return out;
}

// The same with factors fixed at compile time, for the pairs the flats use.
template <BlendFactor S, BlendFactor D>
inline uint32_t BlendPixel(uint32_t src, uint32_t dst) {
  // Constant factors let the compiler fold the switch in FactorOf away.
  return BlendPixelAny(S, D, src, dst);
}

// round(x * a / 255) in the two 8-bit lanes 0x00FF00FF of x at once.
inline uint32_t Mul8Lanes(uint32_t x, uint32_t a) {
  // A lane reaches at most 255 * 255 + 128 = 65153, and 65407 after the correction below, so the
  // low lane never carries into the high one.
  uint32_t t = (x & 0x00FF00FFu) * a + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The alpha pair: a + (255 - a) = 255, so no lane can exceed 255.
inline uint32_t BlendAlphaPixel(uint32_t src, uint32_t dst) {
  const uint32_t a = A(src), ia = 255 - a;
  const uint32_t rb = Mul8Lanes(src, a) + Mul8Lanes(dst, ia);
  // Shifting by 8 brings green into the low lane and alpha into the high one, which the mask then
  // drops. Source 0x80FF0000 over white gives 0x00FF7F7F.
  const uint32_t g = Mul8Lanes(src >> 8, a) + Mul8Lanes(dst >> 8, ia);
  return (rb & 0x00FF00FFu) | (g & 0xFFu) << 8;
}

struct BlendJob {
  BlendFactor src, dest;
  bool enabled;
};

// Writes the colours of the pixels whose mask byte is set (all when mask is null).
template <bool Depth32, int Mode>
void BlendSpan(const BlendJob& job, uint8_t* row, const uint32_t* src, const uint8_t* mask, int n) {
  // Mode numbers are those handed out by BlendFor, and the two must change together: 0 copies
  // without reading the target, 1 to 5 are fixed pairs, and anything else takes the factors from
  // the job.
  constexpr size_t bpp = Depth32 ? 4 : 2;
  for (int i = 0; i < n; ++i) {
    if (mask && !mask[i]) continue;
    uint8_t* p = row + static_cast<size_t>(i) * bpp;
    const uint32_t s = src[i];
    uint32_t c;
    if constexpr (Mode == 0) {
      c = s;
    } else {
      const uint32_t d = ReadDest<Depth32>(p);
      if constexpr (Mode == 1)
        c = BlendAlphaPixel(s, d);
      else if constexpr (Mode == 2)
        c = BlendPixel<BlendFactor::SrcAlpha, BlendFactor::One>(s, d);
      else if constexpr (Mode == 3)
        c = BlendPixel<BlendFactor::Zero, BlendFactor::InvSrcAlpha>(s, d);
      else if constexpr (Mode == 4)
        c = BlendPixel<BlendFactor::InvDestColor, BlendFactor::Zero>(s, d);
      else if constexpr (Mode == 5)
        c = BlendPixel<BlendFactor::DestColor, BlendFactor::SrcAlpha>(s, d);
      else
        c = BlendPixelAny(job.src, job.dest, s, d);
    }
    WriteDest<Depth32>(p, c);
  }
}

using BlendFunction = void (*)(const BlendJob&, uint8_t*, const uint32_t*, const uint8_t*, int);

template <bool Depth32>
BlendFunction BlendFor(const BlendJob& job) {
  // Chosen once per triangle, so the pixel loop holds no test of the blend state. Pairs without a
  // variant of their own use the general one and give the same kind of result more slowly.
  if (!job.enabled) return BlendSpan<Depth32, 0>;
  const auto is = [&](BlendFactor s, BlendFactor d) { return job.src == s && job.dest == d; };
  if (is(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha)) return BlendSpan<Depth32, 1>;
  if (is(BlendFactor::SrcAlpha, BlendFactor::One)) return BlendSpan<Depth32, 2>;
  if (is(BlendFactor::Zero, BlendFactor::InvSrcAlpha)) return BlendSpan<Depth32, 3>;
  if (is(BlendFactor::InvDestColor, BlendFactor::Zero)) return BlendSpan<Depth32, 4>;
  if (is(BlendFactor::DestColor, BlendFactor::SrcAlpha)) return BlendSpan<Depth32, 5>;
  return BlendSpan<Depth32, 6>;
}

// --- coverage: integer edge functions over 1/256-pixel positions.

struct Edge {
  int64_t a, b, c;  // E(X, Y) = a X + b Y + c; inside where E + bias >= 0
  int64_t bias;     // 0 on a top or left edge, -1 elsewhere
};

// The edge from p to q of a triangle whose other vertex lies where E > 0.
Edge MakeEdge(int64_t px, int64_t py, int64_t qx, int64_t qy) {
  Edge e;
  // a and b are the edge's normal pointing into the triangle, and c makes E zero at p, so E is
  // positive on the inner side.
  e.a = -(qy - py);
  e.b = qx - px;
  e.c = -(e.a * px + e.b * py);
  const int64_t dx = qx - px, dy = qy - py;
  // With corners running clockwise and y downward, a left edge goes up and a top edge goes right.
  // Neighbours run their shared edge in opposite directions, so a pixel centre on it belongs to
  // exactly one of them. As E is an integer, a bias of -1 turns >= 0 into > 0.
  const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
  e.bias = topLeft ? 0 : -1;
  return e;
}

int64_t FloorDiv(int64_t n, int64_t d) {
  // C++ rounds quotients towards zero, so an inexact one with differing signs is one too high: -5
  // / 256 gives 0, and the floor is -1.
  int64_t q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}
int64_t CeilDiv(int64_t n, int64_t d) {
  return -FloorDiv(-n, d);
}

bool Snap(float v, int64_t* out) {
  // NaN and infinity have no position, and the caller drops the whole triangle; finite values that
  // are merely too far out are clamped.
  if (!std::isfinite(v)) return false;
  const double c = std::clamp(static_cast<double>(v), -kCoordinateLimit, kCoordinateLimit);
  *out = static_cast<int64_t>(std::llround(c * kSubpixel));
  return true;
}

inline double Unpacked(uint32_t c, int shift) {
  return static_cast<double>((c >> shift) & 0xFF);
}

}  // namespace

// Needs a colour surface in one of two formats and does nothing with others. Degenerate, culled
// and fully clipped triangles leave before any plane is computed or the texture is locked.
void DrawTriangle(const RasterTarget& target, const RenderState& state, const Surface* texture,
                  const TlVertex& va, const TlVertex& vb, const TlVertex& vc) {
  Surface* colour = target.colour;
  if (!colour) return;
  const bool depth32 = colour->format() == PixelFormat::Xrgb8888;
  if (!depth32 && colour->format() != PixelFormat::Rgb565) return;

  const TlVertex* v[3] = {&va, &vb, &vc};
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i)
    if (!Snap(v[i]->x, &X[i]) || !Snap(v[i]->y, &Y[i])) return;

  // Winding: a positive area turns clockwise on the screen (y grows downward).
  const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  // This is also the divisor of every plane, so a triangle that collapses after snapping must stop
  // here.
  if (area == 0) return;
  if (state.cull == CullMode::CounterClockwise && area < 0) return;
  if (state.cull == CullMode::Clockwise && area > 0) return;
  const TlVertex* first = v[0];  // the colour of flat shading
  if (area < 0) {
    // Swapping two corners makes the area positive, which MakeEdge relies on. Vertex 0, the source
    // of the flat colour, stays in place.
    std::swap(v[1], v[2]);
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
  }

  // The pixels whose centres the triangle may cover, inside the scissor rectangle.
  Rect clip = target.scissor;
  // The scissor may reach past the surface; after this every pixel of the loops lies inside it.
  clip.left = std::max(clip.left, 0);
  clip.top = std::max(clip.top, 0);
  clip.right = std::min(clip.right, colour->width());
  clip.bottom = std::min(clip.bottom, colour->height());
  if (clip.empty()) return;
  const int64_t sub = 1 << kSubpixelBits;
  // Pixel centres lie on whole coordinates, so the box rounds inward: corners from x = 2.5 to 6
  // may cover pixels 3 to 6.
  const int64_t minX = std::max<int64_t>(CeilDiv(std::min({X[0], X[1], X[2]}), sub), clip.left);
  const int64_t maxX =
      std::min<int64_t>(FloorDiv(std::max({X[0], X[1], X[2]}), sub), int64_t{clip.right} - 1);
  const int64_t minY = std::max<int64_t>(CeilDiv(std::min({Y[0], Y[1], Y[2]}), sub), clip.top);
  const int64_t maxY =
      std::min<int64_t>(FloorDiv(std::max({Y[0], Y[1], Y[2]}), sub), int64_t{clip.bottom} - 1);
  if (minX > maxX || minY > maxY) return;

  const Edge edges[3] = {MakeEdge(X[0], Y[0], X[1], Y[1]), MakeEdge(X[1], Y[1], X[2], Y[2]),
                         MakeEdge(X[2], Y[2], X[0], Y[0])};

  // The attribute planes, over the snapped positions.
  Setup su;
  // The planes use the snapped corners, as the edges do, so attributes and coverage agree on where
  // the triangle lies.
  su.x0 = X[0] / kSubpixel;
  su.y0 = Y[0] / kSubpixel;
  su.x1 = X[1] / kSubpixel;
  su.y1 = Y[1] / kSubpixel;
  su.x2 = X[2] / kSubpixel;
  su.y2 = Y[2] / kSubpixel;
  su.det = (su.x1 - su.x0) * (su.y2 - su.y0) - (su.x2 - su.x0) * (su.y1 - su.y0);

  TriangleSetup ts;
  const double w0 = v[0]->rhw, w1 = v[1]->rhw, w2 = v[2]->rhw;
  // With equal rhw at all corners the division would cancel out, so the cheaper affine path gives
  // the same picture.
  ts.perspective = state.perspectiveCorrection && !(w0 == w1 && w1 == w2);
  const double k0 = ts.perspective ? w0 : 1, k1 = ts.perspective ? w1 : 1,
               k2 = ts.perspective ? w2 : 1;
  ts.w = su.plane(w0, w1, w2);
  ts.z = su.plane(v[0]->z, v[1]->z, v[2]->z);
  // Equal corner colours count as flat even in smooth shading, which opens the quicker paths of
  // ShadeSpan.
  ts.flatColour = state.shade == ShadeMode::Flat ||
                  (v[0]->diffuse == v[1]->diffuse && v[1]->diffuse == v[2]->diffuse &&
                   v[0]->specular == v[1]->specular && v[1]->specular == v[2]->specular);
  ts.diffuse = state.shade == ShadeMode::Flat ? first->diffuse : v[0]->diffuse;
  ts.specularColour =
      (state.shade == ShadeMode::Flat ? first->specular : v[0]->specular) & 0xFFFFFF;
  ts.specular =
      state.specularEnable && ((v[0]->specular | v[1]->specular | v[2]->specular) & 0xFFFFFFu) != 0;
  if (!ts.flatColour) {
    const int shifts[4] = {24, 16, 8, 0};
    for (int c = 0; c < 4; ++c)
      ts.colour[c] =
          su.plane(Unpacked(v[0]->diffuse, shifts[c]) * k0, Unpacked(v[1]->diffuse, shifts[c]) * k1,
                   Unpacked(v[2]->diffuse, shifts[c]) * k2);
    for (int c = 0; c < 3; ++c)
      ts.highlight[c] = su.plane(Unpacked(v[0]->specular, shifts[c + 1]) * k0,
                                 Unpacked(v[1]->specular, shifts[c + 1]) * k1,
                                 Unpacked(v[2]->specular, shifts[c + 1]) * k2);
  }

  // The texture and its filter: minification where a pixel spans more than a texel.
  uint8_t* texBits = nullptr;
  int texPitch = 0;
  bool textureLocked = false;
  Surface* tex = const_cast<Surface*>(texture);
  if (tex) {
    // A texture that cannot be locked drops the triangle before anything is written.
    if (tex->lock(&texBits, &texPitch) != SurfaceResult::Ok) return;
    textureLocked = true;
    ts.textured = true;
    ts.texture = {texBits, static_cast<size_t>(texPitch), tex->width(), tex->height()};
    const double tw = tex->width(), th = tex->height();
    ts.s = su.plane(v[0]->tu * tw * k0, v[1]->tu * tw * k1, v[2]->tu * tw * k2);
    ts.t = su.plane(v[0]->tv * th * k0, v[1]->tv * th * k1, v[2]->tv * th * k2);
    // The filter is chosen once for the whole triangle, by the texel steps at its centre.
    const double cx = (su.x0 + su.x1 + su.x2) / 3, cy = (su.y0 + su.y1 + su.y2) / 3;
    double ww = 1;
    if (ts.perspective) {
      const double w = ts.w.at(cx, cy);
      ww = w != 0 ? 1 / w : 0;
    }
    // d(s/w) = (ds - s dw / w) / w at the centre.
    const double sc = ts.s.at(cx, cy), tc = ts.t.at(cx, cy);
    const double wdx = ts.perspective ? ts.w.dx : 0, wdy = ts.perspective ? ts.w.dy : 0;
    const double dsdx = (ts.s.dx - sc * ww * wdx) * ww, dsdy = (ts.s.dy - sc * ww * wdy) * ww;
    const double dtdx = (ts.t.dx - tc * ww * wdx) * ww, dtdy = (ts.t.dy - tc * ww * wdy) * ww;
    // Squared lengths are enough to compare with 1: a step of two texels per pixel gives 4 and
    // takes minFilter, while half a texel gives 0.25 and takes magFilter.
    const double scale = std::max(dsdx * dsdx + dtdx * dtdx, dsdy * dsdy + dtdy * dtdy);
    ts.linear = (scale > 1 ? state.minFilter : state.magFilter) == TextureFilter::Linear;
  }
  const ShadeFunction shade = ts.linear ? ShadeFor<true>(tex) : ShadeFor<false>(tex);

  StageOps ops;
  ops.colorOp = state.colorOp;
  ops.alphaOp = state.alphaOp;
  ops.colourTextureFirst = state.colorArg1 == TextureArg::Texture;
  ops.alphaTextureFirst = state.alphaArg1 == TextureArg::Texture;
  ops.colourDiffuseOnly =
      state.colorArg1 == TextureArg::Diffuse && state.colorArg2 == TextureArg::Diffuse;
  ops.alphaDiffuseOnly =
      state.alphaArg1 == TextureArg::Diffuse && state.alphaArg2 == TextureArg::Diffuse;
  ops.textureTimesDiffuse = ops.colorOp == TextureOp::Modulate &&
                            ops.alphaOp == TextureOp::Modulate && !ops.colourDiffuseOnly &&
                            !ops.alphaDiffuseOnly;

  const BlendJob job{state.srcBlend, state.destBlend, state.alphaBlendEnable};
  const BlendFunction blend = depth32 ? BlendFor<true>(job) : BlendFor<false>(job);
  Surface* depth = state.zEnable ? target.depth : nullptr;
  // The depth rows are indexed with the target's coordinates, so a smaller depth surface would be
  // overrun; it is ignored and the triangle drawn untested.
  if (depth && (depth->width() < colour->width() || depth->height() < colour->height()))
    depth = nullptr;
  const size_t bpp = depth32 ? 4 : 2;

  uint32_t span[kChunk];
  uint8_t mask[kChunk];
  for (int64_t y = minY; y <= maxY; ++y) {
    // The span of the row: every edge bounds the pixels it leaves inside.
    int64_t xs = minX, xe = maxX;
    const int64_t py = y * sub;
    for (const Edge& e : edges) {
      // For corners (0,0), (4,0) and (0,4), row 1 gives the slanted edge a value of 786431 and a
      // step of -262144, so xe becomes 2. Pixel 3 lies exactly on that edge and goes to the
      // neighbour.
      const int64_t rowValue = e.b * py + e.c + e.bias;  // + a X >= 0
      const int64_t step = e.a * sub;
      if (step > 0)
        xs = std::max(xs, CeilDiv(-rowValue, step));
      else if (step < 0)
        xe = std::min(xe, FloorDiv(rowValue, -step));
      else if (rowValue < 0)
        xe = xs - 1;
    }
    if (xs > xe) continue;
    uint8_t* row = colour->row(static_cast<int>(y));
    uint8_t* depthRow = depth ? depth->row(static_cast<int>(y)) : nullptr;
    for (int64_t x = xs; x <= xe; x += kChunk) {
      const int n = static_cast<int>(std::min<int64_t>(kChunk, xe - x + 1));
      const uint8_t* m = nullptr;
      if (depthRow) {
        bool all = true;
        for (int i = 0; i < n; ++i) {
          const double z =
              std::clamp(ts.z.at(static_cast<double>(x + i), static_cast<double>(y)), 0.0, 1.0);
          // Truncated to 16 bits, so 0.5 is stored as 32767, and 1.0 reaches 65535.
          const uint16_t z16 = static_cast<uint16_t>(z * 65535);
          uint16_t stored;
          std::memcpy(&stored, depthRow + static_cast<size_t>(x + i) * 2, 2);
          // Equal depths pass, so a triangle drawn again over the same corners shows up.
          mask[i] = z16 <= stored;
          all = all && mask[i];
          if (mask[i] && state.zWriteEnable)
            std::memcpy(depthRow + static_cast<size_t>(x + i) * 2, &z16, 2);
        }
        // A null mask tells the blend that every pixel passed and spares it the test.
        if (!all) m = mask;
      }
      shade(ts, ops, static_cast<int>(x), static_cast<int>(y), n, span);
      blend(job, row + static_cast<size_t>(x) * bpp, span, m, n);
    }
  }
  if (textureLocked) tex->unlock();
}

}  // namespace plat
