// The relaunch command line and the splitting of command lines.
#include <gtest/gtest.h>

#include "app/options.h"
#include "engine/engine.h"
#include "platform/process.h"
#include "tests/support/test_engine.h"

namespace {

// Checks that a command line built for a relaunch says the same as the state it was built from,
// and that quoted lines split into the right words. The table cases load options into an engine's
// AppState, override what the player could have changed since, and compare the built text. The
// round trip feeds a built command back through ReadOptions. ReadOptions has to come before the
// overrides and before the build, since both work on the state it fills.
struct RelaunchCase {
  const char* options;
  int exclusive;
  int mode, colour;
  float soundScale, musicScale;
  const char* expected;
};

TEST(RelaunchCommand, CarriesTheDisplayChoiceAndTheRepeatedOptions) {
  const RelaunchCase cases[] = {
      {"", 1, 0, 0, 0.9f, 0.9f, "\"/games/orvel\" -reload -wm full"},
      {"-wm w3", 0, 1, 0, 0.9f, 0.9f, "\"/games/orvel\" -reload -wm full"},
      {"-wm w3", 0, 0, 0, 0.9f, 0.9f, "\"/games/orvel\" -reload -wm w3"},
      {"-wm w2", 0, 2, 2, 0.9f, 0.9f, "\"/games/orvel\" -reload -wm window -color 32"},
      {"-color 16", 1, 0, 0, 0.9f, 0.9f, "\"/games/orvel\" -reload -wm full -color 16"},
      {"-color 32", 1, 0, 7, 0.9f, 0.9f, "\"/games/orvel\" -reload -wm full -color 16"},
      {"", 1, 9, 0, 0.9f, 0.9f, "\"/games/orvel\" -reload -wm full"},
      {"-wm window", 0, 0, 0, 0.9f, 0.9f, "\"/games/orvel\" -reload -wm window"},
      {"-ws vsync -nostop -novsync -sleep0 -no3d", 1, 0, 0, 0.9f, 0.9f,
       "\"/games/orvel\" -reload -wm full -ws vsync -nostop"},
      {"-ws novsync", 1, 0, 0, 0.9f, 0.9f, "\"/games/orvel\" -reload -wm full -ws novsync"},
      // Volumes go along whenever they are not the default, rounded.
      {"", 1, 0, 0, 0.5f, 1.0f, "\"/games/orvel\" -reload -wm full -vs 50 -va 100"},
      {"", 1, 0, 0, 0.29f, 0.9f, "\"/games/orvel\" -reload -wm full -vs 29"},
  };
  for (const RelaunchCase& c : cases) {
    support::TestEngine t({}, c.options);
    orvel::AppState& a = t.engine.app;
    a.commandLine = c.options;
    a.programPath = orvel::ExtractProgramPath(t.engine.process.fullCommandLine);
    orvel::ReadOptions(a);
    a.exclusiveMode = c.exclusive;
    // The scales are set after ReadOptions so that the case's values stand. 0.29f lies just below
    // 0.29, so a percentage cut off instead of rounded could come out as 28.
    a.soundVolumeScale = c.soundScale;
    a.musicVolumeScale = c.musicScale;
    EXPECT_EQ(orvel::BuildRelaunchCommand(t.engine, c.mode, c.colour), c.expected) << c.options;
  }
}

TEST(RelaunchCommand, VolumeScalesSurviveTheRoundTrip) {
  for (int percent : {0, 1, 29, 50, 89, 90, 91, 100, 150}) {
    orvel::AppState first;
    first.commandLine = "-vs " + std::to_string(percent);
    orvel::ReadOptions(first);
    support::TestEngine t;
    t.engine.app = first;
    // The assignment above replaced the whole AppState, so the path has to be filled in after it.
    t.engine.app.programPath = "orvel";
    orvel::AppState second;
    second.commandLine = orvel::BuildRelaunchCommand(t.engine, 1, 0);
    orvel::ReadOptions(second);
    EXPECT_EQ(second.soundVolumeScale, first.soundVolumeScale) << percent;
  }
}

// Backslashes are special only in front of a quote: two and a quote give one backslash and open
// the quoting, one and a quote give a plain quote. An empty pair of quotes is still a word, an
// empty line has none.
TEST(SplitCommandLine, WindowsQuotingRules) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"\"/my games/orvel\" -reload -wm full", {"/my games/orvel", "-reload", "-wm", "full"}},
      {"a\\\\\"b c\" d", {"a\\b c", "d"}},
      {"a\\\"b", {"a\"b"}},
      {"a\\b", {"a\\b"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"  lead\ttab  ", {"lead", "tab"}},
      {"\"\"", {""}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::SplitCommandLine(c.line), c.words) << c.line;
}

}  // namespace
