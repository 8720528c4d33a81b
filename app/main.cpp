// The program: picks the host from the environment, runs the engine, reports the end.
#include <cstdlib>
#include <new>

#include "app/startup.h"
#include "engine/engine.h"
#include "platform/hosts/host_from_environment.h"

int main(int argc, char** argv) {
  std::unique_ptr<plat::Host> host = plat::CreateHostFromEnvironment();
  const char* baseDir = std::getenv("ORVEL_BASEDIR");
  auto engine = std::make_unique<orvel::Engine>(
      *host, plat::DescribeProcess(argc, argv, baseDir ? baseDir : ""));
  int code = 1;
  try {
    code = orvel::WinMain(*engine);
  } catch (const std::bad_alloc&) {
    // Every load turns memory it cannot have into its own failure; this is the last line
    // for anything else, so the program still ends with a failure and not an abort.
    code = 1;
  }
  engine.reset();
  host->recordExit(code);
  return code;
}
