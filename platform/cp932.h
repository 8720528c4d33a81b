// Code page 932 (the games' text encoding) to and from UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// Bytes that do not convert become '?' (one per undecodable byte), so a bad text from
// data can still be shown.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace plat
