// Writes RGB pictures as PNG files (the headless host's frame captures).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// rgb holds width x height pixels of three bytes each, rows top to bottom.
bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace plat
