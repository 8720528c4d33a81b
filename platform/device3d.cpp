/*
 * Offers a 3-D interface whose limits come from its own copy of the driver's data, and draws
 * triangles into a surface it does not own. Direct3D hands out depth buffers, devices and vertex
 * buffers, or null where that data refuses them. A depth buffer must be attached to the target
 * before createDevice, which passes it to the device. Drawing then needs a begun scene and an
 * unlocked vertex buffer, while clear works outside a scene too.
 */
#include "platform/device3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

TextureFormatDescription DescribeFormat(PixelFormat f) {
  const FormatMasks m = MasksOf(f);
  TextureFormatDescription d;
  d.bits = m.bits;
  d.redMask = m.red;
  d.greenMask = m.green;
  d.blueMask = m.blue;
  d.alphaMask = m.alpha;
  d.alphaPixels = m.alpha != 0;
  d.format = f;
  return d;
}

// The count of living buffers is shared, so it stays valid for the destructor even when the
// Direct3D that made the buffer is gone.
VertexBuffer::VertexBuffer(int count, std::shared_ptr<int> alive)
    : vertices_(static_cast<size_t>(count)), alive_(std::move(alive)) {
  ++*alive_;
}

VertexBuffer::~VertexBuffer() {
  --*alive_;
}

SurfaceResult VertexBuffer::lock(TlVertex** out) {
  if (locked_) return SurfaceResult::Busy;
  locked_ = true;
  *out = vertices_.data();
  return SurfaceResult::Ok;
}

SurfaceResult VertexBuffer::unlock() {
  if (!locked_) return SurfaceResult::Refused;
  locked_ = false;
  return SurfaceResult::Ok;
}

Direct3D::Direct3D(Display& display, const Driver3D& driver) : display_(display), driver_(driver) {}

const std::vector<DepthFormatDescription>& Direct3D::depthFormats(size_t) const {
  return driver_.depthFormats;
}

std::unique_ptr<Surface> Direct3D::createDepthBuffer(int width, int height,
                                                     const DepthFormatDescription& format) {
  if (!driver_.depthBufferCreatable || format.bits != 16) return nullptr;
  // The 565 format serves only as 16-bit storage; the pixels hold depth values from 0 to 65535, as
  // clear writes them.
  return display_.createSurface(width, height, PixelFormat::Rgb565);
}

bool Direct3D::attachDepthBuffer(Surface& target, Surface& depth) {
  if (!driver_.depthBufferAttachable || depth.width() != target.width() ||
      depth.height() != target.height())
    return false;
  // Only the latest pair is remembered: attaching to a second target makes createDevice find no
  // depth buffer for the first.
  attachedTarget_ = &target;
  attachedDepth_ = &depth;
  return true;
}

std::unique_ptr<Device3D> Direct3D::createDevice(size_t device, Surface& target) {
  if (!driver_.deviceCreatable || device >= driver_.devices.size()) return nullptr;
  if (target.format() != PixelFormat::Rgb565 && target.format() != PixelFormat::Xrgb8888)
    return nullptr;
  Surface* depth = attachedTarget_ == &target ? attachedDepth_ : nullptr;
  return std::make_unique<Device3D>(target, depth, driver_.textureFormats);
}

std::unique_ptr<VertexBuffer> Direct3D::createVertexBuffer(int count) {
  if (count <= 0 || *vertexBuffers_ >= driver_.vertexBufferLimit) return nullptr;
  return std::make_unique<VertexBuffer>(count, vertexBuffers_);
}

Device3D::Device3D(Surface& target, Surface* depth, std::vector<TextureFormatDescription> formats)
    : target_(target), depth_(depth), formats_(std::move(formats)) {
  // The depth range starts as 0 to 1. The matrices are zero from their initialiser, so setting the
  // diagonal makes them identities.
  viewport_ = {0, 0, target.width(), target.height(), 0, 1};
  for (auto& m : transforms_)
    for (int i = 0; i < 4; ++i) m[i][i] = 1;
}

bool Device3D::beginScene() {
  if (inScene_ || target_.lost()) return false;
  inScene_ = true;
  return true;
}

bool Device3D::endScene() {
  if (!inScene_) return false;
  inScene_ = false;
  return true;
}

SurfaceResult Device3D::setViewport(const Viewport& v) {
  // The sums are taken in 64 bits, as a large x plus width could overflow an int and slip past the
  // limit.
  if (v.width <= 0 || v.height <= 0 || v.x < 0 || v.y < 0 ||
      int64_t{v.x} + v.width > target_.width() || int64_t{v.y} + v.height > target_.height())
    return SurfaceResult::Refused;
  viewport_ = v;
  return SurfaceResult::Ok;
}

void Device3D::setTransform(TransformKind kind, const Matrix& m) {
  std::memcpy(transforms_[static_cast<int>(kind)], m, sizeof(Matrix));
}

void Device3D::transform(TransformKind kind, Matrix& out) const {
  std::memcpy(out, transforms_[static_cast<int>(kind)], sizeof(Matrix));
}

SurfaceResult Device3D::clear(const std::vector<Rect>& rects, bool target, bool depth,
                              uint32_t argb, float z) {
  if (target_.lost()) return SurfaceResult::Lost;
  if (target_.locked() || target_.dcOut()) return SurfaceResult::Busy;
  const Rect view{viewport_.x, viewport_.y, viewport_.x + viewport_.width,
                  viewport_.y + viewport_.height};
  std::vector<Rect> areas;
  // No rectangles means the whole viewport, but rectangles that all lie outside it leave areas
  // empty: nothing is filled and the result is still Ok.
  if (rects.empty()) areas.push_back(view);
  for (const Rect& r : rects) {
    const Rect a{std::max(r.left, view.left), std::max(r.top, view.top),
                 std::min(r.right, view.right), std::min(r.bottom, view.bottom)};
    if (!a.empty()) areas.push_back(a);
  }
  // 0xAARRGGBB as the target's pixel (colours here are 0x00BBGGRR).
  const uint32_t bgr = (argb >> 16 & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16;
  // The alpha byte is dropped on the way: argb 0x80FF8040 arrives here as 0x004080FF.
  const uint32_t pixel = PixelFromColor(target_.format(), bgr);
  // NaN is caught first because clamp would let it through, and converting it to an integer is
  // undefined. The product is truncated, so 0.5 gives 32767.
  const float clamped = std::isnan(z) ? 1.f : std::clamp(z, 0.f, 1.f);
  const uint32_t depthValue = static_cast<uint32_t>(clamped * 65535);
  for (const Rect& a : areas) {
    if (target) target_.fill(&a, pixel);
    if (depth && depth_ && !depth_->lost() && !depth_->locked()) depth_->fill(&a, depthValue);
  }
  return SurfaceResult::Ok;
}

SurfaceResult Device3D::drawIndexedTriangles(const VertexBuffer& buffer, const uint16_t* indices,
                                             int indexCount) {
  if (!inScene_ || buffer.locked()) return SurfaceResult::Refused;
  if (target_.lost()) return SurfaceResult::Lost;
  if (target_.locked() || target_.dcOut()) return SurfaceResult::Busy;
  RasterTarget rt;
  rt.colour = &target_;
  // A lost or locked depth buffer does not stop the draw; the triangles are handed on without one.
  rt.depth = depth_ && !depth_->lost() && !depth_->locked() ? depth_ : nullptr;
  rt.scissor = {viewport_.x, viewport_.y, viewport_.x + viewport_.width,
                viewport_.y + viewport_.height};
  const TlVertex* v = buffer.data();
  const int count = buffer.count();
  // Every index is checked before the first triangle, so a refused list leaves the target
  // untouched.
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] >= count) return SurfaceResult::Refused;
  // One or two indices left over at the end are ignored: a count of 8 draws two triangles.
  for (int i = 0; i + 2 < indexCount; i += 3)
    DrawTriangle(rt, state_, texture_, v[indices[i]], v[indices[i + 1]], v[indices[i + 2]]);
  return SurfaceResult::Ok;
}

}  // namespace plat
