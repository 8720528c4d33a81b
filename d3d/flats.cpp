/*
 * Keeps a fixed table of flats, textured quads of four vertices with a vertex buffer and an index
 * list each. Creating or loading one takes a free record, and the setters write its vertices
 * through a counted lock, so a caller may hold the buffer locked around several of them. Colours
 * and texture coordinates are kept in the record too, because alpha and colour share one packed
 * value that has to be rebuilt when either changes. The rectangle functions place a quad and draw
 * it at once, with whatever blend mode is set at the time.
 */
#include "d3d/flats.h"

#include <algorithm>
#include <cmath>

#include "d3d/d3d_device.h"
#include "engine/engine.h"
#include "engine/system_services.h"

namespace orvel::el4D {
namespace {

constexpr float kCreatedRhw = 0.99f;
// Two triangles that share the edge from top-left to bottom-right, both wound clockwise on the
// screen.
constexpr uint16_t kIndices[6] = {0, 1, 2, 1, 3, 2};
// The vertex numbers of the corners top-left, top-right, bottom-left, bottom-right.
constexpr int kTopLeft = 1, kTopRight = 3, kBottomLeft = 0, kBottomRight = 2;

// Accepts record 0, unlike FlatAt; resetting, the matrix functions and buffer creation go through
// here.
FlatRecord* RecordAt(Engine& engine, int64_t flat) {
  if (flat < 0 || flat >= kFlatCount) return nullptr;
  return &engine.d3d.flats[static_cast<size_t>(flat)];
}
// A flat an operation may write or draw: 0 and below name none.
FlatRecord* FlatAt(Engine& engine, int32_t flat) {
  return flat > 0 ? RecordAt(engine, flat) : nullptr;
}

bool IsVertexFormat(uint32_t fvf) {
  return fvf == kFvfTlVertex || fvf == kFvfVertex || fvf == kFvfLVertex;
}

// A channel 0..1 as a byte: truncated, then kept within 0..255.
uint32_t Byte(float v) {
  return static_cast<uint32_t>(
      std::clamp(plat::TruncToInt32(static_cast<double>(v) * 255), 0, 255));
}

// Packs alpha, red, green and blue from the top byte down: opaque red is 0xFFFF0000. The clamp in
// Byte keeps a channel from spilling into its neighbour.
uint32_t Diffuse(const FlatRecord& f, size_t i) {
  return Byte(f.vertexAlpha[i]) << 24 | Byte(f.vertexRed[i]) << 16 | Byte(f.vertexGreen[i]) << 8 |
         Byte(f.vertexBlue[i]);
}

// Runs write on the locked vertices; a flat that cannot be locked is not written.
template <class F>
void WriteVertices(Engine& engine, int32_t flat, F write) {
  if (!Flat::Lock(engine, flat)) return;
  // The vertex pointer is valid only between Lock and Unlock, so write must not keep it.
  write(engine.d3d.flats[static_cast<size_t>(flat)].tlVertices);
  Flat::Unlock(engine, flat);
}

// The colour of the vertices in the list, then their diffuse colours packed again.
void Colour(Engine& engine, int32_t flat, std::initializer_list<int> vertices, float r, float g,
            float b) {
  FlatRecord* f = FlatAt(engine, flat);
  if (!f) return;
  // The record is changed before the vertices, since Diffuse reads it; the values stay there even
  // if the buffer cannot be locked.
  for (int v : vertices) {
    const size_t i = static_cast<size_t>(v);
    f->vertexRed[i] = r;
    f->vertexGreen[i] = g;
    f->vertexBlue[i] = b;
  }
  WriteVertices(engine, flat, [&](plat::TlVertex* out) {
    for (int v : vertices) out[v].diffuse = Diffuse(*f, static_cast<size_t>(v));
  });
}

// The texture coordinates of a source rectangle in an image of w x h texels, in the
// corner order top-left, top-right, bottom-left, bottom-right.
struct CornerUV {
  float u[4], v[4];
};
// The half texel moves the coordinates to texel centres. For 0..32 in an image 256 wide, u runs
// from 0.5 / 256.5 to 32.5 / 256.5, about 0.002 to 0.127. Flip 1 mirrors left and right, 2 top and
// bottom, 3 both, and other values neither. An image size of 0 still leaves a divisor of 0.5 or
// -0.5.
CornerUV SourceUV(float l, float t, float r, float b, float w, float h, int32_t flip) {
  float uL = (l + 0.5f) / (w + 0.5f), uR = (r + 0.5f) / (w + 0.5f);
  float vT = (t + 0.5f) / (h + 0.5f), vB = (b + 0.5f) / (h + 0.5f);
  if (flip == 1 || flip == 3) {
    uL = (r - 0.5f) / (w - 0.5f);
    uR = (l - 0.5f) / (w - 0.5f);
  }
  if (flip == 2 || flip == 3) {
    vT = (b - 0.5f) / (h - 0.5f);
    vB = (t - 0.5f) / (h - 0.5f);
  }
  return {{uL, uR, uL, uR}, {vT, vT, vB, vB}};
}

void SetCornerUV(Engine& engine, int32_t flat, const CornerUV& c) {
  Flat::SetUV(engine, flat, c.u[0], c.v[0], c.u[1], c.v[1], c.u[2], c.v[2], c.u[3], c.v[3]);
}

// Corners (top-left, top-right, bottom-left, bottom-right, x and y each) and the texture
// coordinates of a source rectangle of the texture's image (its size before the
// texture size rules), written under one lock; then the flat is drawn.
void PlaceAndDraw(Engine& engine, int32_t flat, const float p[8], int32_t flip, float l, float t,
                  float r, float b) {
  const FlatRecord& f = engine.d3d.flats[static_cast<size_t>(flat)];
  const DrawState& d = engine.draw;
  // A flat without a texture has the number -1, which must not index the size tables.
  const bool known = f.texture >= 0 && f.texture < kSurfaceCount;
  const float w =
      known ? static_cast<float>(d.surfaceImageWidths[static_cast<size_t>(f.texture)]) : 0;
  const float h =
      known ? static_cast<float>(d.surfaceImageHeights[static_cast<size_t>(f.texture)]) : 0;
  // This outer lock makes the locks inside the two setters mere counting, so the buffer is locked
  // and released once for both.
  const int locked = Flat::Lock(engine, flat);
  Flat::SetCorners(engine, flat, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  SetCornerUV(engine, flat, SourceUV(l, t, r, b, w, h, flip));
  // Released before drawing, because the device reads the buffer there, and only if the lock above
  // was counted.
  if (locked) Flat::Unlock(engine, flat);
  Flat::Draw(engine, flat);
}

// Steps 1 to 4 of making a flat: the first free record, reset, four vertices and the
// index list.
int32_t TakeFlat(Engine& engine, const char* place) {
  D3DState& d = engine.d3d;
  int32_t flat = -1;
  // An fvf of 0 marks a free record; Reset puts it back to 0.
  for (int32_t i = 0; i < kFlatCount; ++i)
    if (d.flats[static_cast<size_t>(i)].fvf == 0) {
      flat = i;
      break;
    }
  if (flat < 0) return ShowWarning(engine, place, Sjis("オブジェクト数が多過ぎます"));
  Flat::Reset(engine, flat);
  FlatRecord& f = d.flats[static_cast<size_t>(flat)];
  // The format must be set before WriteVertices, as Lock refuses a record without one, and the
  // vertex count before CreateVertexBuffer, which sizes the buffer by it.
  f.fvf = kFvfTlVertex;
  f.vertexCount = 4;
  f.indexCount = 6;
  CreateVertexBuffer(engine, flat);
  WriteVertices(engine, flat, [](plat::TlVertex* v) {
    for (int i = 0; i < 4; ++i)
      v[i] = plat::TlVertex{0, 0, 0, kCreatedRhw, 0xFFFFFFFF, 0xFF000000, 0, 0};
  });
  // Replaces the zeros that CreateVertexBuffer filled in.
  f.indices.assign(std::begin(kIndices), std::end(kIndices));
  return flat;
}

}  // namespace

// Gives the record a buffer for its vertexCount and, if it has no indices yet, a list of zeros. A
// record that already has a buffer is left alone and counts as success; without a Direct3D object
// no buffer can be made and the warning is shown.
int CreateVertexBuffer(Engine& engine, int32_t flat) {
  FlatRecord* f = RecordAt(engine, flat);
  if (!f) return 0;
  if (f->vertexBuffer) return 1;
  // Our buffers live in system memory whatever the device.
  if (engine.d3d.direct3D)
    f->vertexBuffer = engine.d3d.direct3D->createVertexBuffer(f->vertexCount);
  if (!f->vertexBuffer)
    return ShowWarning(engine, "el4D::CreateVertexBuffer", Sjis("頂点バッファを生成できません"));
  if (f->indices.empty()) f->indices.assign(static_cast<size_t>(std::max(f->indexCount, 0)), 0);
  return 1;
}

namespace Flat {

int32_t Create(Engine& engine) {
  const int32_t flat = TakeFlat(engine, "el4D::Flat::Create");
  if (flat == 0) return 0;
  // Reset leaves the colours and texture coordinates of the record's last use, so all of them are
  // set anew.
  SetColor(engine, flat, 1, 1, 1);
  SetAlpha(engine, flat, 1);
  SetUV(engine, flat, 0, 0, 1, 0, 0, 1, 1, 1);
  return flat;
}

int32_t Load(Engine& engine, int32_t surface) {
  const int32_t flat = TakeFlat(engine, "el4D::Flat::Load");
  if (flat == 0) return 0;
  FlatRecord& f = engine.d3d.flats[static_cast<size_t>(flat)];
  f.texture = surface;
  const SurfaceRecord* r = SurfaceAt(engine.draw, surface);
  // Takes the size from the surface record, or 0 by 0 if there is none; the flat keeps the surface
  // number either way.
  f.flatWidth = r ? r->surfaceWidth : 0;
  f.flatHeight = r ? r->surfaceHeight : 0;
  SetColor(engine, flat, 1, 1, 1);
  SetAlpha(engine, flat, 1);
  // Slightly inside 0..1, which keeps sampling off the very edge of the texture.
  SetUV(engine, flat, 0.01f, 0.01f, 0.99f, 0.01f, 0.01f, 0.99f, 0.99f, 0.99f);
  return flat;
}

void Reset(Engine& engine, int32_t flat) {
  FlatRecord* f = RecordAt(engine, flat);
  if (!f) return;
  // Colours and texture coordinates stay as they were.
  f->vertexBuffer.reset();
  // This pointed into the buffer just released.
  f->tlVertices = nullptr;
  f->indices.clear();
  f->texture = -1;
  // -1 means not locked; the first Lock raises it to 0.
  f->lockCount = -1;
  f->scaleX = f->scaleY = f->scaleZ = 1;
  // From here on TakeFlat may hand the record out again.
  f->fvf = 0;
  f->vertexCount = f->indexCount = 0;
  f->posX = f->posY = f->flatWidth = f->flatHeight = 0;
  f->world = kIdentity;
}

// Locks nest through lockCount: only the step from -1 to 0 locks the buffer, and deeper calls just
// count. In PlaceAndDraw the count goes from -1 to 0, up to 1 and back inside each setter, and to
// -1 at the end. Each successful Lock needs one Unlock.
int Lock(Engine& engine, int32_t flat) {
  FlatRecord* f = FlatAt(engine, flat);
  if (!f || !IsVertexFormat(f->fvf)) return 0;
  if (++f->lockCount == 0) {
    plat::TlVertex* v = nullptr;
    if (!f->vertexBuffer || f->vertexBuffer->lock(&v) != plat::SurfaceResult::Ok) {
      // Undoes the count, so that a failed lock needs no Unlock and the next call tries the buffer
      // again.
      f->lockCount = -1;
      return 0;
    }
    f->tlVertices = v;
  }
  return 1;
}

void Unlock(Engine& engine, int32_t flat) {
  FlatRecord* f = FlatAt(engine, flat);
  if (!f || f->lockCount < 0) return;
  // Count 0 is the outermost lock, so the buffer is released here and the pointer dropped.
  if (f->lockCount == 0) {
    if (f->vertexBuffer) f->vertexBuffer->unlock();
    f->tlVertices = nullptr;
  }
  --f->lockCount;
}

void ResetMatrix(Engine& engine, int32_t flat) {
  if (FlatRecord* f = RecordAt(engine, flat)) f->world = kIdentity;
}

// Multiplies the scale into the current world matrix, so a second call scales again unless
// ResetMatrix comes between.
void ApplyScale(Engine& engine, int32_t flat) {
  FlatRecord* f = RecordAt(engine, flat);
  if (!f) return;
  Matrix4 scale = kIdentity;
  scale[0][0] = f->scaleX;
  scale[1][1] = f->scaleY;
  scale[2][2] = f->scaleZ;
  MultiplyMatrix(f->world, f->world, scale);
}

void Draw(Engine& engine, int32_t flat) {
  FlatRecord* f = FlatAt(engine, flat);
  D3DState& d = engine.d3d;
  if (!f || !d.d3dDevice) return;
  plat::Device3D& device = *d.d3dDevice;
  // Internal surfaces and empty records are no textures.
  const plat::Surface* texture =
      f->texture >= kFirstObjectSurface ? SurfaceOf(engine.draw, f->texture) : nullptr;
  // The device's texture is compared as well as the number, since a surface number can come to
  // stand for another surface while currentTexture stays the same.
  if (f->texture != d.currentTexture || device.texture() != texture) {
    d.currentTexture = f->texture;
    device.setTexture(texture);
  }
  // A flat with texture -1 is drawn in its plain vertex colours; one whose texture cannot be found
  // is skipped.
  if ((f->texture != -1 && !texture) || !f->vertexBuffer) return;
  // Bounded by the list itself, so a larger indexCount does not read past its end.
  const int count = std::min(f->indexCount, static_cast<int32_t>(f->indices.size()));
  device.drawIndexedTriangles(*f->vertexBuffer, f->indices.data(), count);
}

void DrawBlended(Engine& engine, int32_t flat, int32_t mode) {
  SetBlendMode(engine, mode);
  Draw(engine, flat);
  // Unlike Draw, leaves blending switched off for whatever is drawn next.
  if (engine.d3d.d3dDevice) engine.d3d.d3dDevice->state().alphaBlendEnable = false;
}

// Changes x and y alone; depth, rhw, colour and texture coordinates stay as they are.
void SetCorners(Engine& engine, int32_t flat, float tlX, float tlY, float trX, float trY, float blX,
                float blY, float brX, float brY) {
  if (!FlatAt(engine, flat)) return;
  WriteVertices(engine, flat, [&](plat::TlVertex* v) {
    v[kTopLeft].x = tlX;
    v[kTopLeft].y = tlY;
    v[kTopRight].x = trX;
    v[kTopRight].y = trY;
    v[kBottomLeft].x = blX;
    v[kBottomLeft].y = blY;
    v[kBottomRight].x = brX;
    v[kBottomRight].y = brY;
  });
}

// Places the quad at posX and posY in the size of the source rectangle, without drawing it. The
// texture coordinates are based on the surface size, whereas PlaceAndDraw uses the image size.
void SetSourceRect(Engine& engine, int32_t flat, float l, float t, float r, float b) {
  FlatRecord* f = FlatAt(engine, flat);
  if (!f) return;
  f->flatWidth = r - l;
  f->flatHeight = b - t;
  const float x = f->posX, y = f->posY, w = f->flatWidth, h = f->flatHeight;
  SetCorners(engine, flat, x, y, x + w, y, x, y + h, x + w, y + h);
  const SurfaceRecord* s = SurfaceAt(engine.draw, f->texture);
  const float tw = s ? s->surfaceWidth : 0, th = s ? s->surfaceHeight : 0;
  SetCornerUV(engine, flat, SourceUV(l, t, r, b, tw, th, 0));
}

void SetAlpha(Engine& engine, int32_t flat, float alpha) {
  FlatRecord* f = FlatAt(engine, flat);
  if (!f) return;
  f->vertexAlpha.fill(alpha);
  WriteVertices(engine, flat, [&](plat::TlVertex* v) {
    // The colour channels come from the record, so changing the alpha keeps the colour of each
    // vertex.
    for (size_t i = 0; i < 4; ++i) v[i].diffuse = Diffuse(*f, i);
  });
}

void SetColor(Engine& engine, int32_t flat, float r, float g, float b) {
  Colour(engine, flat, {0, 1, 2, 3}, r, g, b);
}
void SetColorTopLeft(Engine& engine, int32_t flat, float r, float g, float b) {
  Colour(engine, flat, {kTopLeft}, r, g, b);
}
void SetColorTopRight(Engine& engine, int32_t flat, float r, float g, float b) {
  Colour(engine, flat, {kTopRight}, r, g, b);
}
void SetColorBottomLeft(Engine& engine, int32_t flat, float r, float g, float b) {
  Colour(engine, flat, {kBottomLeft}, r, g, b);
}
void SetColorBottomRight(Engine& engine, int32_t flat, float r, float g, float b) {
  Colour(engine, flat, {kBottomRight}, r, g, b);
}

void SetUV(Engine& engine, int32_t flat, float tlu, float tlv, float tru, float trv, float blu,
           float blv, float bru, float brv) {
  FlatRecord* f = FlatAt(engine, flat);
  if (!f) return;
  // Arguments come in corner order, while record and buffer are filled by vertex number; this
  // table translates between them.
  const int vertex[4] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
  const float u[4] = {tlu, tru, blu, bru}, v[4] = {tlv, trv, blv, brv};
  for (int c = 0; c < 4; ++c) {
    f->vertexU[static_cast<size_t>(vertex[c])] = u[c];
    f->vertexV[static_cast<size_t>(vertex[c])] = v[c];
  }
  WriteVertices(engine, flat, [&](plat::TlVertex* out) {
    for (size_t i = 0; i < 4; ++i) {
      out[i].tu = f->vertexU[i];
      out[i].tv = f->vertexV[i];
    }
  });
}

// Takes the values by vertex number, not in the corner order of SetCorners and SetUV: bottom-left,
// top-left, bottom-right, top-right.
void SetRhw(Engine& engine, int32_t flat, float rhw0, float rhw1, float rhw2, float rhw3) {
  if (!FlatAt(engine, flat)) return;
  WriteVertices(engine, flat, [&](plat::TlVertex* v) {
    v[0].rhw = rhw0;
    v[1].rhw = rhw1;
    v[2].rhw = rhw2;
    v[3].rhw = rhw3;
  });
}

// Draws the source rectangle at its own size, one texel to a pixel.
void SetImageRect(Engine& engine, float x, float y, int32_t flat, float l, float t, float r,
                  float b) {
  SetImageRectSized(engine, x, y, flat, l, t, r, b, r - l, b - t);
}

// Stretches the source rectangle to width by height with its top-left corner at (x, y), unflipped,
// and draws it.
void SetImageRectSized(Engine& engine, float x, float y, int32_t flat, float l, float t, float r,
                       float b, float width, float height) {
  FlatRecord* f = FlatAt(engine, flat);
  if (!f) return;
  f->posX = x;
  f->posY = y;
  const float corners[8] = {x, y, x + width, y, x, y + height, x + width, y + height};
  PlaceAndDraw(engine, flat, corners, 0, l, t, r, b);
}

void SetRotatedRect(Engine& engine, float x, float y, float angle, int32_t flat, float l, float t,
                    float r, float b, float width, float height, int32_t flip) {
  FlatRecord* f = FlatAt(engine, flat);
  if (!f) return;
  // The position kept is the top-left corner before turning.
  f->posX = x;
  f->posY = y;
  f->flatWidth = width;
  f->flatHeight = height;
  // Corners are taken relative to the centre, turned, and moved back. As y grows downwards, a
  // positive angle turns clockwise: for 40 by 20 at a quarter turn, the top-left corner (-20, -10)
  // goes to (x + 30, y - 10) and becomes the top-right one.
  const double hw = width / 2.0, hh = height / 2.0;
  const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
  auto corner = [&](double dx, double dy, float* ox, float* oy) {
    *ox = static_cast<float>(x + hw + c * dx - s * dy);
    *oy = static_cast<float>(y + hh + s * dx + c * dy);
  };
  float p[8];
  corner(-hw, -hh, &p[0], &p[1]);
  corner(hw, -hh, &p[2], &p[3]);
  corner(-hw, hh, &p[4], &p[5]);
  corner(hw, hh, &p[6], &p[7]);
  PlaceAndDraw(engine, flat, p, flip, l, t, r, b);
}

}  // namespace Flat
}  // namespace orvel::el4D
