/*
 * Turns buffered device input into the key, joystick and counter state that the engine reads. A
 * pass runs PollDevices, which refills one shared queue and gives the entries code ranges by kind
 * of device, and then DrainInputQueue, which takes them out through PopEvent and updates
 * InputState. The input words are computed from that state, so they are as fresh as its last
 * update. Init must come before the devices are used, and Release shuts them off by clearing the
 * device mask; Activate acquires or gives up the devices as the application becomes active or
 * inactive.
 */
#include "input/input_system.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "audio/media_players.h"
#include "engine/engine.h"
#include "engine/system_services.h"
#include "input/cursor.h"
#include "platform/keys.h"

namespace orvel {
namespace {

constexpr uint16_t kMaskKeyboard = 1, kMaskMouse = 2, kMaskJoysticks = 8;

// The keys the games read, by their scan codes.
constexpr struct {
  uint16_t code;
  int32_t InputState::*key;
} kKeys[] = {{200, &InputState::keyUp},    {208, &InputState::keyDown}, {203, &InputState::keyLeft},
             {205, &InputState::keyRight}, {57, &InputState::keySpace}, {42, &InputState::keyShift},
             {44, &InputState::keyZ},      {45, &InputState::keyX},     {46, &InputState::keyC}};

// Whether a key of the scan code is down now. The generic Shift, Ctrl and Alt stand for
// either of their keys, so only the sided ones answer.
bool ScanCodeDown(const plat::KeyStateTable& keys, uint16_t code) {
  for (int vk = 1; vk <= plat::kMaxVirtualKey; ++vk) {
    if (vk == plat::VkShift || vk == plat::VkControl || vk == plat::VkMenu) continue;
    if (plat::ScanCodeOfVirtualKey(vk) == code && keys.isDown(vk)) return true;
  }
  return false;
}

// The read keys, the axes and the buttons of the joysticks as the devices hold them now.
void ResyncInputState(Engine& engine) {
  InputState& in = engine.input;
  plat::Host& host = engine.host;
  for (const auto& k : kKeys) in.*k.key = ScanCodeDown(host.keys(), k.code) ? 1 : 0;
  const std::vector<plat::JoystickDevice>& joysticks = host.inputDevices().joysticks;
  // Joystick j fills record j + 1, so record 0 takes none and the count stops one short of the
  // records.
  const int fed = std::min(in.joystickCount, kJoystickRecords - 1);
  for (int j = 0; j < fed && j < static_cast<int>(joysticks.size()); ++j) {
    const plat::JoystickDevice& device = joysticks[static_cast<size_t>(j)];
    JoystickState& p = in.joystickStates[static_cast<size_t>(j + 1)];
    int32_t* axes[] = {&p.x, &p.y, &p.z, &p.rx, &p.ry, &p.rz, &p.slider1, &p.slider2};
    for (size_t a = 0; a < std::size(axes); ++a) *axes[a] = device.axes[a];
    // Releases first, so a logical button that a held one feeds ends up held.
    for (bool pressed : {false, true})
      for (size_t b = 0; b < p.physicalButtons.size(); ++b)
        if (device.buttons[b] == pressed) {
          p.physicalButtons[b] = pressed ? 1 : 0;
          ApplyJoystickButton(engine, j + 1, static_cast<int>(b), pressed ? 1 : 0);
        }
  }
}

// Reads a device's buffer into the queue from its current end; a failed read acquires
// the device and reads once more (a device that cannot be acquired delivers nothing).
int ReadDevice(Engine& engine, plat::BufferedDevice& device) {
  InputState& in = engine.input;
  const size_t room = static_cast<size_t>(kInputQueueSize - in.inputQueueCount);
  if (room == 0) return 0;
  std::vector<plat::BufferedInput> got;
  if (!device.read(got, room)) {
    if (!engine.app.appActive) return 0;
    device.acquire();
    if (!device.read(got, room)) return 0;
  }
  for (const plat::BufferedInput& b : got) {
    InputQueueEntry& e = in.inputQueue[static_cast<size_t>(in.inputQueueCount)];
    e = {b.offset, b.data, b.time, b.sequence};
    // 0 stands for keyboard or mouse; PollDevices overwrites it for a joystick.
    in.inputQueueDevice[static_cast<size_t>(in.inputQueueCount)] = 0;
    ++in.inputQueueCount;
  }
  return static_cast<int>(got.size());
}

}  // namespace

namespace elSystem {

int Init(Engine& engine) {
  InputState& in = engine.input;
  plat::InputDevices& devices = engine.host.inputDevices();
  if (!devices.available) {
    return ShowWarning(engine, "elSystem::Init", Sjis("DirectInputが使用できません"));
  }
  in.directInput = true;
  in.keyboardDevice = true;
  in.mouseDevice = true;
  in.joystickCount =
      std::min(static_cast<int32_t>(devices.joysticks.size()), plat::InputDevices::kMaxJoysticks);
  in.inputQueueCount = 0;
  // Bits of the devices in use: 11 is keyboard 1 + mouse 2 + joysticks 8, and 3 leaves the
  // joysticks out.
  in.inputDeviceMask = in.joystickCount > 0 ? 11 : 3;
  engine.app.systemKeysEnabled = 1;
  if (engine.app.exclusiveMode) ConfineCursorToScreen(engine);
  // The application may already be active: the devices follow its state.
  if (engine.app.appActive) Activate(engine, 1);
  return 1;
}

void Activate(Engine& engine, int active) {
  AppState& a = engine.app;
  InputState& in = engine.input;
  // Must be read before appActive is overwritten on the next line; only a change from inactive to
  // active needs the resync at the end.
  const bool reactivated = active && !a.appActive;
  a.appActive = active;
  if (active != a.previousAppActive) {
    ToggleAudioItemsPause(engine, active);
    a.previousAppActive = active;
  }
  if (!in.directInput) return;
  plat::InputDevices& devices = engine.host.inputDevices();
  auto follow = [active](plat::BufferedDevice& d) {
    if (active)
      d.acquire();
    else
      d.unacquire();
  };
  if (in.inputDeviceMask & kMaskKeyboard) follow(devices.keyboard);
  if (in.inputDeviceMask & kMaskMouse) follow(devices.mouse);
  if (in.inputDeviceMask & kMaskJoysticks)
    for (int j = 0; j < in.joystickCount; ++j)
      follow(devices.joysticks[static_cast<size_t>(j)].device);
  // What changed while the devices were not acquired never reaches their buffers.
  if (reactivated) ResyncInputState(engine);
}

void PollDevices(Engine& engine) {
  AppState& a = engine.app;
  InputState& in = engine.input;
  plat::InputDevices& devices = engine.host.inputDevices();
  in.inputQueueCount = 0;
  if (!a.appActive) {
    in.inputQueuePos = -1;
    return;
  }
  if (in.inputDeviceMask & kMaskKeyboard) ReadDevice(engine, devices.keyboard);
  if (in.inputDeviceMask & kMaskMouse) {
    const int first = in.inputQueueCount;
    ReadDevice(engine, devices.mouse);
    plat::Point cursor{};
    if (!a.exclusiveMode) cursor = engine.host.cursorPos();
    for (int i = first; i < in.inputQueueCount; ++i) {
      InputQueueEntry& e = in.inputQueue[static_cast<size_t>(i)];
      // Codes keep the devices apart in the one queue: keys stay below 0x100, mouse buttons get
      // 0x100 and mouse movement 0x1000 added, joystick buttons 0x200 and the other joystick
      // inputs 0x2000. PopEvent tells the type by these ranges.
      if (e.code >= plat::MouseButton0 && e.code <= plat::MouseButton0 + 3) {
        e.code += 0x100;
        continue;
      }
      int32_t move = static_cast<int32_t>(e.data);
      // Larger moves count double: 4 stays 4, 5 becomes 10 and -5 becomes -10. It matters only in
      // exclusive mode, as a window takes the system cursor's position instead.
      if (move >= 5 || move <= -5) move *= 2;
      const bool isX = e.code == plat::MouseX;
      if (a.exclusiveMode) {
        // Exclusive mode keeps its own cursor, so moves add up in cursorX and cursorY and each
        // entry carries the position reached so far.
        int32_t& c = isX ? in.cursorX : in.cursorY;
        c += move;
        if (engine.system.cursorConfined) {
          const plat::Rect& r = engine.system.cursorClipRect;
          // The right and bottom edges are outside the rectangle: with right 640 the cursor stops
          // at 639.
          c = isX ? std::clamp(c, r.left, r.right - 1) : std::clamp(c, r.top, r.bottom - 1);
        }
        e.data = static_cast<uint32_t>(c);
      } else {
        // Every movement entry of the pass gets the one position read above, in client
        // coordinates: a cursor at 150 with the window at 100 gives 50.
        e.data = static_cast<uint32_t>(isX ? cursor.x - a.windowX : cursor.y - a.windowY);
      }
      e.code += 0x1000;
    }
  }
  if (in.inputDeviceMask & kMaskJoysticks) {
    for (int j = 0; j < in.joystickCount; ++j) {
      const int first = in.inputQueueCount;
      ReadDevice(engine, devices.joysticks[static_cast<size_t>(j)].device);
      for (int i = first; i < in.inputQueueCount; ++i) {
        InputQueueEntry& e = in.inputQueue[static_cast<size_t>(i)];
        in.inputQueueDevice[static_cast<size_t>(i)] = static_cast<uint8_t>(j + 1);
        e.code += e.code >= 0x30 && e.code <= 0x4F ? 0x200 : 0x2000;
      }
    }
  }
  // The x and y entries go in as a pair or not at all; with fewer than two free entries the
  // request stays set for a later poll.
  if (in.cursorEventRequest && in.inputQueueCount + 2 <= kInputQueueSize) {
    const plat::Point c = engine.host.cursorPos();
    in.inputQueue[static_cast<size_t>(in.inputQueueCount)] = {
        0x1000, static_cast<uint32_t>(c.x - a.windowX), a.inputTimeNow, 0};
    in.inputQueueDevice[static_cast<size_t>(in.inputQueueCount++)] = 0;
    in.inputQueue[static_cast<size_t>(in.inputQueueCount)] = {
        0x1004, static_cast<uint32_t>(c.y - a.windowY), a.inputTimeNow, 0};
    in.inputQueueDevice[static_cast<size_t>(in.inputQueueCount++)] = 0;
    in.cursorEventRequest = 0;
  }
  // PopEvent advances before it reads, so -1 makes entry 0 the first.
  in.inputQueuePos = -1;
}

// Puts the next queue entry into inputEvent and returns 0 at the end. With wantMarker an empty
// queue yields one marker event first, and sentinelPending makes the following call return 0, so a
// loop over it ends.
int PopEvent(Engine& engine, int wantMarker) {
  InputState& in = engine.input;
  if (in.sentinelPending) {
    in.sentinelPending = 0;
    return 0;
  }
  if (in.inputQueueCount == 0) {
    if (!wantMarker) return 0;
    in.sentinelPending = 1;
    in.inputEvent = {0, 0, 0xFFFF, 0, 0};
    return 1;
  }
  if (++in.inputQueuePos >= in.inputQueueCount) return 0;
  const size_t i = static_cast<size_t>(in.inputQueuePos);
  const InputQueueEntry& e = in.inputQueue[i];
  InputEvent& ev = in.inputEvent;
  ev.code = static_cast<uint16_t>(e.code);
  // The unsigned difference stays right when the clock wraps: an entry at 0xFFFFFFF0 read at 0x10
  // is 32 ticks old, which gives 0.032.
  ev.age = static_cast<float>(static_cast<uint32_t>(engine.app.inputTimeNow - e.time) * 0.001);
  ev.device = in.inputQueueDevice[i];
  if (e.code < 0x100)
    ev.type = 1;
  else if (e.code < 0x200 || (e.code >= 0x1000 && e.code < 0x2000))
    ev.type = 2;
  else
    ev.type = 3;
  // Keys and buttons report a press in bit 0x80, so they become 1 or 0; codes from 0x1000 on carry
  // a position or axis value, taken as signed.
  ev.value = e.code < 0x1000 ? ((e.data & 0x80) ? 1 : 0) : static_cast<int32_t>(e.data);
  return 1;
}

void Release(Engine& engine) {
  InputState& in = engine.input;
  plat::InputDevices& devices = engine.host.inputDevices();
  devices.keyboard.unacquire();
  devices.mouse.unacquire();
  for (plat::JoystickDevice& j : devices.joysticks) j.device.unacquire();
  // With directInput false Activate leaves the devices alone, and the zero mask below keeps
  // PollDevices from reading them.
  in.directInput = in.keyboardDevice = in.mouseDevice = false;
  in.joystickCount = 0;
  in.inputDeviceMask = 0;
  ReleaseCursor(engine);
}

}  // namespace elSystem

// buttonMasks maps each physical button to logical ones: a mask of 5 makes it drive logical
// buttons 0 and 2. The last write wins, so releasing one of two buttons that share a logical
// button clears it. Numbers out of range are ignored.
void ApplyJoystickButton(Engine& engine, int pad, int physical, int value) {
  if (pad < 0 || pad >= kJoystickRecords || physical < 0 || physical >= 12) return;
  JoystickState& j = engine.input.joystickStates[static_cast<size_t>(pad)];
  for (int c = 0; c < 12; ++c)
    if (j.buttonMasks[static_cast<size_t>(physical)] & (1u << c))
      j.logicalButtons[static_cast<size_t>(c)] = value;
}

void DrainInputQueue(Engine& engine) {
  InputState& in = engine.input;
  while (elSystem::PopEvent(engine, 1)) {
    const InputEvent& ev = in.inputEvent;
    if (ev.type == 1) {
      int32_t* key = nullptr;
      for (const auto& k : kKeys)
        if (k.code == ev.code) key = &(in.*k.key);
      if (key) *key = ev.value;
    } else if (ev.type == 3 && ev.device >= 1 && ev.device <= 6) {
      JoystickState& j = in.joystickStates[ev.device];
      // Codes 0x230 to 0x23B are the 12 buttons of the record, so 0x232 is physical button 2.
      if (ev.code >= 0x230 && ev.code <= 0x23B) {
        const int b = ev.code - 0x230;
        j.physicalButtons[static_cast<size_t>(b)] = ev.value;
        ApplyJoystickButton(engine, ev.device, b, ev.value);
      } else if (ev.code >= 0x2000 && ev.code <= 0x2024 && (ev.code & 3) == 0) {
        // Axis codes go up in steps of 4 in the order of this list: 0x2008 gives (0x2008 - 0x2000)
        // / 4 = 2, which is z.
        int32_t* fields[] = {&j.x,  &j.y,       &j.z,       &j.rx,   &j.ry,
                             &j.rz, &j.slider1, &j.slider2, &j.pov1, &j.pov2};
        *fields[(ev.code - 0x2000) / 4] = ev.value;
      }
    }
  }
  // The counters follow the input word's directions and buttons, and Space alone.
  const uint8_t word = RecordedInputWord(engine);
  const bool active[HoldCounterCount] = {(word & 1) != 0,  (word & 2) != 0,  (word & 4) != 0,
                                         (word & 8) != 0,  in.keySpace != 0, (word & 16) != 0,
                                         (word & 32) != 0, (word & 64) != 0, (word & 128) != 0};
  for (int i = 0; i < HoldCounterCount; ++i) {
    int32_t& counter = in.holdCounters[static_cast<size_t>(i)];
    // Counts the passes held: 1 on the first, 2 on the next, back to 0 at release.
    counter = active[i] ? counter + 1 : 0;
  }
}

// A key down for three calls and then let go runs 1, 3, 3, 2, 0. Each call moves the state on, so
// a second call in the same pass would turn a fresh press into a held key.
void UpdateKeyState(Engine& engine, int virtualKey, int* state) {
  const bool down = (engine.host.keys().state(virtualKey) & 0x80) != 0;
  if (down)
    *state = *state != 0 ? 3 : 1;
  else
    *state = (*state == 1 || *state == 3) ? 2 : 0;
}

void StoreCursorPosition(Engine& engine, int request) {
  InputState& in = engine.input;
  const plat::Point c = engine.host.cursorPos();
  if (in.mouseDevice) in.cursorEventRequest = request;
  in.cursorX = c.x - engine.app.windowX;
  in.cursorY = c.y - engine.app.windowY;
}

void ResetJoystickStates(Engine& engine) {
  for (JoystickState& j : engine.input.joystickStates) {
    j.x = j.y = 0;
    j.logicalButtons.fill(0);
    for (size_t c = 0; c < 12; ++c) j.buttonMasks[c] = 1u << c;
  }
}

uint8_t RecordedInputWord(const Engine& engine) {
  // Logical buttons 1-4 of joystick 1 stand beside Shift, Z, X and C.
  const InputState& in = engine.input;
  const JoystickState& p = in.joystickStates[1];
  const bool bits[8] = {
      in.keyUp || PadPoints(p, InputUp),     in.keyRight || PadPoints(p, InputRight),
      in.keyDown || PadPoints(p, InputDown), in.keyLeft || PadPoints(p, InputLeft),
      in.keyShift || p.logicalButtons[0],    in.keyZ || p.logicalButtons[1],
      in.keyX || p.logicalButtons[2],        in.keyC || p.logicalButtons[3]};
  // Bits 0 to 7 follow the list above: up and Z held give 1 + 32 = 33.
  uint8_t word = 0;
  for (int i = 0; i < 8; ++i)
    if (bits[i]) word |= static_cast<uint8_t>(1 << i);
  return word;
}

uint8_t FullInputWord(const Engine& engine) {
  uint8_t word = RecordedInputWord(engine);
  // Virtual inputs can only add bits; index i uses the same bit as entry i of the list in
  // RecordedInputWord.
  for (int i = 0; i < VirtualInputCount; ++i)
    if (engine.input.virtualInputs[static_cast<size_t>(i)]) word |= static_cast<uint8_t>(1 << i);
  return word;
}

bool InputWordChanged(Engine& engine) {
  const uint8_t word = FullInputWord(engine);
  if (word == engine.input.lastInputWord) return false;
  // Storing the word makes a second call with unchanged input return false, so one change is
  // reported once.
  engine.input.lastInputWord = word;
  return true;
}

// DrainInputQueue changes a key only when an entry for it arrives, so a key held across the scene
// change reads as up until its next event or a resync.
void ClearSceneInput(Engine& engine) {
  InputState& in = engine.input;
  in.keyUp = in.keyDown = in.keyLeft = in.keyRight = in.keySpace = in.keyShift = 0;
  in.keyZ = in.keyX = in.keyC = 0;
  in.lastInputWord = 0;
  for (JoystickState& j : in.joystickStates) {
    j.x = j.y = 0;
    j.logicalButtons.fill(0);
  }
}

// The start-up joystick query of the older joystick driver feeds nothing in the
// engine; the devices above are the only joystick input.
void ResetWinmmJoysticks(Engine&) {}

}  // namespace orvel
