// An engine with its screen set up on the headless host, in-process, for the drawing
// tests; the message boxes it shows are kept.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "draw/screen.h"
#include "draw/surfaces.h"
#include "engine/engine.h"
#include "platform/cp932.h"
#include "platform/hosts/headless_host.h"

namespace support {

class CapturingHost : public plat::HeadlessHost {
 public:
  CapturingHost() : plat::HeadlessHost(plat::HeadlessConfig{}) {}
  plat::BoxAnswer messageBox(bool owned, plat::BoxIcon icon, plat::BoxButtons buttons,
                             std::string_view caption, std::string_view text) override {
    messages.push_back(plat::Cp932ToUtf8(text));
    return plat::HeadlessHost::messageBox(owned, icon, buttons, caption, text);
  }
  std::vector<std::string> messages;  // UTF-8
};

struct DrawEngine {
  // A windowed screen of the size at 16 or 32 bits; baseDir is the program directory;
  // surfaceBudget the pixel memory all surfaces may take.
  DrawEngine(bool depth32, int width = 640, int height = 480,
             const std::string& baseDir = "/nonexistent/",
             uint64_t surfaceBudget = orvel::kSurfaceBudget)
      : engine(host, plat::ProcessInfo{"", "", baseDir, ""}) {
    engine.budget.surfaceBytes = surfaceBudget;
    plat::WindowSpec layout;
    layout.clientWidth = width;
    layout.clientHeight = height;
    host.createWindow(layout);
    engine.app.mainWindow = true;
    engine.app.exclusiveMode = 0;
    engine.app.colorDepth32 = depth32 ? 1 : 0;
    ok = orvel::elDraw::Screen(engine, width, height, 1) == 1;
  }
  // The scratch surface and the system font, as a game's start makes them.
  void addScratchAndSystemFont() {
    engine.app.scratchSurfaceSize = std::max(engine.draw.screenWidth, engine.draw.screenHeight);
    const int side = engine.app.scratchSurfaceSize;
    engine.draw.scratchSurface =
        orvel::elDraw::CreateObject(engine, side, side, orvel::SystemMemorySurface);
    engine.draw.systemFontSurface =
        orvel::elDraw::LoadObject(engine, "SYSFONT", orvel::PlainSurface, nullptr);
  }
  orvel::DrawState& draw() { return engine.draw; }
  plat::Surface& back() { return *engine.draw.backBuffer; }
  plat::Surface& surface(int index) {
    return *engine.draw.surfaces[static_cast<size_t>(index)].surface;
  }

  CapturingHost host;
  orvel::Engine engine;
  bool ok = false;
};

}  // namespace support
