// An engine on a headless host, built fresh for each test.
#pragma once
#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/hosts/headless_host.h"

namespace support {

struct TestEngine {
  explicit TestEngine(plat::HeadlessConfig config = {}, const std::string& arguments = "")
      : host(config), engine(host, Process(arguments)) {}

  static plat::ProcessInfo Process(const std::string& arguments) {
    plat::ProcessInfo p;
    p.arguments = arguments;
    p.fullCommandLine = "\"/games/orvel\" " + arguments;
    p.programDirectory = "./";
    return p;
  }

  plat::HeadlessHost host;
  orvel::Engine engine;
};

}  // namespace support
