// The program: picks the host from the environment, runs the engine, reports the end.
#include <cstdlib>

#include "app/startup.h"
#include "engine/engine.h"
#include "platform/hosts/host_from_environment.h"

int main(int argc, char** argv) {
  std::unique_ptr<plat::Host> host = plat::CreateHostFromEnvironment();
  const char* baseDir = std::getenv("ORVEL_BASEDIR");
  auto engine = std::make_unique<orvel::Engine>(
      *host, plat::DescribeProcess(argc, argv, baseDir ? baseDir : ""));
  const int code = orvel::WinMain(*engine);
  engine.reset();
  host->recordExit(code);
  return code;
}
