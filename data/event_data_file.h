// Event data files: the packed image of a scene's event table, with a header of counts
// and a trailer holding the view rectangle and the colour-key rule. Include events
// name further files of the same form.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/event_record.h"
#include "platform/bytes.h"
#include "platform/geometry.h"

namespace orvel {

struct Engine;

constexpr size_t kEventHeaderSize = 24;
constexpr size_t kEventTrailerSize = 20;

// The six header counts, in file order.
struct EventFileHeader {
  int32_t eventCount = 0;
  int32_t mainEventCount = 0;
  int32_t reserved2 = 0, reserved3 = 0;
  int32_t layerEventFirst = 0, layerEventCount = 0;
};

struct EventFileTrailer {
  plat::Rect viewRect;
  uint32_t colorKeyWord = 0;  // mode in the low byte, then red, green, blue
};

struct EventData {
  EventFileHeader header;
  std::vector<Event> records;
  EventFileTrailer trailer;
};

// The unpacked contents of an event data or include file; nullopt when the file is
// not one (too short, or a count its size cannot hold).
std::optional<EventData> ParseEventData(const plat::Bytes& file);

// Writing: the header, the records and the trailer in their file layout.
void AppendHeader(plat::Bytes& out, const EventFileHeader& h);
void AppendTrailer(plat::Bytes& out, const EventFileTrailer& t);
EventFileHeader HeaderFromBytes(const uint8_t* p);
EventFileTrailer TrailerFromBytes(const uint8_t* p);

// Reads the scene's event data file into the event table; on failure shows its
// message and sets fatalError.
void LoadEventDataFile(Engine& engine, const std::string& cp932Name);
// Expands every include event of the table; on failure shows its messages and sets
// fatalError.
void LoadIncludeEvents(Engine& engine);

// The header counts and trailer of the table in the engine, and back.
EventFileHeader CurrentHeader(const Engine& engine);
EventFileTrailer CurrentTrailer(const Engine& engine);
void ApplyHeader(Engine& engine, const EventFileHeader& h);
void ApplyTrailer(Engine& engine, const EventFileTrailer& t);

}  // namespace orvel
