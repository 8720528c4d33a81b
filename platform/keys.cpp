/*
 * Keeps which virtual keys are down and which are toggled, and maps virtual keys to keyboard scan
 * codes. Changes enter through set(), which also derives the sideless shift, control and menu keys
 * from their left and right ones; state() packs both flags into one value. The scan code mapping
 * is separate and uses none of that state.
 */
#include "platform/keys.h"

namespace plat {

void KeyStateTable::set(int vk, bool down) {
  if (vk < 1 || vk > kMaxVirtualKey) return;
  // Only a change from up to down flips the toggle, so repeated presses of a held key do not; the
  // old state must be read before it is overwritten.
  if (down && !down_[vk]) toggled_[vk] = !toggled_[vk];
  down_[vk] = down;
  auto generic = [&](int g, int l, int r) {
    if (vk == l || vk == r) {
      // With both shifts held, releasing one keeps the sideless key down, and pressing the second
      // does not flip its toggle again.
      bool d = down_[l] || down_[r];
      if (d && !down_[g]) toggled_[g] = !toggled_[g];
      down_[g] = d;
    }
  };
  generic(VkShift, VkLShift, VkRShift);
  generic(VkControl, VkLControl, VkRControl);
  generic(VkMenu, VkLMenu, VkRMenu);
}

int16_t KeyStateTable::state(int vk) const {
  if (vk < 1 || vk > kMaxVirtualKey) return 0;
  // A held key reads as negative: -128, or -127 when also toggled.
  uint16_t s = (down_[vk] ? 0xFF80 : 0) | (toggled_[vk] ? 1 : 0);
  return static_cast<int16_t>(s);
}

// Toggles survive, so a lock key keeps its state.
void KeyStateTable::releaseAll() { down_.fill(false); }

uint8_t ScanCodeOfVirtualKey(int vk) {
  // Letters in the order of the keyboard rows, as the scan codes number them.
  static constexpr uint8_t kLetters[26] = {
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (vk >= VkA && vk < VkA + 26) return kLetters[vk - VkA];
  // Zero follows nine on the keyboard row: 1 to 9 give 0x02 to 0x0A, then 0 gives 0x0B.
  if (vk == Vk0) return 0x0B;
  if (vk > Vk0 && vk <= Vk0 + 9) return static_cast<uint8_t>(0x02 + (vk - Vk0 - 1));
  if (vk >= VkF1 && vk <= VkF1 + 9) return static_cast<uint8_t>(0x3B + (vk - VkF1));
  switch (vk) {
    case VkEscape: return 0x01;
    case VkBack: return 0x0E;
    case VkTab: return 0x0F;
    case VkReturn: return 0x1C;
    case VkLControl: case VkControl: return 0x1D;
    case VkLShift: case VkShift: return 0x2A;
    case VkRShift: return 0x36;
    case VkLMenu: case VkMenu: return 0x38;
    case VkSpace: return 0x39;
    case VkCapital: return 0x3A;
    case VkF1 + 10: return 0x57;
    case VkF12: return 0x58;
    case VkRControl: return 0x9D;
    case VkRMenu: return 0xB8;
    case VkHome: return 0xC7;
    case VkUp: return 0xC8;
    case VkPrior: return 0xC9;
    case VkLeft: return 0xCB;
    case VkRight: return 0xCD;
    case VkEnd: return 0xCF;
    case VkDown: return 0xD0;
    case VkNext: return 0xD1;
    case VkInsert: return 0xD2;
    case VkDelete: return 0xD3;
    default: return 0;
  }
}

}  // namespace plat
