// The window messages the engine handles, in the packing the window procedure reads.
#pragma once
#include <cstdint>

namespace plat {

enum class MsgType : uint8_t {
  Destroy,
  Move,          // lParam: client origin, x in the low 16 bits, y in the high 16 bits
  Size,          // wParam: SizeKind; lParam: client width low, height high
  Paint,
  Close,
  ActivateApp,   // wParam: 1 activated, 0 deactivated
  SetCursor,
  KeyDown,       // wParam: virtual key; lParam bit 29: Alt held
  KeyUp,
  SysKeyDown,    // a key pressed with Alt held, or F10 / Alt itself
  SysKeyUp,
  SysCommand,    // wParam: SysCommand value
  MouseMove,     // lParam: client position, x low 16 bits, y high 16 bits
  LButtonDown,
  LButtonUp,
  LButtonDblClk,
  RButtonDown,
  RButtonUp,
  RButtonDblClk,
  MciNotify,     // wParam: MciNotify code; lParam: device id
  MediaEvent,    // the media players' event message (application message + 1)
  Quit,          // ends the message loop; wParam: exit code
};

enum SizeKind : uint32_t {
  SizeRestored = 0,
  SizeMinimized = 1,
  SizeMaximized = 2,
  SizeMaxShow = 3,
  SizeMaxHide = 4,
};

enum SysCommand : uint32_t {
  ScClose = 0xF060,
  ScKeyMenu = 0xF100,
  ScScreenSave = 0xF140,
  ScMonitorPower = 0xF170,
};

enum MciNotify : uint32_t {
  MciNotifySuccessful = 1,
  MciNotifySuperseded = 2,
  MciNotifyAborted = 4,
  MciNotifyFailure = 8,
};

constexpr int64_t kAltContextBit = int64_t{1} << 29;

struct Message {
  MsgType type = MsgType::Paint;
  uint64_t wParam = 0;
  int64_t lParam = 0;
};

inline int64_t PackPoint(int x, int y) {
  return static_cast<int64_t>((static_cast<uint32_t>(y) & 0xFFFF) << 16 |
                              (static_cast<uint32_t>(x) & 0xFFFF));
}

}  // namespace plat
