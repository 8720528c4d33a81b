// Binding the tune library, and its start at game start.
#include "audio/pxtone.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "fixture/game_builder.h"
#include "tests/support/test_engine.h"

namespace {

// Stands in for pxtone_Ready and returns 0, which the start must treat as a refusal.
int32_t RefuseReady(void*, int32_t, int32_t, int32_t, float, int32_t, void*) {
  return 0;
}
int32_t Zero() {
  return 0;
}
const char* LastError() {
  return "device busy";
}

// Gives each entry name an address, first the common stub, then the two special ones over it, so
// binding finds nothing missing.
plat::ModuleLoader::Symbols AllEntries() {
  plat::ModuleLoader::Symbols s;
  for (const char* name : orvel::kPxtoneEntryNames) s[name] = reinterpret_cast<void*>(&Zero);
  s["pxtone_Ready"] = reinterpret_cast<void*>(&RefuseReady);
  s["pxtone_GetLastError"] = reinterpret_cast<void*>(&LastError);
  return s;
}

TEST(Pxtone, ARefusedStartIsShownAndPxtoneStaysOn) {
  fixture::GameFolder dir;
  plat::HeadlessConfig config;
  config.logPath = dir.file("log");
  support::TestEngine t(config);
  // The module has to be registered before the bind, which looks it up by this name.
  t.host.modules().registerModule("pxtone.dll", AllEntries());
  orvel::BindPxtone(t.engine);
  ASSERT_NE(t.engine.pxtone.pxtoneModule, nullptr);
  orvel::StartPxtone(t.engine);
  // A refused start only logs a message that ends with the library's own error text; the module
  // stays bound until it is released.
  EXPECT_NE(t.engine.pxtone.pxtoneModule, nullptr);
  EXPECT_NE(dir.readText("log").find("ORV: pxtoneの初期化に失敗しました。: pxtone: device busy"),
            std::string::npos);
  orvel::ReleasePxtone(t.engine);
  EXPECT_EQ(t.engine.pxtone.pxtoneModule, nullptr);
}

// Leaves out one entry at a time, with a new engine for each, so every name is shown to be
// required for binding.
TEST(Pxtone, AMissingEntryPointTurnsItOff) {
  for (const char* missing : orvel::kPxtoneEntryNames) {
    support::TestEngine t;
    auto entries = AllEntries();
    entries.erase(missing);
    t.host.modules().registerModule("pxtone.dll", entries);
    orvel::BindPxtone(t.engine);
    EXPECT_EQ(t.engine.pxtone.pxtoneModule, nullptr) << missing;
    orvel::StartPxtone(t.engine);  // nothing is called while off
  }
}

}  // namespace
