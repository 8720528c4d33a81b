// The save files of the file commands (the load request, the peek, and the stores of
// single globals and records): each read once a frame, changed in memory, and written
// once, atomically, when the frame's event pass ends. Every read sees the frame's
// writes, so the files end as one write per call would have left them.
#pragma once
#include <string>

#include "engine/file_cache_state.h"

namespace orvel {

struct Engine;

// The file a slot's name stands for, read on its first use this frame; null when the
// name is refused (absolute, or leaving the game's folder): no file, and no write.
CachedSaveFile* SlotFile(Engine& engine, const std::string& cp932Name);
// Readies the file for a change; false, and nothing may change, when a write of it would
// not open.
bool BeginChange(Engine& engine, CachedSaveFile* file);
// Writes every changed file once and forgets the frame's files. Runs when the event pass
// ends, before the frame's requested save, before shut-down and before any other read or
// write of a save file.
void FlushSaveFiles(Engine& engine);

// The path of a slot's save-file name, refused (nullopt) as SlotFile refuses it.
std::optional<std::string> ResolveSlotPath(Engine& engine, const std::string& cp932Name);

}  // namespace orvel
