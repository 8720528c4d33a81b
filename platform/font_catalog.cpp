#include "platform/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/cp932.h"

namespace plat {
namespace {

// The installed families that stand for the two preset faces.
constexpr const char* kGothicFamily = "IPAGothic";
constexpr const char* kMinchoFamily = "IPAMincho";

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The best scalable file for a family as the font configuration matches it (it
// substitutes a near face when the family is missing).
std::optional<FontFile> MatchFamily(const std::string& family, bool japanese) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  if (japanese) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
    return std::nullopt;
  int index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  return FontFile{reinterpret_cast<const char*>(file), index};
}

// A UTF-8 name in code page 932 when it has an exact form there.
std::optional<std::string> ExactCp932(const std::string& utf8) {
  std::string cp932 = Utf8ToCp932(utf8);
  if (cp932.empty() || Cp932ToUtf8(cp932) != utf8) return std::nullopt;
  return cp932;
}

}  // namespace

std::string CutCp932(std::string_view text, size_t limit) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t n = Cp932CharLength(text.substr(end));
    if (end + n > limit) break;
    end += n;
  }
  return std::string(text.substr(0, end));
}

FontCatalog::FontCatalog() {
  // Reading the font configuration, once a process, loses a few bytes inside the
  // library, which the leak checker of the sanitizer build would report as ours.
#ifdef __SANITIZE_ADDRESS__
  __lsan::ScopedDisabler libraryStartUp;
#endif
  FcInit();
}

const std::vector<FaceEntry>& FontCatalog::faces() {
  if (!listed_) list();
  return faces_;
}

void FontCatalog::list() {
  listed_ = true;
  const std::string gothic(kGothicPresetName), mincho(kMinchoPresetName);
  faces_ = {{gothic, kShiftJisCharSet}, {mincho, kShiftJisCharSet}};

  Pattern pattern(FcPatternCreate());
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, nullptr);
  if (!pattern || !objects) {
    if (objects) FcObjectSetDestroy(objects);
    return;
  }
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcFontSet* set = FcFontList(nullptr, pattern.get(), objects);
  FcObjectSetDestroy(objects);
  if (!set) return;
  // Every family name of every scalable font, Japanese when any of its fonts covers it.
  std::map<std::string, uint8_t> charSets;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcLangSet* langs = nullptr;
    const bool japanese =
        FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    FcChar8* family = nullptr;
    for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
      const std::string utf8 = reinterpret_cast<const char*>(family);
      std::optional<std::string> name = ExactCp932(utf8);
      if (!name) continue;
      const std::string cut = CutCp932(*name, kFaceNameSize - 1);
      if (cut.empty() || cut == gothic || cut == mincho) continue;
      families_.emplace(cut, utf8);  // the first family of a cut name keeps it
      uint8_t& charSet = charSets[cut];
      if (japanese) charSet = kShiftJisCharSet;
    }
  }
  FcFontSetDestroy(set);
  for (const auto& [name, charSet] : charSets) faces_.push_back({name, charSet});
}

std::optional<FontFile> FontCatalog::fileFor(std::string_view cp932Face) {
  if (auto it = files_.find(cp932Face); it != files_.end()) return it->second;
  if (!listed_) list();
  const std::string key(cp932Face);
  std::optional<FontFile> file;
  if (key == kMinchoPresetName) {
    file = MatchFamily(kMinchoFamily, true);
  } else if (auto family = families_.find(key); family != families_.end()) {
    file = MatchFamily(family->second, false);
  } else if (key != kGothicPresetName) {
    file = gothicFile();
  } else {
    file = MatchFamily(kGothicFamily, true);
  }
  files_.emplace(key, file);
  return file;
}

}  // namespace plat
