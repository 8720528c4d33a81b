// What a scene change carries into the next scene: the banks of events and the data
// tables marked to be kept.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace orvel {

// One event's words of the f, b, i and l banks, carried into the next scene.
struct CarryRecord {
  bool valid = false;
  std::array<uint32_t, 172> words{};
};

struct CarryOverState {
  bool exists = false;  // carryVariables: taken at step 0 of a scene load
  std::vector<CarryRecord> carryVariables;
  std::vector<std::array<uint8_t, 1024>> carryTables;
  std::vector<int32_t> carryTableIndices;
};

}  // namespace orvel
