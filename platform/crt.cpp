/*
 * Reads a decimal in 64 bits and clamps to int32 only after the sign is applied, so -2147483648
 * comes out exactly.
 */
#include "platform/crt.h"

#include <cmath>
#include <limits>

namespace plat {

int32_t ParseDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The cap lies beyond both int32 limits, so a capped value still saturates, and ten times it
    // stays far inside int64.
    if (value > int64_t{1} << 32) value = int64_t{1} << 32;  // saturated; keep reading digits
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace plat
