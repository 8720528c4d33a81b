/*
 * Turns a label's format and one integer into text with a small printf-like interpreter of its
 * own. FormatLabel walks the format; at each "%" Parse reads the specification into a Conversion,
 * and Format turns that and the value into a padded field, which is appended up to the limit. No
 * state outlives a call.
 */
#include "engine/label_format.h"

#include <cstdlib>

namespace orvel {
namespace {

constexpr int kFieldLimit = 32;  // widest width and precision

struct Conversion {
  bool left = false, plus = false, space = false, alternate = false, zero = false;
  int width = 0;
  int precision = -1;  // -1: none given
  bool shortValue = false;
  char kind = 0;
};

// Reads the conversion after a "%" starting at `i`; false when it is not one we format.
bool Parse(std::string_view f, size_t i, Conversion* out, size_t* next) {
  Conversion c;
  for (; i < f.size(); ++i) {
    const char ch = f[i];
    if (ch == '-') {
      c.left = true;
    } else if (ch == '+') {
      c.plus = true;
    } else if (ch == ' ') {
      c.space = true;
    } else if (ch == '#') {
      c.alternate = true;
    } else if (ch == '0') {
      c.zero = true;
    } else {
      break;
    }
  }
  // Without digits the value is 0, so "%.d" has precision 0. The limit is tested after each digit,
  // so the number never passes 329 and cannot overflow.
  auto number = [&](int* value) {
    *value = 0;
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) {
      *value = *value * 10 + (f[i] - '0');
      if (*value > kFieldLimit) return false;
    }
    return true;
  };
  if (!number(&c.width)) return false;
  if (i < f.size() && f[i] == '.') {
    ++i;
    if (!number(&c.precision)) return false;
  }
  if (i < f.size() && f[i] == 'h') {
    c.shortValue = true;
    ++i;
  } else if (i < f.size() && f[i] == 'l') {
    ++i;  // long is 32 bits, as the value is
  }
  if (i >= f.size()) return false;
  c.kind = f[i];
  switch (c.kind) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c':
      break;
    default:
      return false;
  }
  *out = c;
  *next = i + 1;
  return true;
}

// Remainders come lowest digit first, hence the reversal: 26 in base 16 gives "a", "1", then "1a".
// The loop body runs once even for 0, which gives "0".
std::string Digits(uint64_t magnitude, unsigned base, bool upper) {
  const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string reversed;
  do {
    reversed.push_back(symbols[magnitude % base]);
    magnitude /= base;
  } while (magnitude != 0);
  return std::string(reversed.rbegin(), reversed.rend());
}

// The field of one conversion of `value`, padded to its width.
std::string Format(const Conversion& c, int32_t value) {
  auto pad = [&](std::string body, size_t prefixLength, bool zeros) {
    const size_t width = static_cast<size_t>(c.width);
    if (body.size() >= width) return body;
    const size_t n = width - body.size();
    // Tested before the zeros, so "-" overrides "0".
    if (c.left) return body.append(n, ' ');
    // Zeros go between sign and digits: -5 with "%05d" becomes "-0005".
    if (zeros) return body.insert(prefixLength, n, '0');
    return body.insert(0, n, ' ');
  };
  if (c.kind == 'c') return pad(std::string(1, static_cast<char>(value & 0xFF)), 0, false);

  std::string prefix;
  uint64_t magnitude = 0;
  if (c.kind == 'd' || c.kind == 'i') {
    // In 64 bits the lowest 32-bit value can be negated without overflow.
    const int64_t v = c.shortValue ? static_cast<int16_t>(value) : value;
    magnitude = static_cast<uint64_t>(v < 0 ? -v : v);
    if (v < 0) {
      prefix = "-";
    } else if (c.plus) {
      prefix = "+";
    } else if (c.space) {
      prefix = " ";
    }
  } else {
    // Unsigned kinds read the bits: -1 with "%u" gives 4294967295, with "%hu" 65535.
    magnitude = c.shortValue ? static_cast<uint16_t>(value) : static_cast<uint32_t>(value);
  }
  const unsigned base = c.kind == 'o' ? 8 : (c.kind == 'x' || c.kind == 'X') ? 16 : 10;
  std::string digits =
      c.precision == 0 && magnitude == 0 ? std::string() : Digits(magnitude, base, c.kind == 'X');
  if (c.precision > 0 && digits.size() < static_cast<size_t>(c.precision))
    digits = std::string(static_cast<size_t>(c.precision) - digits.size(), '0') + digits;
  // Runs after the precision's zeros, so 8 with "%#.3o" stays "010" and gains no second zero.
  if (c.alternate && c.kind == 'o' && (digits.empty() || digits[0] != '0')) digits = '0' + digits;
  if (c.alternate && magnitude != 0 && c.kind == 'x') prefix = "0x";
  if (c.alternate && magnitude != 0 && c.kind == 'X') prefix = "0X";
  // A given precision switches the "0" flag off: 7 with "%05.2d" is "07" after three spaces.
  return pad(prefix + digits, prefix.size(), c.zero && c.precision < 0);
}

}  // namespace

std::string FormatLabel(std::string_view f, int32_t value, size_t limit) {
  std::string out;
  // Appends up to the limit; false once the text has ended at a 0 byte.
  auto put = [&](std::string_view bytes) {
    for (char b : bytes) {
      if (b == '\0') return false;
      if (out.size() < limit) out.push_back(b);
    }
    return true;
  };
  for (size_t i = 0; i < f.size() && f[i] != '\0' && out.size() < limit;) {
    if (f[i] != '%') {
      put(f.substr(i, 1));
      ++i;
      continue;
    }
    if (i + 1 < f.size() && f[i + 1] == '%') {
      put("%");
      i += 2;
      continue;
    }
    Conversion c;
    size_t next = 0;
    // Only the "%" is consumed on refusal, so the characters after it are copied as plain text.
    if (!Parse(f, i + 1, &c, &next)) {
      put("%");
      ++i;
      continue;
    }
    // Padding placed before a %c's 0 byte is already in the text and stays.
    if (!put(Format(c, value))) break;
    i = next;
  }
  return out;
}

}  // namespace orvel
