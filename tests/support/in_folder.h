// Runs a test with a folder as the current directory, the place of a game's files.
#pragma once
#include <filesystem>
#include <string>

namespace support {

class InFolder {
 public:
  explicit InFolder(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InFolder() { std::filesystem::current_path(saved_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace support
