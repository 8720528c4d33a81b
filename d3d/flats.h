// Flats: textured quads of four transformed vertices in a vertex buffer, two triangles
// each, taken from the table of 4096. Flat 0 is reserved, so an index of 0 or below
// names no flat and the operations that take one do nothing for it.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

namespace el4D {
// The flat's vertex buffer and index memory, when it has none; 1, or 0 after the
// message.
int CreateVertexBuffer(Engine& engine, int32_t flat);

namespace Flat {
// A new untextured flat, or 0 with the message when the table is full.
int32_t Create(Engine& engine);
// A new flat textured with the surface and of its size, or 0 with the message.
int32_t Load(Engine& engine, int32_t surface);
// Gives the record back: buffer and index memory released, the record reset.
void Reset(Engine& engine, int32_t flat);

// Nested locks: only the outermost lock and unlock reach the vertex buffer. 1 when the
// vertices may be written; a failed lock leaves the flat unlocked.
int Lock(Engine& engine, int32_t flat);
void Unlock(Engine& engine, int32_t flat);

void ResetMatrix(Engine& engine, int32_t flat);
void ApplyScale(Engine& engine, int32_t flat);

// Draws the flat, setting its texture first when it is not the one set. A flat whose
// texture names no surface draws nothing; one made without a texture draws its
// colours alone.
void Draw(Engine& engine, int32_t flat);
// The same with a blend mode, blending off afterwards.
void DrawBlended(Engine& engine, int32_t flat, int32_t mode);

// Corners in the order top-left, top-right, bottom-left, bottom-right.
void SetCorners(Engine& engine, int32_t flat, float tlX, float tlY, float trX, float trY, float blX,
                float blY, float brX, float brY);
// Size and texture coordinates from a source rectangle of the texture surface,
// positions from the flat's last place; does not draw.
void SetSourceRect(Engine& engine, int32_t flat, float l, float t, float r, float b);
void SetAlpha(Engine& engine, int32_t flat, float alpha);
void SetColor(Engine& engine, int32_t flat, float r, float g, float b);
void SetColorTopLeft(Engine& engine, int32_t flat, float r, float g, float b);
void SetColorTopRight(Engine& engine, int32_t flat, float r, float g, float b);
void SetColorBottomLeft(Engine& engine, int32_t flat, float r, float g, float b);
void SetColorBottomRight(Engine& engine, int32_t flat, float r, float g, float b);
void SetUV(Engine& engine, int32_t flat, float tlu, float tlv, float tru, float trv, float blu,
           float blv, float bru, float brv);
// rhw of vertices 0 (bottom-left), 1 (top-left), 2 (bottom-right), 3 (top-right).
void SetRhw(Engine& engine, int32_t flat, float rhw0, float rhw1, float rhw2, float rhw3);

// Places the flat with its top-left corner at (x, y), the size of the source rectangle
// of the image (or the size given), and draws it.
void SetImageRect(Engine& engine, float x, float y, int32_t flat, float l, float t, float r,
                  float b);
void SetImageRectSized(Engine& engine, float x, float y, int32_t flat, float l, float t, float r,
                       float b, float width, float height);
// The rectangle whose top-left corner is (x, y) turned about its centre by the angle
// (radians, clockwise on the screen), mirrored by flip (1 left-right, 2 top-bottom, 3
// both), and draws it.
void SetRotatedRect(Engine& engine, float x, float y, float angle, int32_t flat, float l, float t,
                    float r, float b, float width, float height, int32_t flip);
}  // namespace Flat
}  // namespace el4D

}  // namespace orvel
