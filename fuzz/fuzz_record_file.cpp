// Input-replay files: read into a recording, which must hold the file's runs as they are;
// then loaded by the replay commands from the folder, replayed for a while, recorded on
// and saved again.
#include <algorithm>

#include "data/record_file.h"
#include "data/save_cache.h"
#include "events/event_table.h"
#include "functions/record_commands.h"
#include "fuzz/support.h"

namespace {

// Rebuilds a file from the runs just read and compares the two; input the reader refuses is no
// failure.
void CheckRead(const plat::Bytes& bytes) {
  orvel::InputRecordState record;
  uint32_t seed = 0;
  if (!orvel::ReadRecordFile(bytes, record, seed)) return;
  // The file's count may exceed what a recording holds, so it is capped before it sizes the span.
  const size_t count =
      std::min<size_t>(plat::LoadLe32(bytes.data() + 4), static_cast<size_t>(orvel::kRecordRuns));
  const plat::Bytes again = orvel::BuildRecordFile(
      seed, std::span<const orvel::InputRecordEntry>(record.inputRecord).first(count));
  // Compares byte 0 and the four bytes at 4 of each run; a difference in bytes 1 to 3 does not
  // trap.
  for (size_t k = 0; k < count; ++k) {
    const size_t at = orvel::kRecordHeaderSize + orvel::kRecordRunSize * k;
    if (again[at] != bytes[at] ||
        plat::LoadLe32(again.data() + at + 4) != plat::LoadLe32(bytes.data() + at + 4))
      __builtin_trap();
  }
  if (record.inputRecordPos != 0 || seed != plat::LoadLe32(bytes.data()) ||
      record.inputRecord.size() != static_cast<size_t>(orvel::kRecordRuns))
    __builtin_trap();
  // Entries past the count must still be default ones.
  for (size_t k = count; k < record.inputRecord.size(); ++k)
    if (record.inputRecord[k] != orvel::InputRecordEntry{}) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const plat::Bytes bytes = fuzz::BytesOf(data, size);
  CheckRead(bytes);

  // Declared before the engine, so the engine is destroyed while the scratch folder is still
  // current.
  fuzz::InScratchFolder here;
  fuzz::FuzzEngine f;
  orvel::Engine& e = f.engine;
  orvel::AllocateEventTable(e.events, 1);
  fuzz::WriteFile("record1.dat", bytes);
  orvel::RecordLoad(e, 0, 1, 0, 0, 0);
  for (int frame = 0; frame < 30; ++frame) {
    orvel::RecordReplay(e, 0, 0, 0, 0, 0);
    // Cleared so that one frame's replayed inputs do not carry into the next.
    e.input.virtualInputs.fill(0);
  }
  orvel::RecordInput(e, 0, 0, 0, 0, 0);
  orvel::RecordSave(e, 0, 2, 0, 0, 0);
  orvel::FlushSaveFiles(e);
  return 0;
}
