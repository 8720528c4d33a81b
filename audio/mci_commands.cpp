/*
 * Passes a command string to the host's control devices and logs it with its error code and
 * answer.
 */
#include "audio/mci_commands.h"

#include "engine/engine.h"
#include "platform/cp932.h"

namespace orvel {

uint32_t SendMciCommand(Engine& engine, std::string_view command, std::string* reply) {
  std::string answer;
  const uint32_t error = engine.host.audio().mci.send(command, answer);
  engine.host.logLine("mci\t" + plat::LogField(plat::Cp932ToUtf8(command)) + "\t" +
                      std::to_string(error) + "\t" + plat::LogField(answer));
  // Copied after an error too, so a caller reusing one string does not read an older answer.
  if (reply) *reply = answer;
  return error;
}

}  // namespace orvel
