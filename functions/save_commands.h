// Scene changes, quitting, saving and loading, and save files as a store of single
// globals and records.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

void SceneChange(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
void SceneQuit(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
void SaveRequest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
void SaveLoadRequest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);
void SavePeek(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
void SaveWriteGlobal(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);
void SaveLoadEvent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
void SaveStoreEvent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);

}  // namespace orvel
