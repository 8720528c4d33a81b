// The copies between the surfaces of one display that wait to be made. A copy from one
// surface to another (bltFast) is checked when asked for and kept back; the copies
// waiting are made together, in the order they were asked for, before anything else
// reads or writes any surface of the display, and whenever kMost are waiting. Every
// pixel ends as it would have, while a frame's sprites are copied one after the other
// instead of between the scripts that place them, whose event records would push the
// screen's rows out of the cache between two copies.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/geometry.h"

namespace plat {

class Surface;

struct WaitingCopy {
  Surface* dest;
  Surface* source;
  Rect sourceRect;
  int x, y;
  bool keyed;
};

struct WaitingCopies {
  static constexpr size_t kMost = 256;
  WaitingCopies() { copies.reserve(kMost); }
  // Makes the copies waiting, in order; nothing while they are being made.
  void settle() {
    if (!copies.empty()) make();
  }
  void make();

  std::vector<WaitingCopy> copies;
  bool making = false;  // the copies waiting are being made
};

}  // namespace plat
