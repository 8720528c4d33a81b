// Pack files: the entry named by the first one the file holds, and a name it may not
// hold, made into surfaces of a 16-bit screen.
#include <cstring>

#include "draw/screen.h"
#include "draw/surfaces.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InScratchFolder here;
  fuzz::WriteFile("p.pak", fuzz::BytesOf(data, size));
  fuzz::FuzzEngine f;
  orvel::Engine& e = f.engine;
  plat::WindowSpec layout;
  layout.clientWidth = 64;
  layout.clientHeight = 48;
  f.host.createWindow(layout);
  e.app.mainWindow = true;
  e.app.exclusiveMode = 0;
  if (orvel::elDraw::Screen(e, 64, 48, 1) != 1) return 0;
  e.draw.packFileName = "p.pak";
  std::string first;
  if (size > 4)
    first.assign(reinterpret_cast<const char*>(data + 4),
                 strnlen(reinterpret_cast<const char*>(data + 4), size - 4));
  for (const std::string& name : {first, std::string("NONE")}) {
    const int made = orvel::elDraw::SwapPack(e, name, 0, orvel::PlainSurface);
    if (made >= orvel::kFirstObjectSurface) orvel::elDraw::ReleaseObject(e, made);
  }
  return 0;
}
