#include "functions/save_commands.h"

#include <cstring>

#include "data/save_cache.h"
#include "data/save_file.h"
#include "engine/engine.h"
#include "functions/arguments.h"
#include "particles/particle_arrays.h"

namespace orvel {
namespace {

constexpr int32_t kFirstGlobal = 500, kLastGlobal = 599;

// The frame's copy of the slot's save file; null for a refused name.
CachedSaveFile* SlotFileOf(Engine& engine, Event& caller, int32_t literal, int32_t variable) {
  const int32_t slot = IntOrLiteral(engine, caller, variable, literal);
  return SlotFile(engine, SaveFileName(engine, nullptr, slot));
}

// The bytes of a file that exists and could be read; null otherwise.
const plat::Bytes* BytesOf(const CachedSaveFile* file) {
  return file && file->bytes ? &*file->bytes : nullptr;
}

int32_t SceneOf(const plat::Bytes& b) {
  return plat::LoadLeI32(b.data());
}

// The end of the main part of a file with a scene above 0, which the record functions
// need whole; nullopt for a missing file, a scene of 0 or less, or a part cut short.
std::optional<size_t> SceneMainEnd(const plat::Bytes* b) {
  if (!b || !plat::HasBytes(*b, 0, 4) || SceneOf(*b) <= 0) return std::nullopt;
  return SaveMainEnd(*b);
}

// A save file's bytes as the store functions rewrite them: a scene above 0 keeps its
// number, globals, header, records and trailer; a file without a scene keeps its
// globals under scene -1; a missing file, or one whose parts are cut short, becomes
// scene -1 with 100 globals of 0. The chunks are dropped.
std::optional<size_t> StorePartEnd(const std::optional<plat::Bytes>& bytes) {
  if (!bytes || !plat::HasBytes(*bytes, 0, 4)) return std::nullopt;
  if (SceneOf(*bytes) > 0) return SaveMainEnd(*bytes);
  if (!plat::HasBytes(*bytes, 0, kSaveHeaderOffset)) return std::nullopt;
  return kSaveHeaderOffset;
}
void KeepStorePart(std::optional<plat::Bytes>& bytes) {
  const std::optional<size_t> end = StorePartEnd(bytes);
  if (!end) {
    bytes = plat::Bytes(kSaveHeaderOffset, 0);
    plat::StoreLe32(bytes->data(), static_cast<uint32_t>(-1));
    return;
  }
  bytes->resize(*end);
  if (SceneOf(*bytes) <= 0) plat::StoreLe32(bytes->data(), static_cast<uint32_t>(-1));
}

size_t RecordOffset(int32_t record) {
  return kSaveRecordsOffset + static_cast<size_t>(record) * kEventSize;
}
int32_t RecordCount(const plat::Bytes& b) {
  return plat::LoadLeI32(b.data() + kSaveHeaderOffset);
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
  const plat::Bytes* b = BytesOf(SlotFile(engine, name));
  if (!b || !plat::HasBytes(*b, 0, 4)) return kNextLine;
  const int32_t scene = SceneOf(*b);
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
  const plat::Bytes* b = BytesOf(SlotFileOf(engine, *e, a1, a2));
  if (!b || !plat::HasBytes(*b, 0, kSaveHeaderOffset)) return kNextLine;
  SetRetVal(*e, SceneOf(*b));
  if (a3 != 0 && a4 >= kFirstGlobal && a4 <= kLastGlobal) {
    const int32_t g = plat::LoadLeI32(b->data() + kSaveGlobalsOffset + 4 * (a4 - kFirstGlobal));
    WriteValue(engine, *e, a3, static_cast<float>(g));
  }
  return kNextLine;
}

LineStep SaveWriteGlobal(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  SetRetVal(*e, 0);
  CachedSaveFile* file = SlotFileOf(engine, *e, a1, a2);
  if (!BeginChange(engine, file)) return kNextLine;
  KeepStorePart(file->bytes);
  if (a4 != 0 && a3 >= kFirstGlobal && a3 <= kLastGlobal)
    plat::StoreLe32(file->bytes->data() + kSaveGlobalsOffset + 4 * (a3 - kFirstGlobal),
                    static_cast<uint32_t>(VarInt(engine, *e, a4)));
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
  const plat::Bytes* b = BytesOf(SlotFileOf(engine, *e, a1, a2));
  if (!SceneMainEnd(b)) return kNextLine;
  if (a4 < 0 || a4 >= RecordCount(*b)) return kNextLine;
  const int32_t scene = SceneOf(*b);
  Event record;
  std::memcpy(record.bytes.data(), b->data() + RecordOffset(a4), kEventSize);
  Event& target = t.eventTable[static_cast<size_t>(a3)];
  const bool particles =
      IsParticleKind(record.get(fld::kind)) || IsParticleKind(target.get(fld::kind));
  target = record;
  if (particles) ReallocateParticleArrays(engine);
  // The caller may have been the record just replaced: its result goes where it now is,
  // and its list goes on from the counter the loaded record holds.
  if (Event* c = EventAt(t, caller)) SetRetVal(*c, scene);
  return a3 == caller ? LineStep{target.get(fld::programCounter)} : kNextLine;
}

LineStep SaveStoreEvent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  SetRetVal(*e, 0);
  const EventTableState& t = engine.events;
  if (a4 < 0 || a4 >= t.eventCount) return kNextLine;
  CachedSaveFile* file = SlotFileOf(engine, *e, a1, a2);
  const std::optional<size_t> end = SceneMainEnd(BytesOf(file));
  if (!end || !BeginChange(engine, file)) return kNextLine;
  plat::Bytes& b = *file->bytes;
  b.resize(*end);
  if (a3 >= 0 && a3 < RecordCount(b))
    std::memcpy(b.data() + RecordOffset(a3), t.eventTable[static_cast<size_t>(a4)].bytes.data(),
                kEventSize);
  SetRetVal(*e, 1);
  return kNextLine;
}

}  // namespace orvel
