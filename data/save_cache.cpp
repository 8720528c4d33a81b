/*
 * Keeps save files in memory between flushes, so that repeated changes to one file cost a single
 * write. SlotFile finds or reads a file, BeginChange must succeed before its bytes are altered,
 * and FlushSaveFiles writes and forgets.
 */
#include "data/save_cache.h"

#include "engine/engine.h"
#include "platform/file_names.h"
#include "platform/files.h"

namespace orvel {

std::optional<std::string> ResolveSlotPath(Engine& engine, const std::string& cp932Name) {
  return plat::ResolveDataPathInside(cp932Name, &engine.fileCache.files.folders);
}

CachedSaveFile* SlotFile(Engine& engine, const std::string& cp932Name) {
  FileCacheState& c = engine.fileCache;
  if (auto it = c.byName.find(cp932Name); it != c.byName.end()) return it->second;
  CachedSaveFile* file = nullptr;
  if (std::optional<std::string> path = ResolveSlotPath(engine, cp932Name)) {
    // Different names that resolve to one path share one entry, so a change made through either is
    // seen through both.
    auto [at, fresh] = c.byPath.try_emplace(*path);
    file = &at->second;
    if (fresh) {
      file->path = *path;
      file->bytes = plat::ReadFile(c.files, *path);
    }
  }
  // A refused name is stored as null, which spares resolving it again before the next flush.
  c.byName.emplace(cp932Name, file);
  return file;
}

bool BeginChange(Engine& engine, CachedSaveFile* file) {
  FileCacheState& c = engine.fileCache;
  if (!file) return false;
  // A negative value means not yet tested; the answer is kept until the flush.
  if (file->writable < 0) file->writable = plat::CanWriteFile(c.files, file->path) ? 1 : 0;
  if (file->writable == 0) return false;
  if (!file->changed) {
    file->changed = true;
    c.changed.push_back(file);
    // A new file: lookups of its name in other spellings find it, as they would on disk.
    if (!file->bytes) plat::NotePendingFile(c.files.folders, file->path);
  }
  return true;
}

void FlushSaveFiles(Engine& engine) {
  FileCacheState& c = engine.fileCache;
  for (CachedSaveFile* file : c.changed)
    plat::WriteFileAtomically(c.files, file->path, file->bytes ? *file->bytes : plat::Bytes{});
  // The lists hold pointers into byPath, so they go together with it. A CachedSaveFile pointer
  // must not be kept across a flush.
  c.changed.clear();
  c.byName.clear();
  c.byPath.clear();
  c.files.folders.pending.clear();
}

}  // namespace orvel
