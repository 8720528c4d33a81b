// The temporary state of a relaunch: the scene number read at boot, then the whole file
// restored over a scene whose table has the file's own count of its own records, so the
// particle arrays of the restore follow what the file holds.
#include <cstring>

#include "data/save_file.h"
#include "events/event_table.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const plat::Bytes bytes = fuzz::BytesOf(data, size);
  if (!plat::HasBytes(bytes, 0, orvel::kSaveRecordsOffset)) return 0;
  if (plat::LoadLeI32(bytes.data()) <= 0) return 0;  // the boot refuses such a file
  const int32_t count = plat::LoadLeI32(bytes.data() + orvel::kSaveHeaderOffset);
  if (count < 0 || count > 256) return 0;
  fuzz::FuzzEngine f;
  orvel::EventTableState& t = f.engine.events;
  orvel::AllocateEventTable(t, count);
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = orvel::kSaveRecordsOffset + static_cast<size_t>(i) * orvel::kEventSize;
    if (!plat::HasBytes(bytes, at, orvel::kEventSize)) break;
    std::memcpy(t.eventTable[static_cast<size_t>(i)].bytes.data(), bytes.data() + at,
                orvel::kEventSize);
  }
  orvel::ReadSaveBytes(f.engine, bytes);
  return 0;
}
