// Include events: the input is an event data file whose include events all name the
// include file that follows it (the first four bytes give the first file's length).
#include <cstring>

#include "data/event_data_file.h"
#include "events/event_table.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t first = std::min<size_t>(plat::LoadLe32(data), size - 4);
  auto parsed = orvel::ParseEventData(fuzz::BytesOf(data + 4, first));
  if (!parsed) return 0;
  fuzz::InScratchFolder here;
  fuzz::WriteFile("inc.evt", fuzz::BytesOf(data + 4 + first, size - 4 - first));
  fuzz::FuzzEngine f;
  orvel::EventTableState& t = f.engine.events;
  orvel::AllocateEventTable(t, parsed->header.eventCount);
  for (size_t i = 0; i < parsed->records.size(); ++i) {
    orvel::Event& e = t.eventTable[i];
    e = parsed->records[i];
    if (e.get(orvel::fld::kind) == orvel::IncludeEvent)
      std::memcpy(e.bytes.data() + orvel::fld::includeFileName, "inc.evt", 8);
  }
  orvel::LoadIncludeEvents(f.engine);
  return 0;
}
