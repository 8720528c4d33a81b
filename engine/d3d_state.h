// State of the 3-D layer: the device and its depth buffer, what was chosen at start-up
// (device, capabilities, texture format), the device-wide settings last made, the
// table of flats, and the settings of textures with alpha and of the 3-D draw types.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device3d.h"
#include "platform/geometry.h"
#include "platform/surface.h"

namespace orvel {

constexpr int kFlatCount = 4096;
constexpr int kTextureFormatLimit = 16;

// Vertex formats of a flat.
constexpr uint32_t kFvfVertex = 0x112;
constexpr uint32_t kFvfLVertex = 0x1E2;
constexpr uint32_t kFvfTlVertex = 0x1C4;
constexpr uint32_t kFvfReservedFlat = 0x10000;  // flat 0: taken, without vertices
constexpr uint32_t kFvfInUseBelow = 0xFFFF;

// deviceFlags and textureCaps bits.
constexpr uint16_t kDeviceChosen = 1, kDeviceHardware = 2, kDeviceTransformAndLighting = 4;
constexpr uint16_t kTexturePowerOfTwo = 1, kTextureSquare = 2;

using Matrix4 = std::array<std::array<float, 4>, 4>;
inline constexpr Matrix4 kIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// One textured quad: four vertices in a vertex buffer and two triangles.
struct FlatRecord {
  uint32_t fvf = 0;  // 0: a free record
  std::unique_ptr<plat::VertexBuffer> vertexBuffer;
  plat::TlVertex* tlVertices = nullptr;  // into the buffer while it is locked
  std::vector<uint16_t> indices;
  int32_t vertexCount = 0, indexCount = 0;
  Matrix4 world = kIdentity;
  float scaleX = 1, scaleY = 1, scaleZ = 1;
  int32_t texture = -1;    // surface index; -1 none
  int32_t lockCount = -1;  // -1 unlocked
  float posX = 0, posY = 0, flatWidth = 0, flatHeight = 0;
  // By vertex number: 0 bottom-left, 1 top-left, 2 bottom-right, 3 top-right.
  std::array<float, 4> vertexRed{}, vertexGreen{}, vertexBlue{}, vertexAlpha{};
  std::array<float, 4> vertexU{}, vertexV{};
};

struct D3DState {
  // What the platform's 3-D driver offers; tests describe other machines here.
  plat::Driver3D driver;

  std::unique_ptr<plat::Direct3D> direct3D;
  std::unique_ptr<plat::Device3D> d3dDevice;  // null when start-up failed
  std::unique_ptr<plat::Surface> zBuffer;
  int32_t use3D = 0;

  // The choice of el4D::Init.
  uint16_t deviceFlags = 0;
  uint16_t textureCaps = 0;
  uint16_t devicePreference = 0;
  size_t chosenDevice = 0;
  int32_t canBlendAlpha = 0, canBlendAdd = 0, canBlendShadow = 0, canBlendInvert = 0,
          canBlendMultiply = 0;
  uint32_t minTextureWidth = 0, minTextureHeight = 0, maxTextureWidth = 0, maxTextureHeight = 0;
  std::array<plat::TextureFormatDescription, kTextureFormatLimit> textureFormats{};
  int32_t textureFormatCount = 0;
  int32_t textureFormatIndex = -1;
  int32_t textureManage = 0;

  // Device-wide settings as last made.
  int32_t viewportLeft = 0, viewportTop = 0, viewportRight = 0, viewportBottom = 0;
  Matrix4 projectionMatrix{}, viewMatrix{};
  uint32_t clearColor = 0;
  bool clearTarget = true, clearZBuffer = false;  // the flags of el4D::Clear
  std::vector<plat::Rect> clearRects;             // none: the whole viewport

  // The flats; flat 0 is reserved.
  std::vector<FlatRecord> flats = std::vector<FlatRecord>(kFlatCount);
  int32_t currentTexture = 65535;  // the texture last set; -1 none
  int32_t fadeFlat = -1;

  // Textures with alpha.
  uint32_t textureKeyColor = 0;  // in the chosen texture format
  int32_t loadAsAlphaTexture = 0;

  // The texture filters chosen by the layer or the event pass: 1 point, 2 linear.
  int32_t minFilterMode = 1, magFilterMode = 1;
};

}  // namespace orvel
