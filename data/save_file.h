// Save files, carry-over between scenes and the temporary state of a relaunch.
#pragma once

namespace orvel {

struct Engine;

inline constexpr char kTempSaveName[] = "orvtemp.bin";

// null name: the file of the current save slot. 1 on success, 0 on failure.
int WriteSaveFile(Engine& engine, const char* name);
int ReadSaveFile(Engine& engine, const char* name);
// Writes "orvtemp.bin" once per relaunch (tempSaveWritten).
void WriteTempSave(Engine& engine);
void RestoreCarryOverData(Engine& engine);

}  // namespace orvel
