// A game in a folder of its own, after start-up and game start, on the headless host
// with its log in the folder: the scene loader's tests and the sound tests drive it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/startup.h"
#include "data/scene_file.h"
#include "data/scene_loader.h"
#include "fixture/game_builder.h"
#include "functions/event_function_table.h"
#include "tests/support/in_folder.h"
#include "tests/support/test_engine.h"

namespace support {

struct LoadedGame {
  explicit LoadedGame(const std::vector<fixture::SceneEntry>& records,
                      plat::HeadlessConfig config = {}, const std::string& arguments = "")
      : cwd(dir.path()) {
    dir.writeScene(records);
    config.logPath = dir.file("log");
    t = std::make_unique<TestEngine>(config, arguments);
    orvel::Engine& e = t->engine;
    e.process.programDirectory = dir.path() + "/";
    orvel::LoadSceneFile(e, "scene.scn");
    e.app.exclusiveMode = 0;
    e.app.startScreenWidth = 320;
    e.app.startScreenHeight = 240;
    e.sceneFile.configWidth = 320;
    e.sceneFile.configHeight = 240;
    created = orvel::CreateGameWindow(e);
    orvel::StartScreen(e);
    orvel::InitializeGame(e);
  }
  orvel::Engine& engine() { return t->engine; }
  // Calls the loader until it is done; the results in order.
  std::vector<int> load() {
    std::vector<int> results;
    for (int i = 0; i < 100; ++i) {
      results.push_back(orvel::LoadSceneResources(engine()));
      if (results.back() != 0) break;
    }
    return results;
  }
  // One event function called for event 0.
  void call(int32_t function, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0) {
    orvel::CallEventFunction(engine(), function, 0, a1, a2, a3, a4);
  }
  // Virtual time passes in steps of 10 ms, the window's messages handled after each.
  void wait(int ms) {
    for (int passed = 0; passed < ms; passed += 10) {
      t->host.sleepMs(10);
      orvel::DispatchPendingMessages(engine(), true);
    }
  }
  fixture::GameFolder dir;
  InFolder cwd;
  std::unique_ptr<TestEngine> t;
  bool created = false;
};

}  // namespace support
