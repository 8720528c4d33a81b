#include "data/text_file.h"

#include <new>

#include "engine/engine.h"
#include "engine/system_services.h"
#include "platform/file_names.h"

namespace orvel {

std::vector<std::string> SplitTextFile(const plat::Bytes& bytes) {
  std::string text;
  if (!bytes.empty() && bytes[0] == 0xFF) {
    text.reserve(bytes.size() - 1);
    for (size_t i = 1; i < bytes.size(); ++i) text += static_cast<char>(~bytes[i]);
  } else {
    text.assign(bytes.begin(), bytes.end());
  }
  std::vector<std::string> strings;
  size_t start = 0;
  for (size_t i = 0; i + 1 < text.size();) {
    if (text[i] == '%' && text[i + 1] == '%') {
      strings.push_back(text.substr(start, i - start));
      i += 2;
      start = i;
    } else {
      ++i;
    }
  }
  return strings;  // the text after the last separator is not kept
}

void LoadTextFile(Engine& engine, const std::string& cp932Name) {
  try {
    if (auto bytes = plat::ReadFileBytes(plat::ResolveDataPath(cp932Name))) {
      engine.scene.textStrings = SplitTextFile(*bytes);
      return;
    }
  } catch (const std::bad_alloc&) {
    // more text than the memory to be had holds: the file cannot be read
  }
  ShowFatalMessage(engine,
                   Sjis("テキストファイルが開けませんでした。\nアプリケーションを終了します。"));
}

}  // namespace orvel
