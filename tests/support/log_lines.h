// The lines of a headless log file, read again at each look, from a mark on.
#pragma once
#include <fstream>
#include <string>
#include <vector>

namespace support {

class LogLines {
 public:
  explicit LogLines(std::string path) : path_(std::move(path)) {}
  std::vector<std::string> all() const {
    std::vector<std::string> lines;
    std::ifstream in(path_);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // Later lines only.
  void mark() { mark_ = all().size(); }
  // The lines since the mark that begin with the prefix.
  std::vector<std::string> since(const std::string& prefix = "") const {
    std::vector<std::string> lines = all(), out;
    for (size_t i = mark_; i < lines.size(); ++i)
      if (lines[i].compare(0, prefix.size(), prefix) == 0) out.push_back(lines[i]);
    return out;
  }

 private:
  std::string path_;
  size_t mark_ = 0;
};

}  // namespace support
