// Event data files: unpacked and parsed, their header and trailer applied to a table of
// their records, and the particle arrays their emitters ask for made.
#include "data/event_data_file.h"
#include "events/event_table.h"
#include "fuzz/support.h"
#include "particles/particle_arrays.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parsed = orvel::ParseEventData(fuzz::BytesOf(data, size));
  if (!parsed) return 0;
  fuzz::FuzzEngine f;
  orvel::EventTableState& t = f.engine.events;
  orvel::AllocateEventTable(t, parsed->header.eventCount);
  std::copy(parsed->records.begin(), parsed->records.end(), t.eventTable.begin());
  orvel::ApplyHeader(f.engine, parsed->header);
  orvel::ResetSpareEvent(t);
  orvel::ApplyTrailer(f.engine, parsed->trailer);
  orvel::AllocateParticleArrays(f.engine);
  return 0;
}
