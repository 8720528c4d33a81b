/*
 * Stores input as runs, each a word of input bits and the number of frames it lasted, in an array
 * with one position that recording and replay share. A recording starts with RecordClear, then
 * takes one RecordInput call per frame; RecordSave writes it with the seed. RecordLoad restores
 * runs and seed, and RecordReplay then plays one frame per call.
 */
#include "functions/record_commands.h"

#include <algorithm>
#include <span>

#include "data/record_file.h"
#include "data/save_cache.h"
#include "engine/engine.h"
#include "functions/arguments.h"
#include "input/input_system.h"

namespace orvel {
namespace {

// The hold counter that replay feeds from each virtual input: Space has none.
constexpr HoldCounter kReplayedCounters[VirtualInputCount] = {
    HoldUp, HoldRight, HoldDown, HoldLeft, HoldButton1, HoldButton2, HoldButton3, HoldButton4};

// The frame's copy of recording n, from a2 or a1; null for a refused name.
CachedSaveFile* RecordFileOf(Engine& engine, Event& caller, int32_t literal, int32_t variable) {
  return SlotFile(engine, RecordFileName(IntOrLiteral(engine, caller, variable, literal)));
}

// Moves to the next run; false once the recording has ended there.
bool NextRun(InputRecordState& r) {
  // The position stops at kRecordEnded, so a finished recording stays finished until the position
  // is set anew.
  r.inputRecordPos = std::min(r.inputRecordPos + 1, kRecordEnded);
  return r.inputRecordPos < kRecordEnded;
}

}  // namespace

LineStep RecordInput(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  InputRecordState& r = engine.record;
  const uint8_t word = RecordedInputWord(engine);
  if (r.inputRecordPos >= kRecordEnded) return kNextLine;
  // Only a changed word opens a new run: words 0, 0, 1 after a clear give run 0 two frames and run
  // 1 one frame. When no run is left, the frame is not counted and 1 is not reported.
  if (word != r.inputRecord[static_cast<size_t>(r.inputRecordPos)].bits) {
    if (!NextRun(r)) return kNextLine;
    r.inputRecord[static_cast<size_t>(r.inputRecordPos)].bits = word;
  }
  ++r.inputRecord[static_cast<size_t>(r.inputRecordPos)].frames;
  e->set(fld::cRetVal, 1);
  return kNextLine;
}

LineStep RecordReplay(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  InputRecordState& r = engine.record;
  InputState& in = engine.input;
  auto run = [&r]() -> InputRecordEntry& {
    return r.inputRecord[static_cast<size_t>(r.inputRecordPos)];
  };
  if (r.inputRecordPos >= kRecordEnded) return kNextLine;
  // A spent run gives way to the next; runs that never lasted a frame are passed over.
  if (run().frames == 0 && !NextRun(r)) return kNextLine;
  while (run().frames == 0 && run().bits != kRecordEndMark)
    if (!NextRun(r)) return kNextLine;
  if (run().bits == kRecordEndMark) {
    r.inputRecordPos = kRecordEnded;
    return kNextLine;
  }
  // Replay uses up the frame counts in place, so playing the same recording again needs a fresh
  // load.
  --run().frames;
  const uint8_t bits = run().bits;
  for (int k = 0; k < VirtualInputCount; ++k) {
    // Bits only press inputs and never release them, so an input that is already down stays down
    // and its hold count goes on. With bits 3, inputs 0 and 1 are pressed and HoldUp and HoldRight
    // each grow by one.
    if (bits & (1 << k)) in.virtualInputs[static_cast<size_t>(k)] = 1;
    int32_t& held = r.replayHoldCounters[static_cast<size_t>(k)];
    held = in.virtualInputs[static_cast<size_t>(k)] ? held + 1 : 0;
    in.holdCounters[kReplayedCounters[k]] = held;
  }
  e->set(fld::cRetVal, 1);
  return kNextLine;
}

LineStep RecordSave(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  CachedSaveFile* file = RecordFileOf(engine, *e, a1, a2);
  if (!BeginChange(engine, file)) return kNextLine;
  // The runs up to the one after the current: after a recording, its end mark.
  const InputRecordState& r = engine.record;
  // At position 3 this takes runs 0 to 4; the limit keeps the span inside the array.
  const size_t count = static_cast<size_t>(std::min(r.inputRecordPos + 2, kRecordRuns));
  file->bytes = BuildRecordFile(engine.app.randomSeed,
                                std::span<const InputRecordEntry>(r.inputRecord).first(count));
  e->set(fld::cRetVal, 1);
  return kNextLine;
}

LineStep RecordLoad(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* e = ReportingCaller(engine, caller);
  if (!e) return kNextLine;
  const CachedSaveFile* file = RecordFileOf(engine, *e, a1, a2);
  uint32_t seed = 0;
  if (!file || !file->bytes || !ReadRecordFile(*file->bytes, engine.record, seed)) return kNextLine;
  engine.app.randomSeed = seed;
  // Restarts the generator from the seed, so random draws made between seeding and the start of
  // the recording are not reproduced.
  engine.random.seed(seed);
  e->set(fld::cRetVal, 1);
  return kNextLine;
}

LineStep RecordClear(Engine& engine, int32_t, int32_t, int32_t, int32_t, int32_t) {
  InputRecordState& r = engine.record;
  std::fill(r.inputRecord.begin(), r.inputRecord.end(), InputRecordEntry{});
  // Run 0 starts as a run without input; if the first word differs, it keeps 0 frames and replay
  // skips it.
  r.inputRecord[0].bits = 0;
  r.inputRecordPos = 0;
  return kNextLine;
}

LineStep RandomSeed(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  int64_t seed = IntOrLiteral(engine, *e, a2, a1);
  // A seed of 0 or less takes the clock instead; the value used is stored so that RecordSave can
  // write it.
  if (seed <= 0) seed = engine.host.timeSeconds();
  engine.app.randomSeed = static_cast<uint32_t>(seed);
  engine.random.seed(engine.app.randomSeed);
  return kNextLine;
}

}  // namespace orvel
