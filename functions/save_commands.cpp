#include "functions/save_commands.h"

#include "data/save_file.h"
#include "engine/engine.h"
#include "functions/arguments.h"
#include "particles/particle_arrays.h"
#include "platform/file_names.h"

namespace orvel {
namespace {

constexpr int32_t kFirstGlobal = 500, kLastGlobal = 599;

std::string SlotPath(Engine& engine, Event& caller, int32_t literal, int32_t variable) {
  const int32_t slot = IntOrLiteral(engine, caller, variable, literal);
  return plat::ResolveDataPath(SaveFileName(engine, nullptr, slot));
}

// A save file's main part for the store functions: a scene above 0 needs all of it; a
// file without a scene needs at least its number and globals, else it counts as missing.
std::optional<SaveMain> ReadStore(const std::string& path) {
  auto bytes = plat::ReadFileBytes(path);
  if (!bytes || !plat::HasBytes(*bytes, 0, 4)) return std::nullopt;
  if (plat::LoadLeI32(bytes->data()) > 0) return ParseSaveMain(*bytes);
  if (!plat::HasBytes(*bytes, 0, kSaveHeaderOffset)) return std::nullopt;
  SaveMain m;
  m.scene = -1;
  for (size_t g = 0; g < 100; ++g)
    m.globals[g] = plat::LoadLeI32(bytes->data() + kSaveGlobalsOffset + 4 * g);
  return m;
}

// The file's number, globals and, for a scene, its header, records and trailer.
bool RewriteStore(const std::string& path, const SaveMain& m) {
  plat::Bytes out;
  if (m.scene > 0) {
    AppendSaveMain(out, m);
  } else {
    plat::AppendLe32(out, static_cast<uint32_t>(m.scene));
    for (int32_t g : m.globals) plat::AppendLe32(out, static_cast<uint32_t>(g));
  }
  return WriteFileAtomically(path, out);
}

void SetRetVal(Event& caller, int32_t value) {
  caller.set(fld::cRetVal, value);
}

}  // namespace

LineStep SceneChange(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int32_t scene = IntOrLiteral(engine, *e, a2, a1);
  if (scene <= 0) return kNextLine;
  engine.app.currentScene = scene;
  engine.app.sceneLoadPending = 1;
  return kNextLine;
}

LineStep SceneQuit(Engine& engine, int32_t, int32_t, int32_t, int32_t, int32_t) {
  engine.app.fatalError = 1;
  return kNextLine;
}

LineStep SaveRequest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  engine.app.saveGameRequest = 1;
  engine.app.saveSlot = IntOrLiteral(engine, *e, a2, a1);
  return kNextLine;
}

LineStep SaveLoadRequest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int32_t slot = IntOrLiteral(engine, *e, a2, a1);
  // The name is fixed now: the next scene may name its slots otherwise.
  const std::string name = SaveFileName(engine, nullptr, slot);
  auto bytes = plat::ReadFileBytes(plat::ResolveDataPath(name));
  if (!bytes || !plat::HasBytes(*bytes, 0, 4)) return kNextLine;
  const int32_t scene = plat::LoadLeI32(bytes->data());
  if (scene <= 0) return kNextLine;
  AppState& a = engine.app;
  a.currentScene = scene;
  a.sceneLoadPending = 1;
  a.loadGameRequest = 1;
  a.saveSlot = slot;
  a.loadGameFileName = name;
  return kNextLine;
}

LineStep SavePeek(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  SetRetVal(*e, 0);
  auto bytes = plat::ReadFileBytes(SlotPath(engine, *e, a1, a2));
  if (!bytes || !plat::HasBytes(*bytes, 0, kSaveHeaderOffset)) return kNextLine;
  SetRetVal(*e, plat::LoadLeI32(bytes->data()));
  if (a3 != 0 && a4 >= kFirstGlobal && a4 <= kLastGlobal) {
    const int32_t g = plat::LoadLeI32(bytes->data() + kSaveGlobalsOffset + 4 * (a4 - kFirstGlobal));
    WriteValue(engine, *e, a3, static_cast<float>(g));
  }
  return kNextLine;
}

LineStep SaveWriteGlobal(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  SetRetVal(*e, 0);
  const std::string path = SlotPath(engine, *e, a1, a2);
  SaveMain m = ReadStore(path).value_or(SaveMain{-1, {}, {}, {}, {}, 0});
  if (m.scene <= 0) m.scene = -1;
  if (a4 != 0 && a3 >= kFirstGlobal && a3 <= kLastGlobal)
    m.globals[static_cast<size_t>(a3 - kFirstGlobal)] = VarInt(engine, *e, a4);
  if (!RewriteStore(path, m)) return kNextLine;
  SetRetVal(*e, 1);
  return kNextLine;
}

LineStep SaveLoadEvent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  SetRetVal(*e, 0);
  EventTableState& t = engine.events;
  if (a3 < 0 || a3 >= t.eventCount) return kNextLine;
  auto main = ReadStore(SlotPath(engine, *e, a1, a2));
  if (!main || main->scene <= 0) return kNextLine;
  if (a4 < 0 || a4 >= static_cast<int32_t>(main->records.size())) return kNextLine;
  Event& target = t.eventTable[static_cast<size_t>(a3)];
  const Event& record = main->records[static_cast<size_t>(a4)];
  const bool particles =
      IsParticleKind(record.get(fld::kind)) || IsParticleKind(target.get(fld::kind));
  if (particles) FreeParticleArrays(engine);
  target = record;
  if (particles) AllocateParticleArrays(engine);
  // The caller may have been the record just replaced: its result goes where it now is,
  // and its list goes on from the counter the loaded record holds.
  if (Event* c = EventAt(t, caller)) SetRetVal(*c, main->scene);
  return a3 == caller ? LineStep{target.get(fld::programCounter)} : kNextLine;
}

LineStep SaveStoreEvent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  SetRetVal(*e, 0);
  const EventTableState& t = engine.events;
  if (a4 < 0 || a4 >= t.eventCount) return kNextLine;
  const std::string path = SlotPath(engine, *e, a1, a2);
  auto main = ReadStore(path);
  if (!main || main->scene <= 0) return kNextLine;
  if (a3 >= 0 && a3 < static_cast<int32_t>(main->records.size()))
    main->records[static_cast<size_t>(a3)] = t.eventTable[static_cast<size_t>(a4)];
  if (!RewriteStore(path, *main)) return kNextLine;
  SetRetVal(*e, 1);
  return kNextLine;
}

}  // namespace orvel
