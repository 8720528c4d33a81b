/*
 * Converts an input recording to and from its file bytes, with the seed and the run count ahead of
 * the runs.
 */
#include "data/record_file.h"

#include <algorithm>

namespace orvel {

std::string RecordFileName(int32_t n) {
  return "record" + std::to_string(n) + ".dat";
}

plat::Bytes BuildRecordFile(uint32_t seed, std::span<const InputRecordEntry> runs) {
  // The buffer starts as zeros, so the unused bytes of each run are written as 0. Three runs take
  // 8 + 3 * 8 = 32 bytes.
  plat::Bytes b(kRecordHeaderSize + kRecordRunSize * runs.size(), 0);
  plat::StoreLe32(b.data(), seed);
  plat::StoreLe32(b.data() + 4, static_cast<uint32_t>(runs.size()));
  uint8_t* at = b.data() + kRecordHeaderSize;
  for (const InputRecordEntry& run : runs) {
    at[0] = run.bits;  // three unused bytes follow
    plat::StoreLe32(at + 4, run.frames);
    at += kRecordRunSize;
  }
  return b;
}

bool ReadRecordFile(const plat::Bytes& bytes, InputRecordState& record, uint32_t& seed) {
  if (!plat::HasBytes(bytes, 0, kRecordHeaderSize)) return false;
  // The count is capped before the length check, so an overlong file needs only the runs that fit.
  // Nothing in record changes until that check has passed.
  const size_t count =
      std::min<size_t>(plat::LoadLe32(bytes.data() + 4), record.inputRecord.size());
  if (!plat::HasBytes(bytes, kRecordHeaderSize, kRecordRunSize * count)) return false;
  std::fill(record.inputRecord.begin(), record.inputRecord.end(), InputRecordEntry{});
  for (size_t k = 0; k < count; ++k) {
    const uint8_t* run = bytes.data() + kRecordHeaderSize + kRecordRunSize * k;
    record.inputRecord[k] = {run[0], plat::LoadLe32(run + 4)};
  }
  record.inputRecordPos = 0;
  seed = plat::LoadLe32(bytes.data());
  return true;
}

}  // namespace orvel
