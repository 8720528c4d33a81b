// Save files, carry-over between scenes and the temporary state of a relaunch.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/event_data_file.h"
#include "platform/bytes.h"

namespace orvel {

struct Engine;

inline constexpr char kTempSaveName[] = "orvtemp.bin";
constexpr size_t kSaveGlobalsOffset = 4;
constexpr size_t kSaveHeaderOffset = 404;
constexpr size_t kSaveRecordsOffset = 428;

// The main part of a save file: scene, globals, header, records, trailer.
struct SaveMain {
  int32_t scene = 0;
  std::array<int32_t, 100> globals{};
  EventFileHeader header;
  std::vector<Event> records;
  EventFileTrailer trailer;
  size_t endOffset = 0;  // where the chunks begin
};

// The main part of a file's bytes; nullopt when it is cut short or its count is bad.
std::optional<SaveMain> ParseSaveMain(const plat::Bytes& bytes);
// Where the main part of a file's bytes ends and its chunks begin; nullopt as above.
std::optional<size_t> SaveMainEnd(const plat::Bytes& bytes);
void AppendSaveMain(plat::Bytes& out, const SaveMain& main);

// The file of a save slot: the caller's name, else the scene's type-800 record of the
// slot, else "save" + slot + ".dat".
std::string SaveFileName(const Engine& engine, const char* name, int32_t slot);

// The bytes of a save of the running scene: main part, particle and map chunks.
plat::Bytes BuildSaveFile(Engine& engine);

// null name: the file of the current save slot (a refused slot name is a failed write
// and a missing file). 1 on success, 0 on failure.
int WriteSaveFile(Engine& engine, const char* name);
int ReadSaveFile(Engine& engine, const char* name);
// Reads a save file's bytes over the scene just loaded, as ReadSaveFile does.
int ReadSaveBytes(Engine& engine, const plat::Bytes& bytes);
// Writes "orvtemp.bin" once per relaunch (tempSaveWritten).
void WriteTempSave(Engine& engine);

void SaveCarryOverData(Engine& engine);
void RestoreCarryOverData(Engine& engine);

}  // namespace orvel
