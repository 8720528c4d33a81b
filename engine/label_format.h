// The formatter of event labels, shared by the 2-D and the 3-D text printers. A label is
// text from game data, so it never reaches printf: every integer conversion in it (d i u
// x X o c, with the flags - + space # 0, a width and a precision of at most 32, and an
// optional h or l) formats the one given value, each time it appears; "%%" gives "%";
// every other "%" is printed as it stands.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvel {

// At most `limit` bytes come out. The format ends at its first 0 byte, and the text ends
// where a %c puts a 0 byte.
std::string FormatLabel(std::string_view cp932Format, int32_t value, size_t limit);

}  // namespace orvel
