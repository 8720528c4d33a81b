#include "platform/hosts/host_from_environment.h"

#include <cstdlib>
#include <string>

#include "platform/crt.h"
#include "platform/hosts/headless_host.h"
#include "platform/hosts/sdl_host.h"

namespace plat {
namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
}  // namespace

std::unique_ptr<Host> CreateHostFromEnvironment() {
  std::unique_ptr<Host> host;
  if (Env("ORVEL_HOST") == "headless") {
    HeadlessConfig config;
    config.capturePath = Env("ORVEL_CAPTURE");
    config.inputPath = Env("ORVEL_INPUT");
    config.answerYes = Env("ORVEL_ANSWER") == "yes";
    config.logPath = Env("ORVEL_LOG");
    if (std::string d = Env("ORVEL_DESKTOP"); !d.empty()) ParseMode(d, config.desktop);
    config.modes = ParseModeList(Env("ORVEL_MODES"));
    host = std::make_unique<HeadlessHost>(config);
  } else {
    host = std::make_unique<SdlHost>();
  }
  if (std::string f = Env("ORVEL_FRAMES"); !f.empty()) host->setFrameLimit(ParseDecimal(f));
  return host;
}

}  // namespace plat
