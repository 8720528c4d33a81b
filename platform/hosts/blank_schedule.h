// The vertical blanks of a host without a display to follow: a 60 Hz schedule of its
// own, blank n at origin + n / 60 s exactly, the origin at the first wait.
#pragma once
#include <chrono>
#include <cstdint>

namespace plat {

class BlankSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  // The blank a wait at `now` ends at. Each blank is served once: a blank that has begun
  // since the one last served is served at once, late, so that a frame which overran its
  // blank by less than a frame keeps its place in the schedule instead of losing it;
  // otherwise the wait lasts until the next blank.
  Clock::time_point serve(Clock::time_point now) {
    if (!started_) {
      origin_ = now;
      started_ = true;
    }
    const int64_t begun = (now - origin_).count() * 60 / kPerSecond;
    if (begun > served_) {
      served_ = begun;
      return now;
    }
    served_ = begun + 1;
    return blank(served_);
  }

 private:
  static constexpr int64_t kPerSecond = Clock::period::den / Clock::period::num;
  // The start of blank n: the first tick at or after n / 60 s.
  Clock::time_point blank(int64_t n) const {
    return origin_ +
           Clock::duration(static_cast<int64_t>((static_cast<__int128>(n) * kPerSecond + 59) / 60));
  }

  Clock::time_point origin_{};
  bool started_ = false;
  int64_t served_ = -1;
};

}  // namespace plat
