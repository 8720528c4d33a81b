// The installed font faces as the text layer knows them: listed once, by name in code
// page 932 with the character set each covers, and each listed name resolved to a font
// file through the system's font configuration.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A face name field: 31 bytes and the terminator.
constexpr size_t kFaceNameSize = 32;

// The description a font is made from. Height: above 0 the cell height in pixels, below 0
// the em height, 0 the default; escapement in tenths of a degree, counter-clockwise;
// weight 0 the default, 400 normal, 700 bold.
struct LogFont {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  std::array<char, kFaceNameSize> faceName{};  // code page 932, zero-terminated

  std::string_view face() const { return std::string_view(faceName.data()); }
};

// Character sets of the face list.
constexpr uint8_t kAnsiCharSet = 0;
constexpr uint8_t kShiftJisCharSet = 128;

struct FaceEntry {
  std::string name;  // code page 932, at most 31 bytes
  uint8_t charSet = kAnsiCharSet;
};

struct FontFile {
  std::string path;
  int index = 0;
  bool operator<(const FontFile& o) const {
    return path != o.path ? path < o.path : index < o.index;
  }
};

// A code page 932 text cut to at most `limit` bytes, never between the two bytes of a
// double-byte character.
std::string CutCp932(std::string_view text, size_t limit);

// The names of the two preset faces in code page 932: "標準ゴシック" and "標準明朝".
inline constexpr std::string_view kGothicPresetName =
    "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E";
inline constexpr std::string_view kMinchoPresetName = "\x95\x57\x8F\x80\x96\xBE\x92\xA9";

class FontCatalog {
 public:
  FontCatalog();
  FontCatalog(const FontCatalog&) = delete;
  FontCatalog& operator=(const FontCatalog&) = delete;

  // The preset faces first (both Japanese), then every installed scalable family by name
  // in byte order; names that have no code page 932 form are left out.
  const std::vector<FaceEntry>& faces();
  // The font file of a face: a preset maps to the installed gothic or mincho face, a
  // listed name to its family, any other name (the empty one too) to the gothic face.
  // Looked up once per name; nullopt when the system has no scalable font at all.
  std::optional<FontFile> fileFor(std::string_view cp932Face);
  // The face that stands in for characters another face lacks.
  std::optional<FontFile> gothicFile() { return fileFor(kGothicPresetName); }

 private:
  void list();

  bool listed_ = false;
  std::vector<FaceEntry> faces_;
  std::map<std::string, std::string> families_;  // listed name -> family (UTF-8)
  std::map<std::string, std::optional<FontFile>, std::less<>> files_;
};

}  // namespace plat
