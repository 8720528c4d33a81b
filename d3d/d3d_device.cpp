/*
 * Brings up a 3-D device on the engine's back buffer and keeps its render state in step with
 * D3DState. Init tears down what an earlier call left, picks a device, depth buffer and texture
 * format, then calls the setters further down to reach a known starting state. Those setters write
 * through the live device and do nothing without one, so the device has to exist before they run.
 * A frame clears with the stored colour and flags and draws between BeginScene and EndScene.
 * Shutdown resets the flats while the device is still there, then releases it.
 */
#include "d3d/d3d_device.h"

#include <cmath>

#include "d3d/flats.h"
#include "engine/engine.h"
#include "engine/system_services.h"

namespace orvel::el4D {
namespace {

constexpr const char* kPlace = "el4D::Init";
constexpr uint32_t kAlphaMask4Bit = 0xF000;

// Whatever ShowWarning returns becomes Init's result, so it has to be 0 for callers to see a
// failure.
int Fail(Engine& engine, const char* text) {
  return ShowWarning(engine, kPlace, Sjis(text));
}

// The factors of a blend mode and whether the device has them.
struct BlendFactors {
  plat::BlendFactor src, dest;
  // Points at the D3DState field that device selection fills for this mode, so one table serves
  // both the capability check and SetBlendMode.
  int32_t D3DState::*capability;
};
// The order must match BlendMode from BlendModeAlpha on, because SetBlendMode indexes with mode -
// BlendModeAlpha: BlendModeMultiply is 6 - 2 = 4, the last row. The shadow row ignores the source
// colour and only darkens: a source alpha of 0.25 leaves 75% of what is on the screen. The invert
// row gives source x (1 - screen), so a white source produces the negative.
constexpr BlendFactors kBlendFactors[] = {
    {plat::BlendFactor::SrcAlpha, plat::BlendFactor::InvSrcAlpha, &D3DState::canBlendAlpha},
    {plat::BlendFactor::SrcAlpha, plat::BlendFactor::One, &D3DState::canBlendAdd},
    {plat::BlendFactor::Zero, plat::BlendFactor::InvSrcAlpha, &D3DState::canBlendShadow},
    {plat::BlendFactor::InvDestColor, plat::BlendFactor::Zero, &D3DState::canBlendInvert},
    {plat::BlendFactor::DestColor, plat::BlendFactor::SrcAlpha, &D3DState::canBlendMultiply},
};

// One device of the enumeration; true stops it, the device taken.
bool EnumDeviceCallback(D3DState& d, const plat::DeviceDescription& device, size_t index) {
  d.deviceFlags = 0;
  d.textureCaps = 0;
  // Bit 0 of devicePreference selects the pass. Clear, it accepts hardware rasterisers alone; set,
  // it accepts software ones alone, since the test below demands equality both ways.
  const bool hardwareOnly = (d.devicePreference & 1) == 0;
  if (hardwareOnly != device.hardwareRasterisation) return false;
  if (device.hardwareRasterisation) {
    d.deviceFlags |= kDeviceHardware;
    if (device.hardwareTransformAndLighting) d.deviceFlags |= kDeviceTransformAndLighting;
  }
  if (device.texturePowerOfTwo) d.textureCaps |= kTexturePowerOfTwo;
  if (device.textureSquare) d.textureCaps |= kTextureSquare;
  // A mode counts as available when the device offers its source factor and its destination
  // factor; one without the other gives 0.
  for (const BlendFactors& f : kBlendFactors)
    d.*f.capability = (device.sourceBlendCaps & plat::BlendCap(f.src)) &&
                              (device.destBlendCaps & plat::BlendCap(f.dest))
                          ? 1
                          : 0;
  d.minTextureWidth = device.minTextureWidth;
  d.minTextureHeight = device.minTextureHeight;
  d.maxTextureWidth = device.maxTextureWidth;
  d.maxTextureHeight = device.maxTextureHeight;
  d.chosenDevice = index;
  d.deviceFlags |= kDeviceChosen;
  return true;
}

// Takes the first device that matches the current preference, so the order of the list decides
// between equals.
bool EnumerateDevices(D3DState& d) {
  const auto& devices = d.direct3D->devices();
  for (size_t i = 0; i < devices.size(); ++i)
    if (EnumDeviceCallback(d, devices[i], i)) return true;
  return false;
}

// The first plain depth format (no stencil); false when there is none.
bool EnumZBufferCallback(const std::vector<plat::DepthFormatDescription>& formats,
                         plat::DepthFormatDescription* out) {
  for (const plat::DepthFormatDescription& f : formats)
    if (!f.stencil) {
      *out = f;
      return true;
    }
  return false;
}

// Formats of 16 bits or more that are neither compressed, luminance, bump maps nor
// palettes, at most 16 of them.
void EnumTextureFormatCallback(D3DState& d, const plat::TextureFormatDescription& f) {
  // The limit is tested before the append, which keeps textureFormatCount a valid index for the
  // store below; formats beyond it are dropped silently.
  if (d.textureFormatCount >= kTextureFormatLimit) return;
  if (f.bits < 16 || f.fourCC || f.luminance || f.bumpMap || f.palette8) return;
  d.textureFormats[static_cast<size_t>(d.textureFormatCount++)] = f;
}

// The format of textures with alpha: the screen's bit count, preferring 1-bit or 8-bit
// alpha over 4-bit; then the screen's bit count; then any.
int32_t ChooseTextureFormat(const D3DState& d, int32_t displayBitDepth) {
  // Returns the lowest index that has alpha and passes the test, or -1, so each wider search runs
  // only when the one before found nothing.
  auto first = [&](auto accept) -> int32_t {
    for (int32_t i = 0; i < d.textureFormatCount; ++i) {
      const plat::TextureFormatDescription& f = d.textureFormats[static_cast<size_t>(i)];
      if (f.alphaPixels && accept(f)) return i;
    }
    return -1;
  };
  // On a 16-bit screen a format with alpha mask 0x8000 wins over one with 0xF000 even when it is
  // listed later; the 0xF000 one is taken by the next search if it is alone at that depth.
  int32_t i = first([&](const plat::TextureFormatDescription& f) {
    return f.bits == displayBitDepth && f.alphaMask != kAlphaMask4Bit;
  });
  if (i < 0)
    i = first([&](const plat::TextureFormatDescription& f) { return f.bits == displayBitDepth; });
  if (i < 0) i = first([](const plat::TextureFormatDescription&) { return true; });
  return i;
}

// Channels are truncated, not rounded: 0.5 gives 127.5, then 127, or 0x7F. The mask wraps instead
// of clamping, so 1.2 gives 306 and ends as 50; callers keep to 0..1.
uint32_t OpaqueArgb(float r, float g, float b) {
  auto channel = [](float v) {
    return static_cast<uint32_t>(plat::TruncToInt32(static_cast<double>(v) * 255) & 0xFF);
  };
  return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

plat::TextureFilter FilterOf(int32_t mode) {
  return mode == 2 ? plat::TextureFilter::Linear : plat::TextureFilter::Point;
}

void SetDeviceMatrix(plat::Device3D& device, plat::TransformKind kind, const Matrix4& m) {
  plat::Matrix raw;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) raw[r][c] = m[static_cast<size_t>(r)][static_cast<size_t>(c)];
  device.setTransform(kind, raw);
}

// Releases in reverse order of dependence: the device lets go of the depth buffer before that is
// destroyed, and the interface that created both goes last. Null members are skipped, so it also
// suits a half-finished Init or a second call.
void ReleaseDevice(D3DState& d) {
  if (d.d3dDevice) d.d3dDevice->detachDepth();
  d.zBuffer.reset();
  d.d3dDevice.reset();
  d.direct3D.reset();
}

}  // namespace

int Init(Engine& engine) {
  D3DState& d = engine.d3d;
  DrawState& draw = engine.draw;
  // Makes a repeated Init possible, and guarantees that the early returns below leave no old
  // device behind.
  ReleaseDevice(d);
  // The 3-D interface of the display and a device: hardware rasterisers first.
  if (!d.driver.available || !draw.directDraw || !draw.backBufferStore)
    return Fail(engine, "Direct3D IMが取得できません");
  d.direct3D = std::make_unique<plat::Direct3D>(*draw.directDraw, d.driver);
  d.devicePreference = 0;
  if (!EnumerateDevices(d)) {
    // The second pass looks for a software rasteriser, reached when no hardware one was listed.
    d.devicePreference |= 1;
    if (!EnumerateDevices(d)) return Fail(engine, "Direct3D IMが見つかりません");
  }
  // The depth buffer, attached to the back buffer.
  plat::DepthFormatDescription depthFormat;
  if (!EnumZBufferCallback(d.direct3D->depthFormats(d.chosenDevice), &depthFormat))
    return Fail(engine, "Z Bufferが無効です");
  plat::Surface& back = *draw.backBufferStore;
  d.zBuffer = d.direct3D->createDepthBuffer(back.width(), back.height(), depthFormat);
  if (!d.zBuffer) return Fail(engine, "Z Bufferが生成できません");
  if (!d.direct3D->attachDepthBuffer(back, *d.zBuffer)) return 0;
  // The device on the back buffer.
  d.d3dDevice = d.direct3D->createDevice(d.chosenDevice, back);
  if (!d.d3dDevice) return Fail(engine, "Direct3D IMが使用できません");
  plat::Device3D& device = *d.d3dDevice;
  // The texture formats and the one for textures with alpha.
  d.textureFormatCount = 0;
  for (const plat::TextureFormatDescription& f : device.textureFormats())
    EnumTextureFormatCallback(d, f);
  // Stays -1 when the device listed no usable format with alpha.
  d.textureFormatIndex = ChooseTextureFormat(d, draw.displayBitDepth);
  // The flats, flat 0 reserved.
  for (int32_t i = 0; i < kFlatCount; ++i) Flat::Reset(engine, i);
  // Has to follow the loop, which resets flat 0 along with the others.
  d.flats[0].fvf = kFvfReservedFlat;
  // The viewport, the transforms and no fog.
  SetViewport(engine, 0, 0, draw.screenWidth, draw.screenHeight);
  // Height over width, read back from the edges SetViewport has just stored, so that call must
  // come first. A 640 x 480 screen gives 0.75.
  const float aspect = static_cast<float>(d.viewportBottom - d.viewportTop) /
                       static_cast<float>(d.viewportRight - d.viewportLeft);
  // The angle is 60 degrees in radians, measured vertically; the planes lie at 1 and 1000.
  SetProjection(engine, 1.0f, 1000.0f, aspect, 1.0471976f);
  Flat::ApplyScale(engine, 0);
  // Consumes flat 0's world matrix, so the scale has to be applied to flat 0 before this.
  ApplyView(engine);
  DisableFog(engine);
  // The fixed state.
  plat::RenderState& s = device.state();
  s.fogVertexLinear = true;
  s.colorOp = plat::TextureOp::Modulate;
  s.colorArg1 = plat::TextureArg::Texture;
  s.colorArg2 = plat::TextureArg::Diffuse;
  s.zEnable = true;
  d.clearZBuffer = true;
  s.ditherEnable = true;
  s.specularEnable = true;
  SetFillMode(engine, 1);
  s.antialias = false;
  SetAlphaSource(engine, 2);
  s.perspectiveCorrection = true;
  s.minFilter = s.magFilter = plat::TextureFilter::Linear;
  s.colorKeyEnable = false;
  d.clearTarget = d.clearZBuffer = true;
  d.textureManage = 1;
  d.clearRects.clear();
  SetClearColor(engine, 0, 0, 0);
  SetAmbientLight(engine, 0.5f, 0.5f, 0.5f);
  return 1;
}

void Shutdown(Engine& engine) {
  D3DState& d = engine.d3d;
  for (int32_t i = 0; i < kFlatCount; ++i) {
    const uint32_t fvf = d.flats[static_cast<size_t>(i)].fvf;
    // Skips free entries, whose fvf is 0, and those marked at or above the bound.
    if (fvf != 0 && fvf < kFvfInUseBelow) Flat::Reset(engine, i);
  }
  // The number would otherwise refer to a flat that has just been reset.
  d.fadeFlat = -1;
  // Managed textures are ours: there is nothing to evict.
  ReleaseDevice(d);
  d.use3D = 0;
}

bool BeginScene(Engine& engine) {
  return engine.d3d.d3dDevice && engine.d3d.d3dDevice->beginScene();
}

void EndScene(Engine& engine) {
  if (engine.d3d.d3dDevice) engine.d3d.d3dDevice->endScene();
}

void Clear(Engine& engine) {
  D3DState& d = engine.d3d;
  // Depth is cleared to 1, the value SetProjection gives the far plane.
  if (d.d3dDevice)
    d.d3dDevice->clear(d.clearRects, d.clearTarget, d.clearZBuffer, d.clearColor, 1.0f);
}

void SetClearColor(Engine& engine, float r, float g, float b) {
  engine.d3d.clearColor = OpaqueArgb(r, g, b);
}

void SetAmbientLight(Engine& engine, float r, float g, float b) {
  if (engine.d3d.d3dDevice) engine.d3d.d3dDevice->state().ambient = OpaqueArgb(r, g, b);
}

void SetViewport(Engine& engine, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  D3DState& d = engine.d3d;
  if (!d.d3dDevice) return;
  // Takes edges but hands the device a size. The 64-bit subtraction keeps extreme edges from
  // overflowing, and a size that does not fit 32 bits is not passed on.
  const int64_t w = int64_t{right} - left, h = int64_t{bottom} - top;
  if (plat::FitsInt32(w) && plat::FitsInt32(h))
    d.d3dDevice->setViewport({left, top, static_cast<int>(w), static_cast<int>(h), 0, 1});
  d.viewportLeft = left;
  d.viewportTop = top;
  d.viewportRight = right;
  d.viewportBottom = bottom;
}

void SetProjection(Engine& engine, float nearPlane, float farPlane, float aspect, float fov) {
  D3DState& d = engine.d3d;
  if (!d.d3dDevice) return;
  // The cotangent of half the angle: 60 degrees gives about 1.732, and an aspect of 0.75 narrows
  // the x scale to about 1.299.
  const float c = static_cast<float>(std::cos(fov / 2.0) / std::sin(fov / 2.0));
  // With m[2][3] = 1 the divisor w is the view depth. For planes 1 and 1000, q is about 1.001:
  // depth 1 maps to q - q = 0, and depth 1000 to (1000q - q) / 1000 = 1.
  const float q = farPlane / (farPlane - nearPlane);
  Matrix4 m{};
  m[0][0] = aspect * c;
  m[1][1] = c;
  m[2][2] = q;
  m[2][3] = 1;
  m[3][2] = -q * nearPlane;
  d.projectionMatrix = m;
  SetDeviceMatrix(*d.d3dDevice, plat::TransformKind::Projection, m);
}

void ApplyView(Engine& engine) {
  D3DState& d = engine.d3d;
  if (!d.d3dDevice) return;
  SetDeviceMatrix(*d.d3dDevice, plat::TransformKind::View, d.flats[0].world);
  plat::Matrix raw;
  // The stored view matrix is read back from the device, and flat 0 is reset only after its matrix
  // has been handed over.
  d.d3dDevice->transform(plat::TransformKind::View, raw);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      d.viewMatrix[static_cast<size_t>(r)][static_cast<size_t>(c)] = raw[r][c];
  Flat::ResetMatrix(engine, 0);
}

void SetTextureFilter(Engine& engine, int32_t min, int32_t mag) {
  if (!engine.d3d.d3dDevice) return;
  plat::RenderState& s = engine.d3d.d3dDevice->state();
  // Resolved before the range checks, so min 2 with mag -1 makes both linear, while min 0 with mag
  // 2 changes the magnifying filter alone.
  if (mag == -1) mag = min;
  if (min == 1 || min == 2) s.minFilter = FilterOf(min);
  if (mag == 1 || mag == 2) s.magFilter = FilterOf(mag);
}

void DisableFog(Engine& engine) {
  if (engine.d3d.d3dDevice) engine.d3d.d3dDevice->state().fogEnable = false;
}

void SetFillMode(Engine& engine, int32_t mode) {
  // The range check also guards the table index below. Modes 1 and 2 both fill solid and differ in
  // shading.
  if (!engine.d3d.d3dDevice || mode < 1 || mode > 4) return;
  plat::RenderState& s = engine.d3d.d3dDevice->state();
  constexpr plat::FillMode kFill[] = {plat::FillMode::Solid, plat::FillMode::Solid,
                                      plat::FillMode::Wireframe, plat::FillMode::Point};
  s.shade = mode == 1 ? plat::ShadeMode::Gouraud : plat::ShadeMode::Flat;
  s.fill = kFill[mode - 1];
}

void SetAlphaSource(Engine& engine, int32_t mode) {
  if (!engine.d3d.d3dDevice) return;
  plat::RenderState& s = engine.d3d.d3dDevice->state();
  // SelectArg1 passes the texture's alpha through, so the diffuse argument has no effect in mode
  // 1.
  s.alphaOp = mode == 1 ? plat::TextureOp::SelectArg1 : plat::TextureOp::Modulate;
  s.alphaArg1 = plat::TextureArg::Texture;
  s.alphaArg2 = plat::TextureArg::Diffuse;
}

void SetBlendMode(Engine& engine, int32_t mode) {
  D3DState& d = engine.d3d;
  if (!d.d3dDevice) return;
  plat::RenderState& s = d.d3dDevice->state();
  if (mode == BlendModeOff) {
    s.alphaBlendEnable = false;
    return;
  }
  if (mode < BlendModeAlpha || mode > BlendModeMultiply) return;
  const BlendFactors& f = kBlendFactors[mode - BlendModeAlpha];
  // Without the capability blending is switched off and the flat draws opaque, though the factors
  // are still stored.
  s.alphaBlendEnable = d.*f.capability != 0;
  s.srcBlend = f.src;
  s.destBlend = f.dest;
}

void MultiplyMatrix(Matrix4& out, const Matrix4& a, const Matrix4& b) {
  // Summed in a local matrix because out may be a or b; writing straight to it would spoil
  // elements still to be read. With the row vectors used here, a is applied first.
  Matrix4 m{};
  for (size_t r = 0; r < 4; ++r)
    for (size_t c = 0; c < 4; ++c)
      for (size_t k = 0; k < 4; ++k) m[r][c] += a[r][k] * b[k][c];
  out = m;
}

}  // namespace orvel::el4D
