// Code page 932 (the games' text encoding) to and from UTF-8, and character by character
// for the text renderer.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

// Bytes that do not convert become '?' (one per undecodable byte), so a bad text from
// data can still be shown.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

// The first byte of a double-byte character.
constexpr bool IsCp932LeadByte(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The bytes of the character that starts a text: 2 for a lead byte with a byte after it,
// else 1 (0 for an empty text).
inline size_t Cp932CharLength(std::string_view text) {
  if (text.empty()) return 0;
  return IsCp932LeadByte(static_cast<uint8_t>(text[0])) && text.size() > 1 ? 2 : 1;
}

// Decodes one character at a time into a Unicode code point. The double-byte rows are
// converted through iconv the first time a character of the row is asked for and kept.
class Cp932Decoder {
 public:
  Cp932Decoder();
  ~Cp932Decoder();
  Cp932Decoder(const Cp932Decoder&) = delete;
  Cp932Decoder& operator=(const Cp932Decoder&) = delete;

  // The code point of the character at the start of text, and its length in *bytes
  // (Cp932CharLength); '?' for bytes that name no character.
  uint32_t decode(std::string_view text, size_t* bytes);

 private:
  using Row = std::array<uint32_t, 256>;
  const Row& row(uint8_t lead);
  std::array<std::unique_ptr<Row>, 256> rows_;
};

}  // namespace plat
