// The listings behind the dispatch tables: one row per number, in number order, each
// giving the number, the name and the handler installed in that slot. Checked while
// compiling: row k holds number k (a row left out shows as a number out of place).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvel {

template <typename Handler>
struct NumberedRow {
  int32_t number;
  std::string_view name;
  Handler handler;
};

template <typename Row, size_t N>
constexpr bool RowsInNumberOrder(const std::array<Row, N>& rows) {
  for (size_t k = 0; k < N; ++k)
    if (rows[k].number != static_cast<int32_t>(k)) return false;
  return true;
}

// The name of row number, or an empty name for a number outside the listing.
template <typename Row, size_t N>
constexpr std::string_view NameOfRow(const std::array<Row, N>& rows, int32_t number) {
  if (number < 0 || static_cast<size_t>(number) >= N) return {};
  return rows[static_cast<size_t>(number)].name;
}

// Every row's handler into its slot.
template <typename Row, typename Handler, size_t N>
void InstallRows(const std::array<Row, N>& rows, std::array<Handler, N>& table) {
  for (const Row& row : rows) table[static_cast<size_t>(row.number)] = row.handler;
}

}  // namespace orvel
