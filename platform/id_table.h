// Objects kept under small ids: id n names entry n - 1, 0 names none, and a freed entry
// is the first one a new object takes.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

template <typename T>
uint32_t TakeId(std::vector<std::unique_ptr<T>>& table, std::unique_ptr<T> object) {
  auto free = std::find(table.begin(), table.end(), nullptr);
  if (free == table.end()) free = table.insert(table.end(), nullptr);
  *free = std::move(object);
  return static_cast<uint32_t>(free - table.begin() + 1);
}

template <typename T>
T* FindId(const std::vector<std::unique_ptr<T>>& table, uint32_t id) {
  return id == 0 || id > table.size() ? nullptr : table[id - 1].get();
}

}  // namespace plat
