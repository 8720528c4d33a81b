/*
 * Sets up what a fuzz run needs around the engine: budgets, input bytes and a scratch directory
 * that is entered and left by scope. A setup step that fails aborts the process.
 */
#include "fuzz/support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace fuzz {

FuzzEngine::FuzzEngine() {
  engine.budget.particleBytes = 1 << 20;
  engine.budget.surfaceBytes = 64 << 20;
  engine.budget.pictureBytes = 16 << 20;
  engine.budget.soundBytes = 4 << 20;
}

plat::Bytes BytesOf(const uint8_t* data, size_t size) {
  return plat::Bytes(data, data + size);
}

namespace {

// The scratch folder of this process, removed at its end.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvel-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

InScratchFolder::InScratchFolder() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // Static, so all inputs of a process share one folder, and files stay in it from one input to
  // the next.
  static ScratchFolder folder;
  // previous_ was opened before this chdir, so it still refers to the starting directory.
  if (previous_ < 0 || folder.path.empty() || chdir(folder.path.c_str()) != 0) std::abort();
}

InScratchFolder::~InScratchFolder() {
  // Carrying on would leave the fuzzer's relative paths pointing into the scratch folder.
  if (fchdir(previous_) != 0) std::abort();
  close(previous_);
}

void WriteFile(const std::string& name, const plat::Bytes& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace fuzz
