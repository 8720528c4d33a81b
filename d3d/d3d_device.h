// The 3-D device layer: whether a 3-D device exists and whether 3-D drawing is on.
#pragma once
#include <cstdint>
#include <string>

#include "engine/d3d_state.h"

namespace orvel {

struct Engine;

namespace el4D {
// 1 when the 3-D device is ready; 0 leaves 3-D drawing off (use3D 0).
int Init(Engine& engine);
// Begins and ends a 3-D scene on the device; false without a device.
bool BeginScene(Engine& engine);
void EndScene(Engine& engine);
void Clear(Engine& engine);
void Shutdown(Engine& engine);
// Loads an image as a texture; 0 when there is none.
int LoadTexture(Engine& engine, const std::string& cp932Name, int kind, int32_t* hasAlpha);
// Keys the scene's textures that have no alpha of their own by a scene colour-key mode
// (black, each image's top-left pixel, or the colour 0x00BBGGRR) and turns the key into
// their alpha.
void KeySceneTextures(Engine& engine, int32_t mode, int32_t colour);

// The vertices of a flat that a colour goes to.
enum class FlatVertices { All, TopLeft, TopRight, BottomLeft, BottomRight };
// Colours the vertices of a flat, each channel 0 to 1.
void SetFlatColor(Engine& engine, int32_t flat, FlatVertices vertices, float red, float green,
                  float blue);
}  // namespace el4D

// Releases the flats of the scene's events.
void ReleaseEventFlats(Engine& engine);

}  // namespace orvel
