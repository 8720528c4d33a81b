/*
 * Reads the ORVEL_ variables once and returns a ready host that the caller owns. The headless
 * settings are gathered first because that host takes them at construction, while the frame limit
 * is set afterwards on either host.
 */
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
    // ORVEL_CD=L1,L2,...: a disc whose tracks last that many seconds.
    std::string cd = Env("ORVEL_CD");
    // For "60,90" the pieces start at 0 and 3; the last has no comma, so the end of the string
    // closes it and ends the loop.
    for (size_t at = 0; at < cd.size();) {
      size_t comma = cd.find(',', at);
      if (comma == std::string::npos) comma = cd.size();
      const int seconds = ParseDecimal(cd.substr(at, comma - at));
      // Dropped lengths leave no gap: the tracks after them move down by one.
      if (seconds > 0 && config.cdTracks.size() < 99) config.cdTracks.push_back(seconds);
      at = comma + 1;
    }
    host = std::make_unique<HeadlessHost>(config);
  } else {
    host = std::make_unique<SdlHost>();
  }
  if (std::string f = Env("ORVEL_FRAMES"); !f.empty()) host->setFrameLimit(ParseDecimal(f));
  return host;
}

}  // namespace plat
