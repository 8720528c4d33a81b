// What the fuzz targets share: a fresh engine on the headless host for every input, and a
// folder of their own as the current directory for the readers that open files by name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "platform/bytes.h"
#include "platform/hosts/headless_host.h"

namespace fuzz {

// An engine with small memory budgets, so that no input makes a run slow.
struct FuzzEngine {
  FuzzEngine();
  plat::HeadlessHost host{plat::HeadlessConfig{}};
  orvel::Engine engine{host, plat::ProcessInfo{}};
};

// The input as bytes.
plat::Bytes BytesOf(const uint8_t* data, size_t size);

// While it lives, the current directory is a temporary folder of the process (made on
// first use, removed when the process ends); then the directory the run started in again,
// so the fuzzer's own paths keep their meaning.
class InScratchFolder {
 public:
  InScratchFolder();
  ~InScratchFolder();
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  int previous_;
};
// Writes a file of the current directory.
void WriteFile(const std::string& name, const plat::Bytes& bytes);

}  // namespace fuzz
