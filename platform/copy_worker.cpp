/*
 * Hands batches of copies to one worker thread through two counters: given_ rises when a batch is
 * swapped in, and made_ takes the same value once the worker has run and cleared it. While they
 * are equal, batch_ and failure_ belong to the caller; while they differ, to the worker. give,
 * finish and the destructor therefore wait for equality before they touch the shared members.
 */
#include "platform/copy_worker.h"

#include <immintrin.h>
#include <sched.h>

#include <memory>
#include <system_error>
#include <utility>

namespace plat {
namespace {

// Waits while the count still reads `old`: spinning first, as the next batch of a frame
// comes within microseconds, then asleep (between frames).
void AwaitChange(const std::atomic<uint32_t>& count, uint32_t old) {
  constexpr int kSpins = 4096;
  for (int i = 0; i < kSpins; ++i) {
    if (count.load(std::memory_order_acquire) != old) return;
    _mm_pause();
  }
  while (count.load(std::memory_order_acquire) == old) count.wait(old, std::memory_order_acquire);
}

bool MoreThanOneProcessor() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return false;
  return CPU_COUNT(&set) > 1;
}

}  // namespace

std::unique_ptr<CopyWorker> CopyWorker::Start(Make make) {
  if (!MoreThanOneProcessor()) return nullptr;
  try {
    return std::make_unique<CopyWorker>(make);
  } catch (const std::system_error&) {
    return nullptr;
  }
}

// thread_ is the last member, so run starts with the counters and batch_ already built.
CopyWorker::CopyWorker(Make make) : make_(make), thread_([this] { run(); }) {}

CopyWorker::~CopyWorker() {
  try {
    finish();
  } catch (...) {
    // Nobody is left to tell: the surfaces are going.
  }
  stopping_ = true;
  given_.fetch_add(1, std::memory_order_release);
  given_.notify_one();
  thread_.join();
}

void CopyWorker::give(std::vector<WaitingCopy>& batch) {
  // If this throws an earlier batch's failure, the new batch stays with the caller, not taken.
  finish();
  batch_.swap(batch);
  given_.fetch_add(1, std::memory_order_release);
  given_.notify_one();
}

void CopyWorker::finish() {
  const uint32_t given = given_.load(std::memory_order_relaxed);
  for (uint32_t made = made_.load(std::memory_order_acquire); made != given;
       made = made_.load(std::memory_order_acquire))
    AwaitChange(made_, made);
  // The exchange empties failure_, so a failure is thrown once and the worker goes on with later
  // batches.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void CopyWorker::run() {
  for (uint32_t seen = 0;;) {
    AwaitChange(given_, seen);
    seen = given_.load(std::memory_order_acquire);
    if (stopping_) return;
    try {
      make_(batch_);
    } catch (...) {
      failure_ = std::current_exception();
    }
    batch_.clear();
    made_.store(seen, std::memory_order_release);
    made_.notify_one();
  }
}

}  // namespace plat
