/*
 * Joins a device name, an operation, its numbers and optional fields with tabs and hands the line
 * to the host, so that sound and media lines share one layout.
 */
#include "audio/device_log.h"

#include "engine/engine.h"

namespace orvel {
namespace {

void LogCall(Engine& engine, std::string_view device, std::string_view op, std::string numbers,
             std::string_view fields) {
  std::string line(device);
  line += '\t';
  line += op;
  line += '\t';
  line += numbers;
  // Without fields the line ends after the numbers, with no trailing tab.
  if (!fields.empty()) {
    line += '\t';
    line += fields;
  }
  engine.host.logLine(line);
}

}  // namespace

void LogSoundCall(Engine& engine, std::string_view op, int32_t slot, int32_t buffer,
                  std::string_view fields) {
  LogCall(engine, "sound", op, std::to_string(slot) + "\t" + std::to_string(buffer), fields);
}

void LogMediaCall(Engine& engine, std::string_view op, int32_t handle, std::string_view fields) {
  LogCall(engine, "media", op, std::to_string(handle), fields);
}

}  // namespace orvel
