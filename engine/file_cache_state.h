// State of the files the game writes: the counted file layer with its folder listings,
// and the save files that this frame's file commands have read and changed.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/bytes.h"
#include "platform/files.h"

namespace orvel {

// A save file as this frame's file commands see it.
struct CachedSaveFile {
  std::string path;                  // as resolved
  std::optional<plat::Bytes> bytes;  // nullopt: no such file, or it cannot be read
  int32_t writable = -1;             // whether a write of it opens: -1 not asked yet
  bool changed = false;              // to be written when the event pass ends
};

struct FileCacheState {
  plat::FileLayer files;
  // This frame's save files: by the name a slot gave (null for a refused name) and by
  // path; the changed ones in the order of their first change.
  std::unordered_map<std::string, CachedSaveFile*> byName;
  std::map<std::string, CachedSaveFile> byPath;
  std::vector<CachedSaveFile*> changed;
};

}  // namespace orvel
