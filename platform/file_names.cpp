#include "platform/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <vector>

#include "platform/cp932.h"

namespace plat {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Reads a folder's entries in its own order, each spelling of a name kept once (the
// first); false when it cannot be opened.
bool ReadFolder(const std::string& dir, FolderListing& listing) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  listing.byLowerName.clear();
  while (dirent* e = ::readdir(d)) listing.byLowerName.emplace(LowerCase(e->d_name), e->d_name);
  ::closedir(d);
  return true;
}

// The folder's listing as the cache holds it, read again when the folder changed; null
// when the folder cannot be read.
const FolderListing* CachedListing(FolderCache& cache, const std::string& dir) {
  struct stat st;
  if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return nullptr;
  auto it = cache.folders.find(dir);
  if (it != cache.folders.end() && it->second.modifiedSeconds == st.st_mtim.tv_sec &&
      it->second.modifiedNanoseconds == st.st_mtim.tv_nsec)
    return &it->second;
  FolderListing listing;
  listing.modifiedSeconds = st.st_mtim.tv_sec;
  listing.modifiedNanoseconds = st.st_mtim.tv_nsec;
  ++cache.folderReads;
  if (!ReadFolder(dir, listing)) {
    cache.folders.erase(dir);
    return nullptr;
  }
  return &(cache.folders[dir] = std::move(listing));
}

// Splits a resolved path into its folder (with the trailing '/', "" for the current
// directory) and its last component.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The entry of a directory whose name equals component without regard to case: from the
// disk, or through the cache, where the files about to be written count too.
bool FindEntry(const std::string& dir, const std::string& component, std::string& found,
               FolderCache* cache) {
  FolderListing read;
  const FolderListing* listing =
      cache ? CachedListing(*cache, dir) : (ReadFolder(dir, read) ? &read : nullptr);
  const std::string lower = LowerCase(component);
  if (listing) {
    auto it = listing->byLowerName.find(lower);
    if (it != listing->byLowerName.end()) {
      found = it->second;
      return true;
    }
  }
  if (!cache) return false;
  for (const std::string& path : cache->pending) {
    auto [folder, name] = SplitPath(path);
    if (folder == dir && LowerCase(name) == lower) {
      found = name;
      return true;
    }
  }
  return false;
}

std::string DataPathSpelling(std::string_view cp932Name) {
  std::string path = Cp932ToUtf8(cp932Name);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// A path that neither starts at the root nor climbs above its start with "..".
bool StaysInside(const std::string& path) {
  if (!path.empty() && path[0] == '/') return false;
  int64_t depth = 0;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string_view part(path.data() + start, slash - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = slash + 1;
  }
  return true;
}

std::string ResolveSpelling(const std::string& path, const std::string& baseDirectory,
                            FolderCache* cache) {
  if (path.empty() || Exists(baseDirectory + path)) return baseDirectory + path;

  std::vector<std::string> parts;
  size_t start = 0;
  bool absolute = path[0] == '/';
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  std::string resolved = absolute ? "/" : baseDirectory;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string prefix = resolved;
    std::string candidate = prefix + parts[i];
    std::string actual;
    if (parts[i] != "." && parts[i] != ".." && !Exists(candidate) &&
        FindEntry(prefix, parts[i], actual, cache))
      candidate = prefix + actual;
    resolved = candidate;
    if (i + 1 < parts.size()) resolved += '/';
  }
  return resolved;
}

}  // namespace

std::string ResolveDataPath(std::string_view cp932Name, const std::string& baseDirectory,
                            FolderCache* cache) {
  return ResolveSpelling(DataPathSpelling(cp932Name), baseDirectory, cache);
}

std::optional<std::string> ResolveDataPathInside(std::string_view cp932Name, FolderCache* cache) {
  const std::string path = DataPathSpelling(cp932Name);
  if (!StaysInside(path)) return std::nullopt;
  return ResolveSpelling(path, "", cache);
}

void NotePendingFile(FolderCache& cache, const std::string& path) {
  cache.pending.insert(path);
}

void NoteFileWritten(FolderCache& cache, const std::string& path) {
  cache.pending.erase(path);
  cache.folders.erase(SplitPath(path).first);
}

}  // namespace plat
