// The log lines of the sound, music and media device calls (the headless host writes
// them; the real one ignores them), one line a call, in call order.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvel {

struct Engine;

// "sound OP SLOT BUFFER [FIELDS]"; fields are tab-separated already.
void LogSoundCall(Engine& engine, std::string_view op, int32_t slot, int32_t buffer,
                  std::string_view fields = {});
// "media OP HANDLE [FIELDS]".
void LogMediaCall(Engine& engine, std::string_view op, int32_t handle,
                  std::string_view fields = {});

}  // namespace orvel
