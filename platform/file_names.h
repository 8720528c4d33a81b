// File names from game data: code page 932, Windows separators, and a file system that
// ignores case. They become real paths here.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat {

// What a folder held when it was last read: its modification time, and for each name in
// ASCII lower case the first entry of that spelling in the folder's own order.
struct FolderListing {
  int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  std::unordered_map<std::string, std::string> byLowerName;
};

// Folder listings kept between lookups, each read again only once its folder's
// modification time has changed or the folder was written to; and the files about to be
// written, which lookups find as though they existed already.
struct FolderCache {
  std::map<std::string, FolderListing> folders;  // by the folder as resolved, "" current
  std::set<std::string> pending;                 // paths as resolved
  int64_t folderReads = 0;                       // folders read from the disk
};

// Converts to UTF-8, turns '\' into '/', and when the exact path does not exist looks
// each component up without regard to ASCII case. A name that matches nothing comes
// back converted, so opening it fails as it would have.
// With a base directory (taken as it stands, ending in '/'), the name is looked up below it.
// With a cache, folders are read through it (and its pending files count as present).
std::string ResolveDataPath(std::string_view cp932Name, const std::string& baseDirectory = "",
                            FolderCache* cache = nullptr);
// The same for a name that must stay inside the current directory: nullopt for an
// absolute name and for one whose ".." components climb above where it starts.
std::optional<std::string> ResolveDataPathInside(std::string_view cp932Name, FolderCache* cache);

// A file about to be written: lookups through the cache find it from now on.
void NotePendingFile(FolderCache& cache, const std::string& path);
// A file that was written (or failed to be): its folder is read again on the next lookup.
void NoteFileWritten(FolderCache& cache, const std::string& path);

}  // namespace plat
