// Virtual-key codes and the system key-state table behind GetKeyState.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace plat {

enum VirtualKey : uint8_t {
  VkLButton = 0x01,
  VkRButton = 0x02,
  VkMButton = 0x04,
  VkBack = 0x08,
  VkTab = 0x09,
  VkReturn = 0x0D,
  VkShift = 0x10,
  VkControl = 0x11,
  VkMenu = 0x12,  // Alt
  VkPause = 0x13,
  VkCapital = 0x14,
  VkEscape = 0x1B,
  VkSpace = 0x20,
  VkPrior = 0x21,
  VkNext = 0x22,
  VkEnd = 0x23,
  VkHome = 0x24,
  VkLeft = 0x25,
  VkUp = 0x26,
  VkRight = 0x27,
  VkDown = 0x28,
  VkInsert = 0x2D,
  VkDelete = 0x2E,
  Vk0 = 0x30,
  VkA = 0x41,
  VkNumpad0 = 0x60,
  VkF1 = 0x70,
  VkF4 = 0x73,
  VkF10 = 0x79,
  VkF12 = 0x7B,
  VkLShift = 0xA0,
  VkRShift = 0xA1,
  VkLControl = 0xA2,
  VkRControl = 0xA3,
  VkLMenu = 0xA4,
  VkRMenu = 0xA5,
};

constexpr int kMaxVirtualKey = 165;  // VkRMenu: the highest code the table tracks

// Down/up state of every virtual key, with the generic Shift/Ctrl/Alt kept as the OR
// of their sided keys, and a toggle bit as GetKeyState reports it.
class KeyStateTable {
 public:
  // Records a press or release of a key; sided modifiers update their generic key.
  void set(int vk, bool down);
  bool isDown(int vk) const { return vk >= 1 && vk <= kMaxVirtualKey && down_[vk]; }
  // GetKeyState: bit 15 (0x8000, and so bit 7 of the low byte too) down, bit 0 toggled.
  int16_t state(int vk) const;
  void releaseAll();

 private:
  std::array<bool, kMaxVirtualKey + 1> down_{};
  std::array<bool, kMaxVirtualKey + 1> toggled_{};
};

// DirectInput keyboard scan code of a virtual key (0 when it has none).
uint8_t ScanCodeOfVirtualKey(int vk);

}  // namespace plat
