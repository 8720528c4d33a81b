// File names from game data: code page 932, Windows separators, and a file system that
// ignores case. They become real paths here.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// Converts to UTF-8, turns '\' into '/', and when the exact path does not exist looks
// each component up without regard to ASCII case. A name that matches nothing comes
// back converted, so opening it fails as it would have.
// With a base directory (taken as it stands, ending in '/'), the name is looked up below it.
std::string ResolveDataPath(std::string_view cp932Name, const std::string& baseDirectory = "");

}  // namespace plat
