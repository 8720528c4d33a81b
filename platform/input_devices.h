// Buffered input devices: keyboard, mouse and joysticks deliver every change as a
// record (offset, data, time stamp, sequence number) into a buffer of 256 that the
// engine reads once a pass, as the devices' buffered mode works.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace plat {

struct BufferedInput {
  uint32_t offset;    // key scan code, or the field offset of a mouse/joystick datum
  uint32_t data;      // bit 7 set = pressed for keys and buttons; signed value for axes
  uint32_t time;      // milliseconds
  uint32_t sequence;  // increasing over all devices
};

// Offsets of the mouse and joystick data formats.
enum MouseOffset : uint32_t { MouseX = 0, MouseY = 4, MouseWheel = 8, MouseButton0 = 12 };
enum JoyOffset : uint32_t {
  JoyX = 0,
  JoyY = 4,
  JoyZ = 8,
  JoyRx = 12,
  JoyRy = 16,
  JoyRz = 20,
  JoySlider0 = 24,
  JoySlider1 = 28,
  JoyPov0 = 32,
  JoyButton0 = 0x30,
};

class BufferedDevice {
 public:
  static constexpr size_t kBufferSize = 256;
  bool acquired() const { return acquired_; }
  void acquire() { acquired_ = true; }
  void unacquire() { acquired_ = false; }
  // Delivered by the host; dropped while not acquired, and the oldest records go
  // first when the buffer overflows.
  void push(const BufferedInput& in);
  // Reads up to max records; false when the device is not acquired (the caller
  // acquires and reads again).
  bool read(std::vector<BufferedInput>& out, size_t max);

 private:
  bool acquired_ = false;
  std::deque<BufferedInput> buffer_;
};

struct JoystickDevice {
  BufferedDevice device;
  std::array<int32_t, 8> axes{};   // x y z rx ry rz, sliders: the current position
  std::array<bool, 32> buttons{};  // the current press of each button
};

// The value a joystick set up as the engine sets its joysticks up reports for an axis
// (0 x .. 5 rz, 6 and 7 the sliders) at a raw position of -32768 .. 32767 from centre:
// x, y and z read 0 within half the travel around the centre and scale the rest of the
// travel to -1000 .. 1000; rx, ry and rz scale the whole travel to -1000 .. 1000; the
// sliders keep the device's own range, 0 .. 65535.
int32_t JoystickAxisValue(int axis, int32_t raw);

struct InputDevices {
  static constexpr int kMaxJoysticks = 16;
  bool available = true;  // the input layer can be opened at all
  BufferedDevice keyboard;
  BufferedDevice mouse;
  std::vector<JoystickDevice> joysticks;  // attached joysticks, in enumeration order
  uint32_t nextSequence = 1;
};

}  // namespace plat
