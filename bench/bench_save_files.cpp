// Save files and the event-file unpacker, in MB/s beside a plain read of the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/save_file.h"
#include "data/zero_runs.h"
#include "engine/engine.h"
#include "events/event_table.h"
#include "fixture/game_builder.h"
#include "fixture/game_data.h"
#include "particles/particle_arrays.h"
#include "platform/hosts/headless_host.h"

namespace {

// A scene of 10,000 sprites with varied fields and four 256 x 256 maps.
struct BigScene {
  BigScene() {
    orvel::EventTableState& t = engine.events;
    // The table must be allocated before the loop below, which writes straight into its first
    // 10,000 entries.
    orvel::AllocateEventTable(t, 10000);
    t.mainEventCount = 10000;
    for (int i = 0; i < 10000; ++i) {
      orvel::Event& e = t.eventTable[static_cast<size_t>(i)];
      e = fixture::MakeEvent(orvel::SpriteEvent);
      e.set(orvel::fld::cInitX, i);
      e.set(orvel::fld::cXnpos, i * 0.5f);
      // The field written moves with the index, so neighbouring sprites differ in which field is
      // set as well as in its value: sprite 130 gets 130 in cInitX, 65.0 in cXnpos and 130 in
      // b(2).
      e.set(orvel::fld::b(i % 64), i);
    }
    orvel::MapRecord map;
    map.width = map.height = 256;
    map.cells.resize(256 * 256);
    // The cells cycle through 0 to 6, so no two neighbours in a map are equal.
    for (size_t k = 0; k < map.cells.size(); ++k) map.cells[k] = static_cast<uint8_t>(k % 7);
    engine.scene.maps.assign(4, map);
    engine.scene.loadedScene = 1;
    orvel::AllocateParticleArrays(engine);
  }
  // Members are built in declaration order, before the constructor's body runs: the engine takes
  // the host by name, so the host has to stay above it.
  plat::HeadlessHost host{plat::HeadlessConfig{}};
  orvel::Engine engine{host, plat::ProcessInfo{}};
  fixture::GameFolder dir;
};

void WriteSave(benchmark::State& state) {
  BigScene s;
  const std::string file = s.dir.file("big.dat");
  size_t bytes = 0;
  for (auto _ : state) {
    if (orvel::WriteSaveFile(s.engine, file.c_str()) != 1) state.SkipWithError("write failed");
    // The size is asked for inside the timed loop, so each iteration's time includes that query as
    // well as the write.
    bytes += std::filesystem::file_size(file);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(WriteSave)->Unit(benchmark::kMillisecond);

void ReadSave(benchmark::State& state) {
  BigScene s;
  const std::string file = s.dir.file("big.dat");
  // Written once before the loop, so that only reading is timed; the size taken next then holds
  // for all iterations.
  orvel::WriteSaveFile(s.engine, file.c_str());
  const size_t size = std::filesystem::file_size(file);
  for (auto _ : state)
    if (orvel::ReadSaveFile(s.engine, file.c_str()) != 1) state.SkipWithError("read failed");
  state.SetBytesProcessed(static_cast<int64_t>(size * state.iterations()));
}
BENCHMARK(ReadSave)->Unit(benchmark::kMillisecond);

// The anchor: reading the same file into memory and nothing more.
void PlainReadOfTheSave(benchmark::State& state) {
  BigScene s;
  const std::string file = s.dir.file("big.dat");
  orvel::WriteSaveFile(s.engine, file.c_str());
  size_t bytes = 0;
  for (auto _ : state) {
    auto b = plat::ReadFileBytes(file);
    bytes += b->size();
    // Keeps the compiler from dropping the read because its result is otherwise unused.
    benchmark::DoNotOptimize(b->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(PlainReadOfTheSave)->Unit(benchmark::kMillisecond);

// A 10 MB event file of sprites: many zero runs between the set fields.
plat::Bytes TenMegabyteEventFile() {
  fixture::EventFileSpec layout;
  // Integer division: 10,485,760 / 1032 gives 10,160 events.
  for (int i = 0; i < 10 * 1024 * 1024 / 1032; ++i) {
    orvel::Event e = fixture::MakeEvent(orvel::SpriteEvent);
    e.set(orvel::fld::cInitX, i);
    e.set(orvel::fld::dBMPID, i % 5);
    e.set(orvel::fld::cXnpos, static_cast<float>(i));
    layout.events.push_back(e);
  }
  return fixture::EventDataFile(layout);
}

void UnpackEventFile(benchmark::State& state) {
  const plat::Bytes file = TenMegabyteEventFile();
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = orvel::UnpackZeroRuns(file);
    // Counts the unpacked bytes, not those of the packed input, so the rate is output per second;
    // PlainReadOfTheEventFile counts the bytes of the file as stored.
    bytes += out->size();
    benchmark::DoNotOptimize(out->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(UnpackEventFile)->Unit(benchmark::kMillisecond);

void PlainReadOfTheEventFile(benchmark::State& state) {
  fixture::GameFolder dir;
  // The file is built and written before timing starts; the loop only reads it back.
  dir.write("big.evt", TenMegabyteEventFile());
  size_t bytes = 0;
  for (auto _ : state) {
    auto b = plat::ReadFileBytes(dir.file("big.evt"));
    bytes += b->size();
    benchmark::DoNotOptimize(b->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(PlainReadOfTheEventFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
