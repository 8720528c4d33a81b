// Keyed copies: the kernels of every vector level the CPU offers, and the opaque runs a
// surface keeps, give the pixels of the plain rule (a source pixel equal to the key
// leaves the destination alone), also after every kind of write to the source.
#include "platform/keyed_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/crt.h"
#include "platform/surface.h"

namespace {

using plat::KeyedKernels;
using plat::KeyedRuns;
using plat::PixelFormat;
using plat::Surface;
using plat::VectorLevel;

// The shapes of pictures that matter to the runs: scattered key pixels (short runs),
// a disc (one run a row, empty rows), long stripes, rows with no key at all.
enum class Shape { Noise, Disc, Stripes, Solid };

uint32_t ShapePixel(Shape shape, int x, int y, int w, int h, uint32_t key, plat::CrtRandom& r) {
  const uint32_t other = key + 1 + static_cast<uint32_t>(r.next());
  switch (shape) {
    case Shape::Noise:
      return r.next() % 10 < 3 ? key : other;
    case Shape::Disc: {
      const int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
      return dx * dx + dy * dy < w * w ? other : key;
    }
    case Shape::Stripes:
      return (x / 19 + y) % 3 == 0 ? key : other;
    case Shape::Solid:
      return other;
  }
  return key;
}

// A picture of 2- or 4-byte pixels with a padded pitch.
struct Picture {
  int width, height, bytes;
  size_t pitch;
  std::vector<uint8_t> data;
  Picture(int w, int h, int b) : width(w), height(h), bytes(b), pitch(w * b + 12) {
    data.assign(pitch * h, 0);
  }
  uint32_t at(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, &data[y * pitch + x * bytes], bytes);
    return v;
  }
  void put(int x, int y, uint32_t v) { std::memcpy(&data[y * pitch + x * bytes], &v, bytes); }
};

uint32_t Mask(int bytes) {
  return bytes == 2 ? 0xFFFF : 0xFFFFFFFF;
}

std::vector<VectorLevel> Levels() {
  std::vector<VectorLevel> levels;
  for (VectorLevel l : {VectorLevel::Sse2, VectorLevel::Avx2, VectorLevel::Avx512})
    if (plat::CpuHas(l)) levels.push_back(l);
  return levels;
}

TEST(KeyedKernels, EveryLevelAndRoadGivesThePlainRule) {
  plat::CrtRandom r;
  for (int bytes : {2, 4})
    for (Shape shape : {Shape::Noise, Shape::Disc, Shape::Stripes, Shape::Solid})
      for (int w : {1, 3, 7, 16, 33, 70, 129})
        for (int h : {1, 5, 32}) {
          const uint32_t key = static_cast<uint32_t>(r.next() * 7919) & Mask(bytes);
          Picture src(w, h, bytes), background(w + 9, h + 3, bytes);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              src.put(x, y, ShapePixel(shape, x, y, w, h, key, r) & Mask(bytes));
          for (int y = 0; y < background.height; ++y)
            for (int x = 0; x < background.width; ++x)
              background.put(x, y, static_cast<uint32_t>(r.next() * 31) & Mask(bytes));
          KeyedRuns runs;
          runs.cover({src.data.data(), src.pitch, w, h, bytes}, key, 0, h);
          // A sub-rectangle of the source, drawn at (3, 2).
          const int left = w > 2 ? r.next() % (w / 2) : 0, top = h > 2 ? r.next() % (h / 2) : 0;
          const int cw = w - left - (w > 4 ? r.next() % 3 : 0), ch = h - top;
          for (VectorLevel level : Levels())
            for (bool byRuns : {false, true}) {
              SCOPED_TRACE(testing::Message()
                           << bytes * 8 << "-bit shape " << int(shape) << " " << w << "x" << h
                           << " level " << int(level) << (byRuns ? " runs" : " compare"));
              Picture dst = background;
              const plat::PixelBlock block{&dst.data[2 * dst.pitch + 3 * bytes],
                                           dst.pitch,
                                           &src.data[top * src.pitch + left * bytes],
                                           src.pitch,
                                           cw,
                                           ch};
              const KeyedKernels& k = plat::KeyedKernelsOf(level);
              if (byRuns)
                (bytes == 2 ? k.runs16 : k.runs32)(block, runs, left, top, key);
              else
                (bytes == 2 ? k.compare16 : k.compare32)(block, key);
              int wrong = 0;
              for (int y = 0; y < dst.height && wrong < 3; ++y)
                for (int x = 0; x < dst.width && wrong < 3; ++x) {
                  const int sx = x - 3 + left, sy = y - 2 + top;
                  const bool inside = x >= 3 && x < 3 + cw && y >= 2 && y < 2 + ch;
                  const uint32_t s = inside ? src.at(sx, sy) : key;
                  const uint32_t expected = s == key ? background.at(x, y) : s;
                  if (dst.at(x, y) != expected) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                    ++wrong;
                  }
                }
            }
        }
}

TEST(KeyedRuns, TheTableStaysASmallPartOfThePicture) {
  // Every other pixel the key (rows compared, the most runs a row can have), and stripes
  // of 16 pixels (the most runs a row keeps).
  for (int stripe : {1, 16}) {
    Picture p(640, 480, 4);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) p.put(x, y, (x / stripe + y) % 2 ? 5 : 0);
    KeyedRuns runs;
    runs.cover({p.data.data(), p.pitch, 640, 480, 4}, 0, 0, 480);
    EXPECT_GT(runs.bytes(), 0u);
    EXPECT_LE(runs.bytes(), p.data.size() / 8) << stripe;
    EXPECT_EQ(runs.row(0).count, stripe == 1 ? KeyedRuns::kCompared : 20u);
  }
}

// A surface source drawn keyed onto a target again and again, with writes to the source
// in between: every copy must show the source's pixels of the moment.
class KeyedSurface : public ::testing::TestWithParam<PixelFormat> {
 protected:
  KeyedSurface()
      : epoch(std::make_shared<uint64_t>(0)),
        source(kWidth, 40, GetParam(), 24, epoch, nullptr),
        target(kWidth + 20, 60, GetParam(), 24, epoch, nullptr) {
    plat::CrtRandom r;
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x)
        source.setPixelAt(
            x, y,
            ShapePixel(y < 20 ? Shape::Disc : Shape::Stripes, x, y, kWidth, 40, kKey, r) &
                Mask(plat::BytesPerPixel(GetParam())));
    source.setColorKey(kKey);
  }

  // Draws the source keyed at (5, 7) (rectangle from) over a known background, three
  // times (the later copies go by the runs when the copy is wide), and checks the pixels
  // each time.
  void ExpectCopies(const plat::Rect& from = {0, 0, kWidth, 40}) {
    for (int copy = 0; copy < 3; ++copy) {
      SCOPED_TRACE(copy);
      target.fill(nullptr, kBackground);
      ASSERT_EQ(target.bltFast(5, 7, source, from, true), plat::SurfaceResult::Ok);
      const uint32_t key = *source.colorKey();
      int wrong = 0;
      for (int y = 0; y < target.height() && wrong < 3; ++y)
        for (int x = 0; x < target.width() && wrong < 3; ++x) {
          const int sx = x - 5 + from.left, sy = y - 7 + from.top;
          const bool inside =
              sx >= from.left && sx < from.right && sy >= from.top && sy < from.bottom;
          const uint32_t s = inside ? source.pixelAt(sx, sy) : key;
          const uint32_t expected = s == key ? kBackground : s;
          if (target.pixelAt(x, y) != expected) {
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << target.pixelAt(x, y);
            ++wrong;
          }
        }
    }
  }

  // Wider than any level compares.
  static constexpr int kWidth = 300;
  static constexpr uint32_t kKey = 0x1234, kBackground = 0x0A0B;
  std::shared_ptr<uint64_t> epoch;
  Surface source, target;
};

TEST_P(KeyedSurface, RunsFollowEveryWriteToTheSource) {
  ExpectCopies();
  EXPECT_GT(source.keyedRuns().bytes(), 0u);
  ExpectCopies({7, 3, 290, 38});  // parts of it
  ExpectCopies({7, 3, 30, 38});

  // Each write turns key pixels opaque and opaque pixels into the key.
  const std::function<void()> writes[] = {
      [&] {
        uint8_t* bits;
        int pitch;
        ASSERT_EQ(source.lock(&bits, &pitch), plat::SurfaceResult::Ok);
        const int bpp = plat::BytesPerPixel(GetParam());
        for (int x = 0; x < kWidth; ++x)
          std::memset(bits + 2 * pitch + x * bpp, x % 5 ? 0x77 : 0, bpp);
        std::memcpy(bits + 20 * pitch, &kKey, bpp);
        source.unlock();
      },
      [&] {
        ASSERT_EQ(source.getDC(), plat::SurfaceResult::Ok);
        for (int x = 0; x < kWidth; ++x) source.setPixelColor(x, 1, 0x3040F0);
        source.releaseDC();
      },
      [&] {
        const plat::Rect r{10, 0, 20, 40};
        source.fill(&r, kKey);
      },
      [&] {
        const plat::Rect r{0, 0, 30, 20};
        source.fill(&r, 0x5555);
      },
      [&] {
        ASSERT_EQ(source.bltFast(0, 0, target, {0, 0, 16, 16}, false), plat::SurfaceResult::Ok);
      },
      [&] {
        target.fill(nullptr, kKey);
        ASSERT_EQ(source.bltFast(0, 0, target, {0, 0, 8, 8}, false), plat::SurfaceResult::Ok);
      },
      [&] {
        ASSERT_EQ(source.blt({0, 0, kWidth, 13}, target, {0, 0, 8, 8}), plat::SurfaceResult::Ok);
      },
      // Within the source itself, overlapping, keyed.
      [&] {
        ASSERT_EQ(source.bltFast(4, 3, source, {0, 0, 290, 30}, true), plat::SurfaceResult::Ok);
      },
      [&] { source.setPixelAt(20, 30, kKey ^ 1); },
      [&] { source.setColorKey(source.pixelAt(0, 0)); },
      [&] { source.setColorKey(source.pixelAt(24, 10)); },
      [&] {
        ++*epoch;  // the memory is lost: restored blank
        ASSERT_EQ(source.restore(), plat::SurfaceResult::Ok);
        ASSERT_EQ(target.restore(), plat::SurfaceResult::Ok);
        source.setPixelAt(3, 3, 9);
      },
  };
  for (size_t i = 0; i < std::size(writes); ++i) {
    SCOPED_TRACE(testing::Message() << "write " << i);
    writes[i]();
    ExpectCopies();
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, KeyedSurface,
                         ::testing::Values(PixelFormat::Rgb565, PixelFormat::Xrgb8888));

}  // namespace
