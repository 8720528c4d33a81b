// State of the system services: the program's base directory and the confinement of
// the cursor; and the banner every message box carries.
#pragma once
#include <cstdint>
#include <string>

#include "platform/geometry.h"

namespace orvel {

// The banner: the caption of every message box.
inline constexpr char kBanner[] = "Orvel-Engine v2.4.4";

struct SystemState {
  std::string baseDirectory;  // the program's directory with a trailing separator
  plat::Rect cursorClipRect;
  int32_t cursorConfined = 0;
};

}  // namespace orvel
