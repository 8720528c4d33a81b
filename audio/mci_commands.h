// Sending a command string to the media control devices (sequencer, CD drive).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvel {

struct Engine;

// Sends the command (code page 932) and logs it with its result; the error code, 0 on
// success. The reply of a query, cleared first, goes to reply when one is given.
uint32_t SendMciCommand(Engine& engine, std::string_view command, std::string* reply = nullptr);

}  // namespace orvel
