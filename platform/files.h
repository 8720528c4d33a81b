// The counted file layer of the files a game writes (its saves and the temporary state):
// reads, lookups through kept folder listings, and atomic replacements that respect the
// player's read-only files. Tests read the counts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/bytes.h"
#include "platform/file_names.h"

namespace plat {

struct FileLayer {
  FolderCache folders;
  int64_t reads = 0;   // files read
  int64_t writes = 0;  // files written, each an atomic replacement
};

// The whole file; nullopt when it cannot be opened or read.
std::optional<Bytes> ReadFile(FileLayer& files, const std::string& path);

// Whether a write of the path would get under way: false for an existing file whose mode
// has no write bit (whoever runs the program: a read-only file stays the player's), for a
// folder, and where its temporary file cannot be made. Leaves nothing behind.
bool CanWriteFile(FileLayer& files, const std::string& path);

// Replaces the file through a temporary file beside it (the name + ".tmp"; one that an
// earlier, killed run left behind is removed first), so a failed write leaves the old
// file as it was. False when CanWriteFile would be, or any step of the write fails.
bool WriteFileAtomically(FileLayer& files, const std::string& path, const Bytes& bytes);

}  // namespace plat
