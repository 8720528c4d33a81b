// A screen with the font list, the scratch surface and a small event table, for the
// tests of the text layer, the typewriter and the message windows: texts are given in
// UTF-8, images are made blank in place, and ink is counted by colour.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "draw/fonts.h"
#include "draw/surfaces.h"
#include "engine/engine.h"
#include "events/event_table.h"
#include "platform/cp932.h"
#include "tests/support/draw_engine.h"
#include "vars/variables.h"

namespace support {

// Where pixels of one colour lie: their count and bounding box.
struct Ink {
  int count = 0;
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;  // inclusive
};

struct TextEngine {
  explicit TextEngine(bool depth32, int eventCount = 8) : d(depth32) {
    orvel::InstallVariables(engine.vars);
    orvel::elDraw::InitFonts(engine);
    engine.app.scratchSurfaceSize = 640;
    engine.draw.scratchSurface =
        orvel::elDraw::CreateObject(engine, 640, 640, orvel::SystemMemorySurface);
    orvel::AllocateEventTable(engine.events, eventCount);
    engine.events.mainEventCount = eventCount;
  }

  orvel::Event& event(int32_t i) { return engine.events.eventTable[static_cast<size_t>(i)]; }
  void texts(const std::vector<std::string>& utf8) {
    engine.scene.textStrings.clear();
    for (const std::string& t : utf8) engine.scene.textStrings.push_back(plat::Utf8ToCp932(t));
  }
  // Scene images 0 .. n - 1 of the size, each with a blank first copy; with copies, a
  // blank second copy too.
  void images(int n, int w, int h, bool copies = true) {
    orvel::SceneState& s = engine.scene;
    s.sceneImageTotal = s.imageCount = n;
    s.imageSurfaces.assign(static_cast<size_t>(2 * n), 0);
    s.imageTextures.assign(static_cast<size_t>(n), orvel::ImageTexture{});
    for (int k = 0; k < n; ++k) {
      s.imageSurfaces[static_cast<size_t>(k)] =
          orvel::elDraw::CreateObject(engine, w, h, orvel::PlainSurface);
      if (copies)
        s.imageSurfaces[static_cast<size_t>(n + k)] =
            orvel::elDraw::CreateObject(engine, w, h, orvel::SystemMemorySurface);
    }
  }
  // Scene image k as the scene record it was loaded from names it (no file needed).
  void imageName(int k, const char* name) {
    std::vector<orvel::SceneRecord>& records = engine.sceneFile.records;
    if (records.size() <= static_cast<size_t>(k)) records.resize(static_cast<size_t>(k) + 1);
    orvel::SceneRecord& r = records[static_cast<size_t>(k)];
    r.type = orvel::ResourceImage;
    std::snprintf(r.value.data(), r.value.size(), "%s", name);
    engine.scene.imageTextures[static_cast<size_t>(k)].sceneRecordIndex = k;
  }
  // Event i active, showing image 0, its box and frame the top-left w x h of it.
  orvel::Event& boxed(int32_t i, int w, int h) {
    orvel::Event& e = event(i);
    e.set(orvel::fld::state, orvel::EventActive);
    e.set(orvel::fld::cHitX2, w - 1);
    e.set(orvel::fld::cHitY2, h - 1);
    e.set(orvel::fld::frameWidth, w);
    e.set(orvel::fld::frameHeight, h);
    return e;
  }
  plat::Surface& surface(int32_t index) { return d.surface(index); }
  plat::Surface& imageSurface(int k) {
    return surface(engine.scene.imageSurfaces[static_cast<size_t>(k)]);
  }

  // The pixels of a colour (0x00BBGGRR as the surface's format keeps it) in a surface.
  static Ink InkOf(const plat::Surface& s, uint32_t colour) {
    const uint32_t pixel = plat::PixelFromColor(s.format(), colour);
    Ink ink;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        if (s.pixelAt(x, y) == pixel) {
          ++ink.count;
          ink.left = std::min(ink.left, x);
          ink.top = std::min(ink.top, y);
          ink.right = std::max(ink.right, x);
          ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }

  DrawEngine d;
  orvel::Engine& engine = d.engine;
};

}  // namespace support
