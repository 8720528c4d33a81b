// Text files: the strings of the typewriter boxes and message windows, separated by
// "%%", optionally stored inverted.
#pragma once
#include <string>
#include <vector>

#include "platform/bytes.h"

namespace orvel {

struct Engine;

// The strings of a text file's bytes: every string ended by a separator, in order.
std::vector<std::string> SplitTextFile(const plat::Bytes& bytes);
// Reads the file into the scene's text strings (replacing those of an earlier file);
// a missing file shows the text message and sets fatalError.
void LoadTextFile(Engine& engine, const std::string& cp932Name);

}  // namespace orvel
