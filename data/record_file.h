// Input-replay files, "record" + N + ".dat": the random seed, the number of runs and the
// runs of a recording, 8 bytes each (the input word, 3 unused bytes, the frame count),
// little-endian.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/input_record_state.h"
#include "platform/bytes.h"

namespace orvel {

constexpr size_t kRecordHeaderSize = 8;
constexpr size_t kRecordRunSize = 8;

// The file name of recording n.
std::string RecordFileName(int32_t n);

// The file of a recording: the seed and the runs given.
plat::Bytes BuildRecordFile(uint32_t seed, std::span<const InputRecordEntry> runs);

// Reads a file into the recording: every run the end mark, then the file's runs (the first
// 65535 of a file that names more), the position 0, and the seed. False, with the
// recording and the seed as they were, for a file too short for the runs it names.
bool ReadRecordFile(const plat::Bytes& bytes, InputRecordState& record, uint32_t& seed);

}  // namespace orvel
