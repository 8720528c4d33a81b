// The process as the engine sees it: its command line in the two forms it reads, its
// program directory, and the start of a new instance.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct ProcessInfo {
  std::string arguments;         // the arguments joined by blanks
  std::string fullCommandLine;   // "program path" + blank + arguments
  std::string programDirectory;  // with a trailing '/'
  // The folder of the executable file itself, links followed, with a trailing '/';
  // empty when it cannot be told.
  std::string executableDirectory;
};

// From main's arguments; baseDirOverride (ORVEL_BASEDIR) replaces the program directory
// when not empty. The program directory is that of argv[0] as invoked, links not
// followed; the executable's directory is the real one.
ProcessInfo DescribeProcess(int argc, char** argv, std::string_view baseDirOverride);

// Splits a command line the way the Windows run-time does: blanks and tabs separate
// words outside quotes; 2n backslashes before a quote give n backslashes and toggle
// quoting, 2n+1 give n backslashes and a literal quote; "" inside quotes is a quote.
std::vector<std::string> SplitCommandLine(std::string_view line);

// Starts a program (searched on PATH when it has no slash); false when it cannot start.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace plat
