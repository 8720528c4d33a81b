// The 3-D device of a display: what its driver offers (devices with their
// capabilities, depth-buffer and texture formats), the device that draws into the back
// buffer through the rasteriser, and the vertex buffers it draws from. The driver's
// offer is plain data, so tests can describe a machine with hardware rasterisation,
// only software devices, or no texture format with alpha.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/rasteriser.h"
#include "platform/surface.h"

namespace plat {

// A device the driver enumerates.
struct DeviceDescription {
  std::string name;
  bool hardwareRasterisation = false;
  bool hardwareTransformAndLighting = false;
  bool texturePowerOfTwo = false;  // texture sides must be powers of two
  bool textureSquare = false;      // textures must be square
  uint32_t sourceBlendCaps = kAllBlendCaps;
  uint32_t destBlendCaps = kAllBlendCaps;
  uint32_t minTextureWidth = 1, minTextureHeight = 1;
  uint32_t maxTextureWidth = 4096, maxTextureHeight = 4096;
};

struct DepthFormatDescription {
  int bits = 16;
  bool stencil = false;
};

// A texture format the device enumerates; `format` is the surface format it is made in
// (none for the kinds of format our surfaces do not hold).
struct TextureFormatDescription {
  int bits = 16;
  uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
  bool alphaPixels = false;
  bool fourCC = false, luminance = false, bumpMap = false, palette8 = false;
  std::optional<PixelFormat> format;
};
// The description of one of our surface formats.
TextureFormatDescription DescribeFormat(PixelFormat f);

// What the driver offers; the default is our software rasteriser.
struct Driver3D {
  bool available = true;  // the display hands out a 3-D interface
  std::vector<DeviceDescription> devices = {DeviceDescription{"software rasteriser"}};
  std::vector<DepthFormatDescription> depthFormats = {{16, false}};
  std::vector<TextureFormatDescription> textureFormats = {
      DescribeFormat(PixelFormat::Rgb565), DescribeFormat(PixelFormat::Argb1555),
      DescribeFormat(PixelFormat::Argb4444), DescribeFormat(PixelFormat::Xrgb8888),
      DescribeFormat(PixelFormat::Argb8888)};
  bool depthBufferCreatable = true;
  bool depthBufferAttachable = true;
  bool deviceCreatable = true;
  int vertexBufferLimit = 1 << 20;  // buffers that may exist at once
};

// Transformed vertices in memory the device draws from; locked to be written.
class VertexBuffer {
 public:
  VertexBuffer(int count, std::shared_ptr<int> alive);
  ~VertexBuffer();
  VertexBuffer(const VertexBuffer&) = delete;
  VertexBuffer& operator=(const VertexBuffer&) = delete;

  int count() const { return static_cast<int>(vertices_.size()); }
  SurfaceResult lock(TlVertex** out);
  SurfaceResult unlock();
  bool locked() const { return locked_; }
  const TlVertex* data() const { return vertices_.data(); }

 private:
  std::vector<TlVertex> vertices_;
  std::shared_ptr<int> alive_;
  bool locked_ = false;
};

enum class TransformKind : uint8_t { World, View, Projection };
using Matrix = float[4][4];

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 1;
};

class Device3D;

// The 3-D interface of a display.
class Direct3D {
 public:
  Direct3D(Display& display, const Driver3D& driver);

  const std::vector<DeviceDescription>& devices() const { return driver_.devices; }
  const std::vector<DepthFormatDescription>& depthFormats(size_t device) const;
  // A depth buffer: a 16-bit surface of the display, so it is lost and restored with
  // the others. Null when the driver refuses it.
  std::unique_ptr<Surface> createDepthBuffer(int width, int height,
                                             const DepthFormatDescription& format);
  bool attachDepthBuffer(Surface& target, Surface& depth);
  // A device drawing into the target with the depth buffer attached to it; null when
  // the driver refuses it or the target is not in a screen format.
  std::unique_ptr<Device3D> createDevice(size_t device, Surface& target);
  // Null past the driver's limit.
  std::unique_ptr<VertexBuffer> createVertexBuffer(int count);

 private:
  Display& display_;
  Driver3D driver_;
  Surface* attachedTarget_ = nullptr;
  Surface* attachedDepth_ = nullptr;
  std::shared_ptr<int> vertexBuffers_ = std::make_shared<int>(0);
};

class Device3D {
 public:
  Device3D(Surface& target, Surface* depth, std::vector<TextureFormatDescription> formats);

  const std::vector<TextureFormatDescription>& textureFormats() const { return formats_; }
  // The render and texture-stage states the next draws use.
  RenderState& state() { return state_; }
  const RenderState& state() const { return state_; }

  // False when a scene is already begun (or not, to end) or the target is lost.
  bool beginScene();
  bool endScene();
  bool inScene() const { return inScene_; }

  // Refused when the viewport is empty or reaches outside the target.
  SurfaceResult setViewport(const Viewport& v);
  const Viewport& viewport() const { return viewport_; }
  void setTransform(TransformKind kind, const Matrix& m);
  void transform(TransformKind kind, Matrix& out) const;
  void setTexture(const Surface* texture) { texture_ = texture; }
  const Surface* texture() const { return texture_; }

  // Fills the viewport, or the parts of the rectangles inside it, with the colour
  // 0xAARRGGBB and the depth buffer with the depth.
  SurfaceResult clear(const std::vector<Rect>& rects, bool target, bool depth, uint32_t argb,
                      float z);
  // A list of triangles: three indices each into the buffer. Refused outside a scene,
  // while the target or the buffer is locked, or when the target is lost.
  SurfaceResult drawIndexedTriangles(const VertexBuffer& buffer, const uint16_t* indices,
                                     int indexCount);
  // The depth buffer went away (it is released before the device).
  void detachDepth() { depth_ = nullptr; }

 private:
  Surface& target_;
  Surface* depth_;
  std::vector<TextureFormatDescription> formats_;
  RenderState state_;
  Viewport viewport_;
  float transforms_[3][4][4] = {};
  const Surface* texture_ = nullptr;
  bool inScene_ = false;
};

}  // namespace plat
