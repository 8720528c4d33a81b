#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace plat {
namespace {

std::string TemporaryName(const std::string& path) {
  return path + ".tmp";
}

// A fresh temporary file for replacing path, open for writing; -1 when path may not be
// replaced or the temporary cannot be made. A temporary of the same name is a stale one
// of ours and goes first; creating exclusively never writes through a link left there.
int OpenTemporary(const std::string& path, const std::string& temp) {
  struct stat st;
  if (path.empty()) return -1;  // no name to rename the temporary to
  if (::stat(path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0))
    return -1;
  ::unlink(temp.c_str());
  return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool WriteAll(int fd, const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<Bytes> ReadFile(FileLayer& files, const std::string& path) {
  ++files.reads;
  return ReadFileBytes(path);
}

bool CanWriteFile(FileLayer&, const std::string& path) {
  const std::string temp = TemporaryName(path);
  const int fd = OpenTemporary(path, temp);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(temp.c_str());
  return true;
}

bool WriteFileAtomically(FileLayer& files, const std::string& path, const Bytes& bytes) {
  ++files.writes;
  const std::string temp = TemporaryName(path);
  const int fd = OpenTemporary(path, temp);
  bool ok = fd >= 0;
  if (ok) {
    ok = WriteAll(fd, bytes);
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
  }
  NoteFileWritten(files.folders, path);
  return ok;
}

}  // namespace plat
