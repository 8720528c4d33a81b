// State of input recording and replay: the recording as runs of equal input words, the
// run that records or replays now, and the hold counters that replay keeps.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace orvel {

constexpr int32_t kRecordRuns = 65535;
// The position of a recording that is full or has ended.
constexpr int32_t kRecordEnded = kRecordRuns;
constexpr uint8_t kRecordEndMark = 255;

// One run: the input word and the number of frames it lasted.
struct InputRecordEntry {
  uint8_t bits = kRecordEndMark;
  uint32_t frames = 0;
  bool operator==(const InputRecordEntry&) const = default;
};

struct InputRecordState {
  // Fixed in size, made once with the engine: run 0 without bits, every other run the
  // end mark, as a cleared recording is.
  std::vector<InputRecordEntry> inputRecord;
  int32_t inputRecordPos = 0;
  std::array<int32_t, 8> replayHoldCounters{};

  InputRecordState() : inputRecord(kRecordRuns) { inputRecord[0].bits = 0; }
};

}  // namespace orvel
