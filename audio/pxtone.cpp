/*
 * Binds a tune library that may be absent: its module is loaded, its functions are looked up by
 * name, and later calls go through the pointers kept in the engine's pxtone state. The module
 * handle in that state is the on/off switch, since starting and releasing return at once when it
 * is null. Binding therefore has to come before the start, and the release comes last.
 */
#include "audio/pxtone.h"

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/system_services.h"

namespace orvel {

// The position of a name here is its index in `found`, so a change of order must be made in both
// places.
const char* const kPxtoneEntryNames[12] = {
    "pxtone_Ready",        "pxtone_Reset",
    "pxtone_Release",      "pxtone_Tune_Load",
    "pxtone_Tune_Release", "pxtone_Tune_Start",
    "pxtone_Tune_Fadeout", "pxtone_Tune_SetVolume",
    "pxtone_Tune_Stop",    "pxtone_Tune_IsStreaming",
    "pxtone_Tune_SetLoop", "pxtone_GetLastError",
};

void BindPxtone(Engine& engine) {
  PxtoneState& px = engine.pxtone;
  plat::ModuleLoader& loader = engine.host.modules();
  // Code comes only from beside the executable itself or from the system, never from
  // the game's folder, which the program directory may be.
  px.pxtoneModule = loader.load("pxtone.dll", engine.process.executableDirectory);
  if (!px.pxtoneModule) return;
  // Collected here first, so the entry table is filled only once all twelve have been found.
  void* found[12];
  for (int i = 0; i < 12; ++i) {
    found[i] = loader.symbol(px.pxtoneModule, kPxtoneEntryNames[i]);
    if (!found[i]) {
      ShowMessage(engine, false, Sjis("pxtone.dllを正常に読み込めませんでした。"));
      // The library stays loaded; pxtone is off for the whole run.
      px.pxtoneModule = nullptr;
      px.entry = {};
      return;
    }
  }
  PxtoneEntryPoints& e = px.entry;
  // The bits are copied because standard C++ does not guarantee a cast from void* to a function
  // pointer.
  std::memcpy(&e.ready, &found[0], sizeof(void*));
  std::memcpy(&e.reset, &found[1], sizeof(void*));
  std::memcpy(&e.release, &found[2], sizeof(void*));
  std::memcpy(&e.tuneLoad, &found[3], sizeof(void*));
  std::memcpy(&e.tuneRelease, &found[4], sizeof(void*));
  std::memcpy(&e.tuneStart, &found[5], sizeof(void*));
  std::memcpy(&e.tuneFadeout, &found[6], sizeof(void*));
  std::memcpy(&e.tuneSetVolume, &found[7], sizeof(void*));
  std::memcpy(&e.tuneStop, &found[8], sizeof(void*));
  std::memcpy(&e.tuneIsStreaming, &found[9], sizeof(void*));
  std::memcpy(&e.tuneSetLoop, &found[10], sizeof(void*));
  std::memcpy(&e.getLastError, &found[11], sizeof(void*));
}

void StartPxtone(Engine& engine) {
  PxtoneState& px = engine.pxtone;
  if (!px.pxtoneModule) return;
  // Nonzero means success; only zero goes on to ask for the error text.
  if (px.entry.ready(nullptr, 2, 22050, 16, 0.1f, 1, nullptr) != 0) return;
  const char* error = px.entry.getLastError();
  std::string text(error ? error : "");
  if (text.size() > 511) text.resize(511);
  std::string message = Sjis("ORV: pxtoneの初期化に失敗しました。: pxtone: ") + text;
  ShowMessage(engine, true, message);
}

void ReleasePxtone(Engine& engine) {
  PxtoneState& px = engine.pxtone;
  if (!px.pxtoneModule) return;
  // The tune goes before the library, and unloading comes last because the entry pointers lead
  // into the module.
  px.entry.tuneStop();
  px.entry.tuneRelease();
  px.entry.release();
  engine.host.modules().unload(px.pxtoneModule);
  px.pxtoneModule = nullptr;
  px.entry = {};
}

}  // namespace orvel
