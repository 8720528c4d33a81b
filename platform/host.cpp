/*
 * Holds the parts of Host that do not depend on the kind of host. Events wait in one first-in,
 * first-out queue: deliverKey posts to its back, and peekMessage takes from its front once the
 * host and the audio device have had their turn.
 */
#include "platform/host.h"

#include <string>

namespace plat {

bool Host::peekMessage(Message& out, bool pump) {
  if (pump) pumpEvents();
  audio_->device.takeMessages(queue_);
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

void Host::deliverKey(int vk, bool down, bool repeat, uint32_t timeMs) {
  // Read before the table changes, since bit 30 below needs the earlier state.
  const bool wasDown = keys_.isDown(vk);
  keys_.set(vk, down);
  int msgVk = vk;  // messages name the generic modifier keys
  if (vk == VkLShift || vk == VkRShift) msgVk = VkShift;
  if (vk == VkLControl || vk == VkRControl) msgVk = VkControl;
  if (vk == VkLMenu || vk == VkRMenu) msgVk = VkMenu;
  const bool alt = keys_.isDown(VkMenu);
  const bool system = msgVk == VkMenu || msgVk == VkF10 || alt;
  const MsgType type = down ? (system ? MsgType::SysKeyDown : MsgType::KeyDown)
                            : (system ? MsgType::SysKeyUp : MsgType::KeyUp);
  // The low bit is a repeat count of one. Releasing a held key without Alt adds bits 30 and 31,
  // giving 0xC0000001.
  int64_t lParam = 1;
  if (alt) lParam |= kAltContextBit;
  if (wasDown) lParam |= int64_t{1} << 30;
  if (!down) lParam |= int64_t{1} << 31;
  postMessage({type, static_cast<uint64_t>(msgVk), lParam});
  if (repeat) return;
  if (uint8_t scan = ScanCodeOfVirtualKey(vk))
    input_.keyboard.push({scan, down ? 0x80u : 0u, timeMs, input_.nextSequence++});
}

void Host::recordExit(int code) {
  logLine("exit\t" + std::to_string(code));
}

std::string LogField(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

}  // namespace plat
