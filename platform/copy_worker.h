// A thread that makes batches of waiting copies while the thread that asked for them
// goes on, as a display card's blitter works beside the CPU. One batch is being made at
// a time, in the order the batches were given; whoever gives them waits for the one
// before, and for the last before it reads or writes anything the copies touch.
#pragma once
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "platform/waiting_copies.h"

namespace plat {

class CopyWorker {
 public:
  using Make = void (*)(std::vector<WaitingCopy>& batch);

  // Null when this process may run on one processor only (a second thread would only
  // take turns with the first) or the thread cannot be started.
  static std::unique_ptr<CopyWorker> Start(Make make);
  explicit CopyWorker(Make make);
  ~CopyWorker();
  CopyWorker(const CopyWorker&) = delete;
  CopyWorker& operator=(const CopyWorker&) = delete;

  // Waits until the batch given before is made, then takes this one (leaving an empty
  // vector in its place).
  void give(std::vector<WaitingCopy>& batch);
  // Waits until every batch given is made; what a batch threw is thrown here.
  void finish();

 private:
  void run();

  Make make_;
  std::vector<WaitingCopy> batch_;  // the batch being made; the worker's alone meanwhile
  std::atomic<uint32_t> given_{0};  // batches given, and once more to stop
  std::atomic<uint32_t> made_{0};   // batches made
  bool stopping_ = false;           // set before the last count of given_
  std::exception_ptr failure_;      // thrown while making, set before made_ counts
  std::thread thread_;
};

}  // namespace plat
