#include "data/save_file.h"

#include "app/engine.h"

namespace orvel {

// The save-file format is not part of this build yet: writes and reads fail.
int WriteSaveFile(Engine&, const char*) {
  return 0;
}
int ReadSaveFile(Engine&, const char*) {
  return 0;
}

void WriteTempSave(Engine& engine) {
  AppState& a = engine.app;
  if (a.engineBusy || a.tempSaveWritten || a.shuttingDown) return;
  if (WriteSaveFile(engine, kTempSaveName) == 1) a.tempSaveWritten = 1;
}

void RestoreCarryOverData(Engine&) {}

}  // namespace orvel
