/*
 * Turns the running scene into a save file and back, and carries selected event data from one
 * scene to the next in memory. A save is a main part (scene number, globals, event header,
 * records, trailer) followed by tagged particle and map chunks. BuildSaveFile writes them in that
 * order; ReadSaveBytes parses the whole file into local copies before it touches the engine.
 * Loading needs the scene's event table in place already, since the event counts must agree.
 * SaveCarryOverData works on the old scene's table and RestoreCarryOverData on the new one's.
 */
#include "data/save_file.h"

#include <cstring>
#include <new>

#include "data/map_file.h"
#include "data/save_cache.h"
#include "engine/engine.h"
#include "particles/particle_arrays.h"
#include "platform/file_names.h"
#include "platform/files.h"

namespace orvel {
namespace {

bool HasBanks(int32_t kind) {
  return kind == SpriteEvent || (kind >= ZoomLayerEvent && kind <= SortedLayerEvent);
}
// The carried words of an event: f0..f11, b0..b63, i0..i63, l0..l31.
template <typename F>
void ForEachCarriedWord(F&& f) {
  // The index runs on through all four banks. Saving and restoring share this walk, so a word
  // returns to the offset it came from; the order matters only within one run, as the words are
  // not written to a file here.
  size_t w = 0;
  for (int k = 0; k < fld::kFloatBankSize; ++k) f(w++, fld::f(k).offset);
  for (int k = 0; k < fld::kBBankSize; ++k) f(w++, fld::b(k).offset);
  for (int k = 0; k < fld::kIBankSize; ++k) f(w++, fld::i(k).offset);
  for (int k = 0; k < fld::kLBankSize; ++k) f(w++, fld::l(k).offset);
}

void AppendParticleChunks(plat::Bytes& out, Engine& engine) {
  const EventTableState& t = engine.events;
  for (int32_t i = 0; i < t.eventCount; ++i) {
    if (!IsParticleKind(t.eventTable[static_cast<size_t>(i)].get(fld::kind))) continue;
    ParticleArray* a = ParticleArrayOf(engine, i);
    // A particle event without an array still gets its chunk, with a count of 0.
    const int32_t count = a ? a->count : 0;
    out.push_back('S');
    out.push_back('P');
    plat::AppendLe32(out, static_cast<uint32_t>(i));
    plat::AppendLe32(out, static_cast<uint32_t>(count));
    for (int32_t k = 0; k < count; ++k) AppendParticle(out, a->particles[static_cast<size_t>(k)]);
  }
}

// One tag covers all maps, with no count of them; the reader relies on the running scene having
// the same number. The eight words before each map's cells take kMapHeaderSize bytes, in the order
// ParseMapFile reads them.
void AppendMapChunk(plat::Bytes& out, const Engine& engine) {
  out.push_back('S');
  out.push_back('M');
  for (const MapRecord& m : engine.scene.maps) {
    for (int32_t v : {m.width, m.height, m.tileSize, m.tilesetImage, m.tilesPerRow, m.outsideValue,
                      m.areaWidth, m.areaHeight})
      plat::AppendLe32(out, static_cast<uint32_t>(v));
    out.insert(out.end(), m.cells.begin(), m.cells.end());
  }
}

// What the chunks after the main part hold, checked against the running scene.
struct SavedParticles {
  int32_t event;
  std::vector<Particle> particles;
};
struct SavedMapCells {
  size_t map;
  std::vector<uint8_t> cells;
};

// Reads the chunks from offset to the end; false when one is cut short. Particle chunks
// are kept for the events of the records read, not of the table before the load.
bool ParseChunks(Engine& engine, const plat::Bytes& b, size_t at, const std::vector<Event>& records,
                 std::vector<SavedParticles>& particles, std::vector<SavedMapCells>& maps) {
  while (at < b.size()) {
    // Bytes that start no chunk are stepped over one at a time. An S followed by an unknown tag is
    // passed as two bytes, and a lone S at the end stops the walk without an error.
    if (b[at] != 'S') {
      ++at;
      continue;
    }
    if (at + 1 >= b.size()) break;
    const uint8_t tag = b[at + 1];
    at += 2;
    if (tag == 'P') {
      if (!plat::HasBytes(b, at, 8)) return false;
      const int32_t e = plat::LoadLeI32(b.data() + at);
      const int32_t c = plat::LoadLeI32(b.data() + at + 4);
      at += 8;
      // Dividing the remaining size avoids an overflow in count times size, and guarantees that
      // the loop below stays inside the buffer.
      if (c < 0 || static_cast<uint64_t>(c) > (b.size() - at) / kParticleSize) return false;
      SavedParticles chunk{e, {}};
      const Event* r = e >= 0 && static_cast<size_t>(e) < records.size()
                           ? &records[static_cast<size_t>(e)]
                           : nullptr;
      // Particles are kept only if the saved record at that index is a particle event with the
      // same particle count.
      const bool matches =
          r && IsParticleKind(r->get(fld::kind)) && r->get(fld::particleCount) == c;
      // The offset advances for unwanted particles too, so that the next chunk is read from its
      // proper start.
      for (int32_t k = 0; k < c; ++k, at += kParticleSize)
        if (matches) chunk.particles.push_back(ParticleFromBytes(b.data() + at));
      if (matches) particles.push_back(std::move(chunk));
    } else if (tag == 'M') {
      // Expects one header and cell block for each map of the running scene; a file that ends
      // before the last of them fails.
      for (size_t m = 0; m < engine.scene.maps.size(); ++m) {
        if (!plat::HasBytes(b, at, kMapHeaderSize)) return false;
        const int32_t w = plat::LoadLeI32(b.data() + at);
        const int32_t h = plat::LoadLeI32(b.data() + at + 4);
        const int32_t tileset = plat::LoadLeI32(b.data() + at + 12);
        at += kMapHeaderSize;
        if (w < 0 || h < 0) return false;
        const uint64_t cells = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
        if (cells > b.size() - at) return false;
        const MapRecord& map = engine.scene.maps[m];
        // A map whose size or tileset differs keeps its present cells, and its saved cells are
        // skipped below.
        if (map.width == w && map.height == h && map.tilesetImage == tileset)
          maps.push_back({m, plat::Bytes(b.begin() + static_cast<ptrdiff_t>(at),
                                         b.begin() + static_cast<ptrdiff_t>(at + cells))});
        at += static_cast<size_t>(cells);
      }
    }
  }
  return true;
}

// The path of a save: the caller's name as given, a slot's name as the file commands
// take it (nullopt when refused). The frame's file commands are written out first, so
// this read or write comes after theirs.
std::optional<std::string> SavePath(Engine& engine, const char* name) {
  FlushSaveFiles(engine);
  if (name) return plat::ResolveDataPath(name, "", &engine.fileCache.files.folders);
  return ResolveSlotPath(engine, SaveFileName(engine, nullptr, engine.app.saveSlot));
}

}  // namespace

// Finds where the main part ends, which is also where the chunks start, and proves that the part
// is complete. With n records the end is kSaveRecordsOffset + n * kEventSize + kEventTrailerSize.
std::optional<size_t> SaveMainEnd(const plat::Bytes& b) {
  if (!plat::HasBytes(b, 0, kSaveRecordsOffset)) return std::nullopt;
  const int64_t n = plat::LoadLeI32(b.data() + kSaveHeaderOffset);
  // Checked by division before the multiplication below, so a huge count cannot overflow the
  // offset.
  if (n < 0 || static_cast<uint64_t>(n) > (b.size() - kSaveRecordsOffset) / kEventSize)
    return std::nullopt;
  const size_t trailer = kSaveRecordsOffset + static_cast<size_t>(n) * kEventSize;
  if (!plat::HasBytes(b, trailer, kEventTrailerSize)) return std::nullopt;
  return trailer + kEventTrailerSize;
}

std::optional<SaveMain> ParseSaveMain(const plat::Bytes& b) {
  // This one check covers each read that follows, which is why the readers below test no lengths.
  const std::optional<size_t> end = SaveMainEnd(b);
  if (!end) return std::nullopt;
  SaveMain m;
  m.scene = plat::LoadLeI32(b.data());
  for (size_t g = 0; g < 100; ++g)
    m.globals[g] = plat::LoadLeI32(b.data() + kSaveGlobalsOffset + 4 * g);
  m.header = HeaderFromBytes(b.data() + kSaveHeaderOffset);
  size_t at = kSaveRecordsOffset;
  m.records.resize(static_cast<size_t>(m.header.eventCount));
  for (Event& e : m.records) {
    std::memcpy(e.bytes.data(), b.data() + at, kEventSize);
    at += kEventSize;
  }
  m.trailer = TrailerFromBytes(b.data() + at);
  m.endOffset = *end;
  return m;
}

// Writes the fields in the order ParseSaveMain expects. Its offsets count from the start of the
// file, so out should be empty when this is called.
void AppendSaveMain(plat::Bytes& out, const SaveMain& m) {
  plat::AppendLe32(out, static_cast<uint32_t>(m.scene));
  for (int32_t g : m.globals) plat::AppendLe32(out, static_cast<uint32_t>(g));
  AppendHeader(out, m.header);
  for (const Event& e : m.records) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  AppendTrailer(out, m.trailer);
}

std::string SaveFileName(const Engine& engine, const char* name, int32_t slot) {
  if (name) return name;
  const auto& slots = engine.scene.saveSlotRecords;
  // Each index is checked before use: the slot against the slot table, then the record number
  // found there against the scene file. If either is out of range the numbered name is used, so
  // slot 3 becomes save3.dat.
  if (slot >= 0 && static_cast<size_t>(slot) < slots.size()) {
    const int32_t record = slots[static_cast<size_t>(slot)];
    if (record >= 0 && static_cast<size_t>(record) < engine.sceneFile.records.size())
      return std::string(engine.sceneFile.records[static_cast<size_t>(record)].text());
  }
  return "save" + std::to_string(slot) + ".dat";
}

plat::Bytes BuildSaveFile(Engine& engine) {
  SaveMain m;
  // The scene whose events are in the table, also while a change is pending.
  m.scene = engine.scene.loadedScene;
  m.globals = engine.vars.globalVariables;
  m.header = CurrentHeader(engine);
  const EventTableState& t = engine.events;
  // The copy takes just the first eventCount rows, so that the number of records matches the count
  // in the header.
  m.records.assign(t.eventTable.begin(), t.eventTable.begin() + t.eventCount);
  m.trailer = CurrentTrailer(engine);
  plat::Bytes out;
  AppendSaveMain(out, m);
  AppendParticleChunks(out, engine);
  AppendMapChunk(out, engine);
  return out;
}

int WriteSaveFile(Engine& engine, const char* name) {
  const std::optional<std::string> path = SavePath(engine, name);
  // A refused path gives 0 before the save is built.
  return path && plat::WriteFileAtomically(engine.fileCache.files, *path, BuildSaveFile(engine))
             ? 1
             : 0;
}

int ReadSaveFile(Engine& engine, const char* name) {
  const std::optional<std::string> path = SavePath(engine, name);
  if (!path) return 0;
  const std::optional<plat::Bytes> bytes = plat::ReadFile(engine.fileCache.files, *path);
  // A file that cannot be read and one whose contents do not fit the scene both give 0.
  return bytes ? ReadSaveBytes(engine, *bytes) : 0;
}

// Works in two stages. The first fills main, particles and maps and may give up with 0; the second
// copies them into the engine. A file rejected in the first stage therefore leaves the scene as it
// was.
int ReadSaveBytes(Engine& engine, const plat::Bytes& bytes) {
  std::optional<SaveMain> main;
  std::vector<SavedParticles> particles;
  std::vector<SavedMapCells> maps;
  EventTableState& t = engine.events;
  try {
    main = ParseSaveMain(bytes);
    // The file must describe the table of the scene just loaded.
    if (!main || main->header.eventCount != t.eventCount) return 0;
    if (!ParseChunks(engine, bytes, main->endOffset, main->records, particles, maps)) return 0;
  } catch (const std::bad_alloc&) {
    return 0;  // nothing of the scene has changed yet
  }

  // The number saved from loadedScene is put into currentScene.
  engine.app.currentScene = main->scene;
  engine.vars.globalVariables = main->globals;
  ApplyHeader(engine, main->header);
  // The counts were found equal above, so the records fill exactly the rows in use.
  std::copy(main->records.begin(), main->records.end(), t.eventTable.begin());
  ApplyTrailer(engine, main->trailer);
  // The arrays are rebuilt after the records are in place, so that they belong to the loaded
  // events and not to those of the table before.
  FreeParticleArrays(engine);
  AllocateParticleArrays(engine);
  for (SavedParticles& chunk : particles) {
    ParticleArray* a = ParticleArrayOf(engine, chunk.event);
    // A chunk whose array is absent or of another length is dropped, and that array stays as it
    // was allocated.
    if (!a || a->count != static_cast<int32_t>(chunk.particles.size())) continue;
    for (int32_t k = 0; k < a->count; ++k) {
      const Particle& p = chunk.particles[static_cast<size_t>(k)];
      a->particles[static_cast<size_t>(k)] = p;
      TrailPoint* trail = a->trail(k);
      // Each trail point is set to the particle's own position, so the trail starts out with no
      // length.
      for (int32_t q = 0; q < a->trailLength; ++q) trail[q] = {p.x, p.y};
    }
  }
  // Only the cells are replaced; ParseChunks has already matched width, height and tileset.
  for (SavedMapCells& m : maps) engine.scene.maps[m.map].cells = std::move(m.cells);
  return 1;
}

void WriteTempSave(Engine& engine) {
  AppState& a = engine.app;
  if (a.engineBusy || a.tempSaveWritten || a.shuttingDown) return;
  // The flag is set only after a successful write, so a later call can try again after a failure.
  // Once it is set, further calls return early.
  if (WriteSaveFile(engine, kTempSaveName) == 1) a.tempSaveWritten = 1;
}

void SaveCarryOverData(Engine& engine) {
  CarryOverState& c = engine.carry;
  // Anything carried from an earlier scene is dropped first, even when there is no table to save
  // from.
  c = CarryOverState{};
  const EventTableState& t = engine.events;
  if (t.eventTable.empty()) return;  // no scene before the first
  c.exists = true;
  c.carryVariables.resize(static_cast<size_t>(t.eventCount));
  for (int32_t i = 0; i < t.eventCount; ++i) {
    const Event& e = t.eventTable[static_cast<size_t>(i)];
    const int32_t state = e.get(fld::state), kind = e.get(fld::kind);
    CarryRecord& r = c.carryVariables[static_cast<size_t>(i)];
    // States from 300 up qualify, the same limit RestoreCarryOverData uses. The other records keep
    // valid as it was set by default, and the restore relies on that.
    if (state > 299 && HasBanks(kind) && e.get(fld::cDataCp) != 0) {
      r.valid = true;
      ForEachCarriedWord(
          [&](size_t w, uint16_t offset) { r.words[w] = plat::LoadLe32(e.bytes.data() + offset); });
    }
    if (kind == DataTableEvent && state == EventCarriedTable) {
      // Index and body are pushed together, so entry k of one list belongs to entry k of the
      // other.
      c.carryTableIndices.push_back(i);
      std::array<uint8_t, 1024> body;
      // The body is the 1024 bytes from offset 4; the first four bytes of the record are not
      // carried.
      std::memcpy(body.data(), e.bytes.data() + 4, body.size());
      c.carryTables.push_back(body);
    }
  }
}

void RestoreCarryOverData(Engine& engine) {
  CarryOverState& c = engine.carry;
  EventTableState& t = engine.events;
  // Events are matched by index alone, as far as both scenes reach: with 50 carried records and 30
  // events, records 30 to 49 are ignored.
  const size_t n = std::min(c.carryVariables.size(), static_cast<size_t>(t.eventCount));
  for (size_t j = 0; j < n; ++j) {
    Event& e = t.eventTable[j];
    const CarryRecord& r = c.carryVariables[j];
    // Both sides must qualify: the old event supplied the words, and the new one must itself have
    // banks and a state of 300 or more.
    if (r.valid && e.get(fld::state) >= 300 && HasBanks(e.get(fld::kind)))
      ForEachCarriedWord(
          [&](size_t w, uint16_t offset) { plat::StoreLe32(e.bytes.data() + offset, r.words[w]); });
  }
  for (size_t k = 0; k < c.carryTables.size(); ++k) {
    // The index comes from the old scene, so it is tested against the new table. There only the
    // kind has to match; the state is not looked at.
    const int32_t index = c.carryTableIndices[k];
    if (index >= 0 && index < t.eventCount &&
        t.eventTable[static_cast<size_t>(index)].get(fld::kind) == DataTableEvent)
      std::memcpy(t.eventTable[static_cast<size_t>(index)].bytes.data() + 4,
                  c.carryTables[k].data(), 1024);
  }
  // Clearing the store makes the transfer a single one: a second call finds nothing to restore.
  c = CarryOverState{};
}

}  // namespace orvel
