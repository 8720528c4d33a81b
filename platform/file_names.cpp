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

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The entry of a directory whose name equals component without regard to case.
bool FindEntry(const std::string& dir, const std::string& component, std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (SameIgnoringCase(e->d_name, component)) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

}  // namespace

std::string ResolveDataPath(std::string_view cp932Name, const std::string& baseDirectory) {
  std::string path = Cp932ToUtf8(cp932Name);
  for (char& c : path)
    if (c == '\\') c = '/';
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
        FindEntry(prefix.empty() ? "" : prefix, parts[i], actual))
      candidate = prefix + actual;
    resolved = candidate;
    if (i + 1 < parts.size()) resolved += '/';
  }
  return resolved;
}

}  // namespace plat
