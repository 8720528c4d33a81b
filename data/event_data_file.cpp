/*
 * Moves event tables between packed files and the engine. LoadEventDataFile unpacks and checks a
 * file, sizes the table to its count, copies the records and then applies header and trailer.
 * LoadIncludeEvents works on the table that leaves behind, replacing include events with records
 * from further files. The Append and FromBytes pairs define the byte layout, and the Current and
 * Apply pairs connect it with the engine; save files use them too, so a layout change affects both
 * kinds of file.
 */
#include "data/event_data_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "data/zero_runs.h"
#include "engine/engine.h"
#include "engine/system_services.h"
#include "events/event_table.h"
#include "platform/file_names.h"

namespace orvel {
namespace {

const char kOpenFailed[] =
    "イベントデータファイルが開けませんでした。\nアプリケーションを終了します。";
const char kIncludeFailed[] =
    "イベントデータファイルが開けませんでした。(インクルードイベント)"
    "\nアプリケーションを終了します。";

// The file's contents; nullopt also when they take more memory than can be had.
std::optional<EventData> ReadEventFile(const std::string& cp932Name) {
  try {
    auto file = plat::ReadFileBytes(plat::ResolveDataPath(cp932Name));
    if (!file) return std::nullopt;
    return ParseEventData(*file);
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported like a missing file, so callers have one failure to
    // handle.
    return std::nullopt;
  }
}

}  // namespace

// Reads kEventHeaderSize bytes without a length check; the caller makes sure they are there. The
// field order must stay that of AppendHeader.
EventFileHeader HeaderFromBytes(const uint8_t* p) {
  EventFileHeader h;
  h.eventCount = plat::LoadLeI32(p);
  h.mainEventCount = plat::LoadLeI32(p + 4);
  h.reserved2 = plat::LoadLeI32(p + 8);
  h.reserved3 = plat::LoadLeI32(p + 12);
  h.layerEventFirst = plat::LoadLeI32(p + 16);
  h.layerEventCount = plat::LoadLeI32(p + 20);
  return h;
}

EventFileTrailer TrailerFromBytes(const uint8_t* p) {
  EventFileTrailer t;
  t.viewRect = {plat::LoadLeI32(p), plat::LoadLeI32(p + 4), plat::LoadLeI32(p + 8),
                plat::LoadLeI32(p + 12)};
  t.colorKeyWord = plat::LoadLe32(p + 16);
  return t;
}

void AppendHeader(plat::Bytes& out, const EventFileHeader& h) {
  for (int32_t v : {h.eventCount, h.mainEventCount, h.reserved2, h.reserved3, h.layerEventFirst,
                    h.layerEventCount})
    plat::AppendLe32(out, static_cast<uint32_t>(v));
}

void AppendTrailer(plat::Bytes& out, const EventFileTrailer& t) {
  for (int32_t v : {t.viewRect.left, t.viewRect.top, t.viewRect.right, t.viewRect.bottom})
    plat::AppendLe32(out, static_cast<uint32_t>(v));
  plat::AppendLe32(out, t.colorKeyWord);
}

std::optional<EventData> ParseEventData(const plat::Bytes& file) {
  auto data = UnpackZeroRuns(file);
  // Both fixed parts must fit before the header is read. This also keeps the subtraction in the
  // count check below from wrapping around.
  if (!data || data->size() < kEventHeaderSize + kEventTrailerSize) return std::nullopt;
  EventData d;
  d.header = HeaderFromBytes(data->data());
  // The count is compared with how many whole records fit between header and trailer, by division,
  // so a huge count cannot overflow a product. Bytes left over after the trailer are ignored.
  const int64_t count = d.header.eventCount;
  if (count < 0 || static_cast<uint64_t>(count) >
                       (data->size() - kEventHeaderSize - kEventTrailerSize) / kEventSize)
    return std::nullopt;
  d.records.resize(static_cast<size_t>(count));
  const uint8_t* p = data->data() + kEventHeaderSize;
  for (auto& r : d.records) {
    std::memcpy(r.bytes.data(), p, kEventSize);
    p += kEventSize;
  }
  d.trailer = TrailerFromBytes(p);
  return d;
}

EventFileHeader CurrentHeader(const Engine& engine) {
  const EventTableState& t = engine.events;
  // Filled by position, so the order here must follow the members of EventFileHeader.
  return {t.eventCount,           t.mainEventCount,  t.eventHeaderReserved2,
          t.eventHeaderReserved3, t.layerEventFirst, t.layerEventCount};
}

EventFileTrailer CurrentTrailer(const Engine& engine) {
  const SceneState& s = engine.scene;
  return {s.sceneViewRect, s.colorKeyWord};
}

void ApplyHeader(Engine& engine, const EventFileHeader& h) {
  // h.eventCount is not applied: the table must already have its size, because the limits below
  // come from t.eventCount.
  EventTableState& t = engine.events;
  // The walks never leave the table.
  t.mainEventCount = std::clamp(h.mainEventCount, 0, t.eventCount);
  t.eventHeaderReserved2 = h.reserved2;
  t.eventHeaderReserved3 = h.reserved3;
  // The first index is clamped before the count, whose limit depends on it. With 100 events, a
  // first of 90 and a count of 20 become 90 and 10.
  t.layerEventFirst = std::clamp(h.layerEventFirst, 0, t.eventCount);
  t.layerEventCount = std::clamp(h.layerEventCount, 0, t.eventCount - t.layerEventFirst);
}

void ApplyTrailer(Engine& engine, const EventFileTrailer& tr) {
  SceneState& s = engine.scene;
  s.sceneViewRect = tr.viewRect;
  // The raw word is kept beside its decoded parts so that CurrentTrailer can write it back
  // unchanged.
  s.colorKeyWord = tr.colorKeyWord;
  // A word of 0x33221102 gives mode 2 and the colour 0x00332211: red 0x11, green 0x22, blue 0x33.
  s.sceneColorKeyMode = static_cast<int32_t>(tr.colorKeyWord & 0xFF);
  // The colour as 0x00BBGGRR: red, green and blue follow the mode byte.
  s.sceneColorKey = static_cast<int32_t>(((tr.colorKeyWord >> 8) & 0xFF) |
                                         (((tr.colorKeyWord >> 16) & 0xFF) << 8) |
                                         (((tr.colorKeyWord >> 24) & 0xFF) << 16));
}

void LoadEventDataFile(Engine& engine, const std::string& cp932Name) {
  auto data = ReadEventFile(cp932Name);
  if (!data) {
    ShowFatalMessage(engine, Sjis(kOpenFailed));
    return;
  }
  EventTableState& t = engine.events;
  try {
    AllocateEventTable(t, data->header.eventCount);
  } catch (const std::bad_alloc&) {
    // Falls back to a table of no events before the message is shown.
    AllocateEventTable(t, 0);
    ShowFatalMessage(engine, Sjis(kOpenFailed));
    return;
  }
  std::copy(data->records.begin(), data->records.end(), t.eventTable.begin());
  ApplyHeader(engine, data->header);
  ResetSpareEvent(t);
  ApplyTrailer(engine, data->trailer);
}

void LoadIncludeEvents(Engine& engine) {
  EventTableState& t = engine.events;
  // Copied records after the first lie ahead of i, so include events among them are expanded when
  // the loop reaches them.
  for (int32_t i = 0; i < t.eventCount; ++i) {
    const Event& e = t.eventTable[static_cast<size_t>(i)];
    if (e.get(fld::kind) != IncludeEvent) continue;
    // e refers to the slot that the first copied record overwrites, so range and name are taken
    // out of it beforehand. They are 64-bit so that the sums below cannot overflow.
    const int64_t first = e.get(fld::includeFirst);
    const int64_t count = e.get(fld::includeCount);
    const char* nameStart = reinterpret_cast<const char*>(e.bytes.data() + fld::includeFileName);
    // Stops one byte short of the field's size, so a name without a terminator still ends inside
    // the field.
    const std::string name(nameStart, strnlen(nameStart, fld::kIncludeFileNameSize - 1));
    auto data = ReadEventFile(name);
    if (!data) {
      ShowFatalMessage(engine, Sjis(kIncludeFailed));
      return;
    }
    const int64_t last = first + count - 1;
    const int64_t fileCount = data->header.eventCount;
    if (first < 0 || last >= fileCount || last > t.eventCount || i + count - 1 >= t.eventCount) {
      ShowMessage(engine, true, name);
      ShowFatalMessage(engine, Sjis(kIncludeFailed));
      return;
    }
    // The first record replaces the include event itself: at slot 10, a first of 5 and a count of
    // 3 put records 5, 6 and 7 in slots 10, 11 and 12. A count of zero or less that passed the
    // check copies nothing.
    for (int64_t k = 0; k < count; ++k)
      t.eventTable[static_cast<size_t>(i + k)] = data->records[static_cast<size_t>(first + k)];
  }
}

}  // namespace orvel
