// Save files: read over a small scene with particle events and a map, and used as the
// store of the file commands (load request, peek, single globals and records), whose
// changes are then written out.
#include "data/save_cache.h"
#include "data/save_file.h"
#include "events/event_table.h"
#include "functions/save_commands.h"
#include "fuzz/support.h"
#include "particles/particle_arrays.h"
#include "vars/variables.h"

namespace {

void MakeScene(orvel::Engine& engine) {
  orvel::InstallVariables(engine.vars);
  orvel::EventTableState& t = engine.events;
  orvel::AllocateEventTable(t, 3);
  t.mainEventCount = 3;
  t.eventTable[0].set(orvel::fld::kind, orvel::SpriteEvent);
  t.eventTable[1].set(orvel::fld::kind, orvel::ParticleEmitterEvent);
  t.eventTable[1].set(orvel::fld::particleCount, 3);
  t.eventTable[1].set(orvel::fld::trailLength, 2);
  t.eventTable[2].set(orvel::fld::kind, orvel::ParticleDisplayEvent);
  t.eventTable[2].set(orvel::fld::particleCount, 2);
  orvel::MapRecord map;
  map.width = 3;
  map.height = 2;
  map.cells.assign(6, 1);
  engine.scene.maps = {map};
  engine.scene.loadedScene = 1;
  orvel::AllocateParticleArrays(engine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const plat::Bytes bytes = fuzz::BytesOf(data, size);
  fuzz::InScratchFolder here;
  fuzz::FuzzEngine f;
  orvel::Engine& e = f.engine;
  MakeScene(e);
  orvel::ReadSaveBytes(e, bytes);

  fuzz::WriteFile("save1.dat", bytes);
  constexpr int32_t kB0 = 100;
  orvel::SaveLoadRequest(e, 0, 1, 0, 0, 0);
  orvel::SavePeek(e, 0, 1, 0, kB0, 503);
  for (int32_t record : {0, 1, 2, 7}) {
    orvel::SaveLoadEvent(e, 0, 1, 0, 1, record);
    orvel::SaveStoreEvent(e, 0, 1, 0, record, 2);
  }
  orvel::SaveWriteGlobal(e, 0, 1, 0, 599, kB0);
  orvel::FlushSaveFiles(e);
  return 0;
}
