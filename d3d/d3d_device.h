// The 3-D device layer: start-up (device, depth buffer, texture format, fixed state),
// the operations that change device-wide state afterwards, the scene brackets of a
// frame, and the release at shut-down.
#pragma once
#include <cstdint>

#include "engine/d3d_state.h"

namespace orvel {

struct Engine;

// The blend modes of flats.
enum BlendMode : int32_t {
  BlendModeOff = 1,
  BlendModeAlpha = 2,
  BlendModeAdd = 3,
  BlendModeShadow = 4,
  BlendModeInvert = 5,
  BlendModeMultiply = 6,
};

namespace el4D {
// Chooses a device, attaches a depth buffer to the back buffer, creates the device on
// it, picks the texture format for textures with alpha, empties the flat table and sets
// the fixed state. 1 on success; 0 after a failure (reported, except a depth buffer
// that could not be attached), which leaves no device.
int Init(Engine& engine);
// Resets every flat in use, then releases the depth buffer, the device and the 3-D
// interface; 3-D drawing is off afterwards.
void Shutdown(Engine& engine);

// The scene brackets of a frame; false without a device or when the device refuses.
bool BeginScene(Engine& engine);
void EndScene(Engine& engine);

void Clear(Engine& engine);
// Channels 0..1.
void SetClearColor(Engine& engine, float r, float g, float b);
void SetAmbientLight(Engine& engine, float r, float g, float b);
void SetViewport(Engine& engine, int32_t left, int32_t top, int32_t right, int32_t bottom);
void SetProjection(Engine& engine, float nearPlane, float farPlane, float aspect, float fov);
// The view transform becomes flat 0's world matrix, which is then reset.
void ApplyView(Engine& engine);
// 1 point, 2 linear; mag -1: as min; other values leave a filter alone.
void SetTextureFilter(Engine& engine, int32_t min, int32_t mag);
void DisableFog(Engine& engine);
// 1 Gouraud and solid; 2 flat, solid; 3 flat, wireframe; 4 flat, points.
void SetFillMode(Engine& engine, int32_t mode);
// 1: the texture's alpha alone; other values: texture alpha times diffuse alpha.
void SetAlphaSource(Engine& engine, int32_t mode);
// Blending on (as far as the device has the mode's factors) with the mode's factors,
// or off for BlendModeOff; other values change nothing.
void SetBlendMode(Engine& engine, int32_t mode);
// out := a x b; out may be a or b.
void MultiplyMatrix(Matrix4& out, const Matrix4& a, const Matrix4& b);
}  // namespace el4D

}  // namespace orvel
