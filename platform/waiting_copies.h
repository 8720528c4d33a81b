// The copies between the surfaces of one display that wait to be made. A copy from one
// surface to another (bltFast) is checked when asked for and kept back; the copies
// waiting are made together, in the order they were asked for, before anything else
// reads or writes any surface of the display, and whenever kMost are waiting. Every
// pixel ends as it would have, while a frame's sprites are copied one after the other
// instead of between the scripts that place them, whose event records would push the
// screen's rows out of the cache between two copies. Where the process may use more
// than one processor, full batches are made by a worker thread (platform/copy_worker.h)
// while the scripts go on.
#pragma once
#include <cstddef>
#include <memory>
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

class CopyWorker;

struct WaitingCopies {
  static constexpr size_t kMost = 256;
  WaitingCopies();
  ~WaitingCopies();
  WaitingCopies(const WaitingCopies&) = delete;
  WaitingCopies& operator=(const WaitingCopies&) = delete;

  // Makes the copies waiting, in order; nothing while they are being made.
  void settle() {
    if (handedOver || !copies.empty()) settleNow();
  }
  void settleNow();
  // kMost copies wait: they go to the worker thread, while the next ones gather, or
  // without one are made at once.
  void handOver();
  // Makes the copies of a batch in order; each reads only its two surfaces, and none
  // adds a copy.
  static void Make(std::vector<WaitingCopy>& batch);

  std::vector<WaitingCopy> copies;  // gathering, in the order asked for
  bool making = false;              // the copies gathered are being made on this thread
  bool handedOver = false;          // a batch given to the worker may not be made yet
  bool workerTried = false;         // the worker was started, or could not be
  std::unique_ptr<CopyWorker> worker;
};

}  // namespace plat
