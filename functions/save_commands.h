// Scene changes, quitting, saving and loading, and save files as a store of single
// globals and records.
#pragma once
#include <cstdint>

#include "engine/function_table_state.h"

namespace orvel {

// Declares eight commands that share one signature: the engine, the caller's event number, four
// integer arguments and a LineStep as the answer. Keep the parameter lists alike, so that the
// commands stay interchangeable to whatever calls them. Engine is only passed by reference, so a
// forward declaration is enough; code that uses its members needs the full definition.
struct Engine;

LineStep SceneChange(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);
LineStep SceneQuit(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
LineStep SaveRequest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4);
LineStep SaveLoadRequest(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
LineStep SavePeek(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
LineStep SaveWriteGlobal(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4);
LineStep SaveLoadEvent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4);
LineStep SaveStoreEvent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4);

}  // namespace orvel
