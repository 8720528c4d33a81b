// Keyed copies of pixel blocks: source pixels equal to the colour key leave the
// destination alone. Two roads give the same pixels: comparing every source pixel with
// the key, or copying the opaque runs of the source rows, found once for a key, without
// reading the destination or comparing anything. Both run on kernels of the CPU's widest
// vector instruction set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/cpu_features.h"

namespace plat {

// width x height pixels of 2 or 4 bytes, each row pitch bytes after the one before.
struct PixelBlock {
  uint8_t* dst;
  size_t dstPitch;
  const uint8_t* src;
  size_t srcPitch;
  int width, height;
};

// The rows of a whole picture, read to find its runs.
struct PictureRows {
  const uint8_t* pixels;
  size_t pitch;
  int width, height, bytesPerPixel;
};

// The opaque runs of a picture's rows for one colour key: per row, the column spans
// whose pixels differ from the key, left to right. A row is found when a copy first
// needs it. A row broken into many short runs is marked to be compared instead: there
// comparing costs less, and the table stays a small part of the picture's size.
class KeyedRuns {
 public:
  struct Run {
    uint16_t begin, end;  // columns [begin, end)
  };
  struct Row {
    uint32_t first;  // index of the row's first run
    uint32_t count;  // its number of runs, or kCompared, or kNotFound
  };
  static constexpr uint32_t kCompared = UINT32_MAX;
  static constexpr uint32_t kNotFound = UINT32_MAX - 1;

  // Finds rows top .. bottom - 1 for the key, keeping the rows already found for it.
  void cover(const PictureRows& picture, uint32_t key, int top, int bottom) {
    if (covered_ && key_ == key && notFound_ == 0 &&
        rows_.size() == static_cast<size_t>(picture.height))
      return;
    findRows(picture, key, top, bottom);
  }
  // Forgets every row: the picture's pixels or its size changed.
  void clear() { covered_ = false; }

  const Row& row(int y) const { return rows_[static_cast<size_t>(y)]; }
  const Run* runs() const { return runs_.data(); }
  // The memory the table holds.
  size_t bytes() const { return rows_.capacity() * sizeof(Row) + runs_.capacity() * sizeof(Run); }

 private:
  void findRows(const PictureRows& picture, uint32_t key, int top, int bottom);
  template <class P>
  void find(const PictureRows& picture, int y);

  std::vector<Row> rows_;
  std::vector<Run> runs_;
  uint32_t key_ = 0;
  size_t notFound_ = 0;  // rows still to find
  bool covered_ = false;
};

// The kernels of one vector level, each over a whole block.
struct KeyedKernels {
  // Every source pixel compared with the key.
  void (*compare16)(const PixelBlock& block, uint32_t key);
  void (*compare32)(const PixelBlock& block, uint32_t key);
  // The runs of source rows top .. top + height - 1 within columns left .. left + width
  // - 1 (src is the pixel at left, top), which the table covers; rows marked to be
  // compared are compared.
  void (*runs16)(const PixelBlock& block, const KeyedRuns& runs, int left, int top, uint32_t key);
  void (*runs32)(const PixelBlock& block, const KeyedRuns& runs, int left, int top, uint32_t key);
  // Blocks at most this many pixels wide are better compared: copying their runs costs
  // more (four to eight vectors of the level, as measured on each).
  int comparedWidth16, comparedWidth32;
};

// The kernels of a level the CPU offers (see CpuHas).
const KeyedKernels& KeyedKernelsOf(VectorLevel level);
// Those of the CPU's widest level, chosen once.
const KeyedKernels& CpuKeyedKernels();

}  // namespace plat
