#include "platform/host.h"

#include <cstdlib>
#include <string>

#include "platform/crt.h"
#include "platform/headless_host.h"
#include "platform/sdl_host.h"

namespace plat {

bool Host::peekMessage(Message& out, bool pump) {
  if (pump) pumpEvents();
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

void Host::recordExit(int code) { logLine("exit\t" + std::to_string(code)); }

std::string LogField(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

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
