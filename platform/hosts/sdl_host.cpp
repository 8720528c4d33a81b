/*
 * Runs the program on a real desktop through SDL: window, picture, sound, mouse, keyboard and
 * joysticks. The program sees a virtual screen of the size it asked for, and placement() gives the
 * scale and offsets that map it into the real window, for drawing as well as for the mouse.
 * pumpEvents turns SDL events into queued messages and into timed device records, and also drives
 * the mixer when no audio device is open. clientOrigin_ links window coordinates to the screen
 * coordinates that callers use, and is zero in full screen.
 */
#include "platform/hosts/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "platform/cp932.h"
#include "platform/pixel_rows.h"
#include "platform/process.h"
#include "platform/surface.h"

namespace plat {
namespace {

// Maps by the key's physical position, not by the letter the keyboard layout gives it. SDL orders
// the digits 1 to 9 and then 0, on the main row as on the keypad, so 0 needs its own case. A
// result of 0 means no mapping, and pumpEvents drops such keys.
int VirtualKeyOfScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return VkA + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Vk0 + 1 + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return Vk0;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VkF1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return VkNumpad0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0:
      return VkNumpad0;
    case SDL_SCANCODE_ESCAPE:
      return VkEscape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return VkReturn;
    case SDL_SCANCODE_SPACE:
      return VkSpace;
    case SDL_SCANCODE_TAB:
      return VkTab;
    case SDL_SCANCODE_BACKSPACE:
      return VkBack;
    case SDL_SCANCODE_LSHIFT:
      return VkLShift;
    case SDL_SCANCODE_RSHIFT:
      return VkRShift;
    case SDL_SCANCODE_LCTRL:
      return VkLControl;
    case SDL_SCANCODE_RCTRL:
      return VkRControl;
    case SDL_SCANCODE_LALT:
      return VkLMenu;
    case SDL_SCANCODE_RALT:
      return VkRMenu;
    case SDL_SCANCODE_UP:
      return VkUp;
    case SDL_SCANCODE_DOWN:
      return VkDown;
    case SDL_SCANCODE_LEFT:
      return VkLeft;
    case SDL_SCANCODE_RIGHT:
      return VkRight;
    case SDL_SCANCODE_INSERT:
      return VkInsert;
    case SDL_SCANCODE_DELETE:
      return VkDelete;
    case SDL_SCANCODE_HOME:
      return VkHome;
    case SDL_SCANCODE_END:
      return VkEnd;
    case SDL_SCANCODE_PAGEUP:
      return VkPrior;
    case SDL_SCANCODE_PAGEDOWN:
      return VkNext;
    case SDL_SCANCODE_PAUSE:
      return VkPause;
    case SDL_SCANCODE_CAPSLOCK:
      return VkCapital;
    default:
      return 0;
  }
}

// Hat bits to hundredths of a degree clockwise from up; -1 centred.
int32_t PovOfHat(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return -1;
  }
}

}  // namespace

// A failed video start is not fatal here: it is reported, createWindow then returns false, and
// joysticks and audio are still tried.
SdlHost::SdlHost() {
  // A full-screen window stays up when another window takes the focus, instead of being minimized
  // by SDL.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Set before the joystick subsystem starts, so that joystick events keep coming while the window
  // lacks the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  videoReady_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
  if (!videoReady_) std::fprintf(stderr, "orvel: no display: %s\n", SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) openJoysticks();
  openAudio();
  SDL_DisableScreenSaver();
  // Keys are read as scancodes, so SDL's text input, which can bring in an input method, is not
  // needed.
  SDL_StopTextInput();
}

// The audio device is closed first, since its callback uses audio_->device from another thread;
// after the close it no longer runs. SDL_Quit comes last because the other calls still need SDL.
SdlHost::~SdlHost() {
  if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
  for (SDL_Joystick* j : joysticks_) SDL_JoystickClose(j);
  destroyWindow();
  SDL_Quit();
}

// joysticks_, joystickIds_ and input_.joysticks share one index, which pumpEvents relies on to
// route events. A device that fails to open is skipped in all three, so this index can differ from
// SDL's device number.
void SdlHost::openJoysticks() {
  int n = SDL_NumJoysticks();
  for (int i = 0; i < n && static_cast<int>(joysticks_.size()) < InputDevices::kMaxJoysticks; ++i) {
    if (SDL_Joystick* j = SDL_JoystickOpen(i)) {
      joysticks_.push_back(j);
      joystickIds_.push_back(SDL_JoystickInstanceID(j));
    }
  }
  input_.joysticks.resize(joysticks_.size());
  // Where the axes rest before they first move.
  for (size_t k = 0; k < joysticks_.size(); ++k) {
    // The limit of eight axes matches the one pumpEvents applies to axis events.
    const int axes = std::min(SDL_JoystickNumAxes(joysticks_[k]), 8);
    for (int a = 0; a < axes; ++a)
      input_.joysticks[k].axes[static_cast<size_t>(a)] =
          JoystickAxisValue(a, SDL_JoystickGetAxis(joysticks_[k], a));
  }
}

namespace {
// SDL calls this on its audio thread. A frame is two 16-bit samples, or 4 bytes, so a request of
// 4096 bytes mixes 1024 frames.
void MixCallback(void* device, Uint8* stream, int bytes) {
  static_cast<SoundDevice*>(device)->mix(reinterpret_cast<int16_t*>(stream),
                                         static_cast<size_t>(bytes) / 4);
}
}  // namespace

void SdlHost::openAudio() {
  // Taken before anything can fail, because runSilentAudio measures from here when no device
  // opens.
  silentStart_ = SDL_GetPerformanceCounter();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{}, have{};
  want.freq = static_cast<int>(SoundDevice::kOutputRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = MixCallback;
  want.userdata = &audio_->device;
  // The final 0 allows no change of format: SDL converts if the hardware differs, so the callback
  // can count on 16-bit stereo at the requested rate.
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // SDL opens devices paused; the callback starts only with this call.
  if (audioDevice_) SDL_PauseAudioDevice(audioDevice_, 0);
}

// Keeps the mixer moving in real time when there is no audio device. The target is computed from
// the start each time and not summed from steps, so rounding does not build up. At a rate of
// 44100, half a second gives a target of 22050; with 22000 frames already run, 50 more are
// advanced.
void SdlHost::runSilentAudio() {
  if (audioDevice_) return;
  const uint64_t elapsed = SDL_GetPerformanceCounter() - silentStart_;
  const uint64_t target =
      static_cast<uint64_t>(static_cast<double>(elapsed) * SoundDevice::kOutputRate /
                            static_cast<double>(SDL_GetPerformanceFrequency()));
  if (target <= silentFrames_) return;
  audio_->device.advance(static_cast<size_t>(target - silentFrames_));
  silentFrames_ = target;
}

// Counts from SDL's start. pumpEvents stamps input records from the same clock, so the two can be
// compared.
uint32_t SdlHost::timeMs() {
  return SDL_GetTicks();
}
int64_t SdlHost::timeSeconds() {
  return static_cast<int64_t>(std::time(nullptr));
}
void SdlHost::sleepMs(uint32_t ms) {
  SDL_Delay(ms);
}
void SdlHost::yieldSlice() {
  SDL_Delay(0);
}

void SdlHost::waitMessage() {
  while (queue_.empty()) {
    // With a null event SDL leaves what arrived in its queue for pumpEvents to take. The 100 ms
    // limit lets pumpEvents run without any events too, which the silent mixer depends on.
    SDL_WaitEventTimeout(nullptr, 100);
    pumpEvents();
  }
}

DisplayMode SdlHost::desktopMode() {
  DisplayMode mode;
  SDL_DisplayMode dm;
  if (videoReady_ && SDL_GetDesktopDisplayMode(0, &dm) == 0) {
    mode.width = dm.w;
    mode.height = dm.h;
    mode.depth = SDL_BYTESPERPIXEL(dm.format) * 8;
    // A packed 24-bit desktop is reported as 32, a depth that acceptsDisplayMode takes, while it
    // refuses 24.
    if (mode.depth == 24) mode.depth = 32;
  }
  return mode;
}

SystemMetrics SdlHost::systemMetrics() {
  DisplayMode d = desktopMode();
  SystemMetrics m;
  m.screenWidth = d.width;
  m.screenHeight = d.height;
  return m;
}

// Only one window can exist at a time. It stays hidden until it has a renderer, so a failure shows
// nothing and leaves window_ null for another attempt.
bool SdlHost::createWindow(const WindowSpec& layout) {
  if (!videoReady_ || window_) return false;
  std::string title = Cp932ToUtf8(layout.title);
  uint32_t flags = SDL_WINDOW_HIDDEN;
  int x = layout.x, y = layout.y, w = layout.clientWidth, h = layout.clientHeight;
  fullScreen_ = layout.kind == WindowKind::FullScreen;
  // This flag keeps the desktop's own resolution; the requested size becomes the virtual size
  // only.
  if (fullScreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (layout.kind == WindowKind::Borderless) flags |= SDL_WINDOW_BORDERLESS;
  // The position in the layout counts only for the other kinds; an ordinary window is centred.
  if (layout.kind == WindowKind::Window) x = y = SDL_WINDOWPOS_CENTERED;
  window_ = SDL_CreateWindow(title.c_str(), x, y, std::max(w, 1), std::max(h, 1), flags);
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  // Selects nearest-pixel scaling. SDL reads the hint when a texture is created, and present
  // creates the first one later.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  virtualWidth_ = w;
  virtualHeight_ = h;
  windowExists_ = true;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  int cx = 0, cy = 0;
  // In full screen the origin stays at 0,0, so screen and client coordinates are the same.
  if (!fullScreen_) SDL_GetWindowPosition(window_, &cx, &cy);
  clientOrigin_ = {cx, cy};
  // The program learns its size, position and activation from these messages, in this order,
  // before events from SDL are handled.
  postMessage({MsgType::Size, SizeRestored, PackPoint(w, h)});
  postMessage({MsgType::Move, 0, PackPoint(cx, cy)});
  audio_->device.setFocus(true);
  postMessage({MsgType::ActivateApp, 1, 0});
  // The colour stays set on the renderer, so each clear in present paints the bars beside the
  // picture black.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

void SdlHost::setWindowTitle(std::string_view cp932Title) {
  if (window_) SDL_SetWindowTitle(window_, Cp932ToUtf8(cp932Title).c_str());
}

// Goes from texture to renderer to window because each belongs to the next. The pointers are
// cleared so that a second call, such as the destructor's, does nothing, and so that present makes
// a new texture for a new window.
void SdlHost::destroyWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  windowExists_ = false;
}

bool SdlHost::windowHasFocus() {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlHost::minimizeWindow() {
  if (window_) SDL_MinimizeWindow(window_);
}

// Full-screen modes are virtual: the picture is scaled into the desktop-sized window.
bool SdlHost::acceptsDisplayMode(int width, int height, int depth, int) {
  // Any positive size will do because it is only scaled, and the refresh rate is ignored. 640x480
  // at 16 bits passes; at 24 it is refused.
  return width > 0 && height > 0 && (depth == 16 || depth == 32);
}

// No real mode is switched. The new virtual size takes effect through placement(), from the next
// picture or mouse position on.
void SdlHost::displayModeChanged(int width, int height, int) {
  virtualWidth_ = width;
  virtualHeight_ = height;
}

// The desktop's mode was never changed, so there is nothing to put back.
void SdlHost::displayModeRestored() {}

// Fits the virtual screen into the window with its proportions kept and centres it. For 640x480 in
// a 1920x1080 window the ratios are 3 and 2.25; the smaller wins, the picture is 1440 wide, and
// the offsets are 240 and 0.
SdlHost::Placement SdlHost::placement() const {
  Placement p;
  if (!window_ || virtualWidth_ <= 0 || virtualHeight_ <= 0) return p;
  int rw = 0, rh = 0;
  SDL_GetRendererOutputSize(renderer_, &rw, &rh);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  (void)rw;
  (void)rh;
  p.scale =
      std::min(static_cast<double>(ww) / virtualWidth_, static_cast<double>(wh) / virtualHeight_);
  // A windowed scale is kept above zero because toVirtualClient divides by it.
  if (!fullScreen_) p.scale = std::max(p.scale, 1e-6);
  p.offsetX = static_cast<int>((ww - virtualWidth_ * p.scale) / 2);
  p.offsetY = static_cast<int>((wh - virtualHeight_ * p.scale) / 2);
  return p;
}

// Undoes placement(): with scale 2.25 and offsets 240 and 0, the window point 1140,540 becomes
// 400,240. Rounding down keeps points in the left bar outside the picture: 239 gives -1, where a
// plain cast would give 0.
Point SdlHost::toVirtualClient(int realX, int realY) const {
  Placement p = placement();
  return {static_cast<int32_t>(std::floor((realX - p.offsetX) / p.scale)),
          static_cast<int32_t>(std::floor((realY - p.offsetY) / p.scale))};
}

void SdlHost::present(const Surface& source, const Rect& sourceRect, const Rect& screenRect) {
  // Counted before the check for a renderer, so presents without a window count as well.
  countPresent();
  if (!renderer_) return;
  // The texture is 32-bit whatever the screen: the rows are converted here, and the
  // renderer only scales them.
  const int w = static_cast<int>(sourceRect.width()), h = static_cast<int>(sourceRect.height());
  // The texture is kept between frames and replaced only when the source rectangle's size changes.
  // If creation fails, texture_ is null and the next present tries again.
  if (!texture_ || textureWidth_ != w || textureHeight_ != h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    textureWidth_ = w;
    textureHeight_ = h;
    if (!texture_) return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  // A byte offset into each row: starting at pixel 10 of a 16-bit surface skips 20 bytes.
  const size_t left = static_cast<size_t>(sourceRect.left) * BytesPerPixel(source.format());
  for (int y = 0; y < h; ++y)
    RowToXrgb(source.format(), source.row(sourceRect.top + y) + left, w,
              reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                          static_cast<size_t>(y) * static_cast<size_t>(pitch)));
  SDL_UnlockTexture(texture_);
  Placement p = placement();
  // screenRect is in screen coordinates, so the client origin is taken off before scaling. A full
  // 640x480 picture at the origin, with scale 2.25 and offsets 240 and 0, lands at 240,0 with size
  // 1440x1080.
  SDL_Rect dst{static_cast<int>(p.offsetX + (screenRect.left - clientOrigin_.x) * p.scale),
               static_cast<int>(p.offsetY + (screenRect.top - clientOrigin_.y) * p.scale),
               static_cast<int>(std::lround(screenRect.width() * p.scale)),
               static_cast<int>(std::lround(screenRect.height() * p.scale))};
  // SDL does not keep the back buffer's contents after a present, so the bars must be cleared for
  // every frame.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

bool SdlHost::waitVerticalBlank() {
  // The thread sleeps until shortly before the blank and waits out the rest giving up
  // its time.
  using Clock = BlankSchedule::Clock;
  const Clock::time_point now = Clock::now();
  // The pace comes from this schedule and not from the display, as the renderer is created without
  // vertical sync.
  const Clock::time_point deadline = blanks_.serve(now);
  constexpr auto kEarly = std::chrono::microseconds(300);
  // A deadline 5 ms away sleeps about 4.7 ms and yields for the rest; one 0.2 ms away only yields.
  // The margin is there because a sleep can wake late.
  if (deadline - now > kEarly) std::this_thread::sleep_until(deadline - kEarly);
  while (Clock::now() < deadline) std::this_thread::yield();
  return true;
}

BoxAnswer SdlHost::messageBox(bool owned, BoxIcon icon, BoxButtons buttons,
                              std::string_view caption, std::string_view text) {
  std::string utfCaption = Cp932ToUtf8(caption), utfText = Cp932ToUtf8(text);
  SDL_MessageBoxButtonData okButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
  // The ids 1 and 2 are what chosen receives. Return answers yes and Escape answers no.
  SDL_MessageBoxButtonData yesNoButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "いいえ(N)"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "はい(Y)"}};
  SDL_MessageBoxData data{};
  data.flags = icon == BoxIcon::Warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
  data.window = owned ? window_ : nullptr;
  data.title = utfCaption.c_str();
  data.message = utfText.c_str();
  if (buttons == BoxButtons::Ok) {
    data.numbuttons = 1;
    data.buttons = okButtons;
  } else {
    data.numbuttons = 2;
    data.buttons = yesNoButtons;
  }
  int chosen = -1;
  // If the box cannot be shown, its text goes to stderr. The -1 then counts as no for a question,
  // as does a box closed without a button, while an Ok box returns Ok in any case.
  if (SDL_ShowMessageBox(&data, &chosen) != 0) {
    std::fprintf(stderr, "%s: %s\n", utfCaption.c_str(), utfText.c_str());
    chosen = -1;
  }
  if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
  return chosen == 1 ? BoxAnswer::Yes : BoxAnswer::No;
}

// With a window, the position is given in the program's screen coordinates, and setCursorPos does
// the reverse. With origin 100,50, scale 2 and no offsets, window point 40,30 gives 120,65.
// Without a window it is the real desktop position.
Point SdlHost::cursorPos() {
  int x = 0, y = 0;
  if (window_) {
    SDL_GetMouseState(&x, &y);
    Point v = toVirtualClient(x, y);
    return {v.x + clientOrigin_.x, v.y + clientOrigin_.y};
  }
  SDL_GetGlobalMouseState(&x, &y);
  return {x, y};
}

void SdlHost::setCursorPos(Point p) {
  if (!window_) return;
  Placement pl = placement();
  SDL_WarpMouseInWindow(window_, static_cast<int>(pl.offsetX + (p.x - clientOrigin_.x) * pl.scale),
                        static_cast<int>(pl.offsetY + (p.y - clientOrigin_.y) * pl.scale));
}

void SdlHost::showCursor(bool shown) {
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

// A null rectangle lifts the limit. Otherwise it is converted from screen coordinates with the
// placement at the time of the call.
void SdlHost::confineCursor(const Rect* rect) {
  if (!window_) return;
  if (!rect) {
    SDL_SetWindowMouseRect(window_, nullptr);
    return;
  }
  Placement p = placement();
  SDL_Rect r{static_cast<int>(p.offsetX + (rect->left - clientOrigin_.x) * p.scale),
             static_cast<int>(p.offsetY + (rect->top - clientOrigin_.y) * p.scale),
             static_cast<int>(rect->width() * p.scale), static_cast<int>(rect->height() * p.scale)};
  SDL_SetWindowMouseRect(window_, &r);
}

bool SdlHost::relaunch(std::string_view commandLine) {
  return SpawnDetached(SplitCommandLine(commandLine));
}

// Handles all waiting events without blocking. Messages go to the queue, while device records
// carry a time and a number from input_.nextSequence. Mouse and joysticks share that counter, so
// the order of records across devices can be recovered.
void SdlHost::pumpEvents() {
  runSilentAudio();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    const uint32_t now = SDL_GetTicks();
    switch (e.type) {
      case SDL_QUIT:
        postMessage({MsgType::Close, 0, 0});
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            postMessage({MsgType::Close, 0, 0});
            break;
          case SDL_WINDOWEVENT_MOVED:
            // Full screen keeps the origin at 0,0, so moves reported by SDL are ignored there.
            if (!fullScreen_) {
              clientOrigin_ = {e.window.data1, e.window.data2};
              postMessage({MsgType::Move, 0, PackPoint(e.window.data1, e.window.data2)});
            }
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            postMessage({MsgType::Size, SizeMinimized, 0});
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            // Reports the virtual size, since the program should not see the real window's
            // dimensions.
            postMessage({MsgType::Size, SizeRestored, PackPoint(virtualWidth_, virtualHeight_)});
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            audio_->device.setFocus(true);
            postMessage({MsgType::ActivateApp, 1, 0});
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            audio_->device.setFocus(false);
            postMessage({MsgType::ActivateApp, 0, 0});
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            postMessage({MsgType::Paint, 0, 0});
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat presses are passed on too, marked as repeats.
        if (int vk = VirtualKeyOfScancode(e.key.keysym.scancode))
          deliverKey(vk, e.type == SDL_KEYDOWN, e.key.repeat != 0, now);
        break;
      case SDL_MOUSEMOTION: {
        Point v = toVirtualClient(e.motion.x, e.motion.y);
        // As the system does, the window is asked for its cursor before each move.
        postMessage({MsgType::SetCursor, 0, 0});
        postMessage({MsgType::MouseMove, 0, PackPoint(v.x, v.y)});
        // The message above has the scaled absolute position; these records have the movement in
        // SDL's own units, one for each axis that moved. A move of -1 is stored as 0xFFFFFFFF,
        // which reads back as -1 when taken as signed.
        if (e.motion.xrel)
          input_.mouse.push(
              {MouseX, static_cast<uint32_t>(e.motion.xrel), now, input_.nextSequence++});
        if (e.motion.yrel)
          input_.mouse.push(
              {MouseY, static_cast<uint32_t>(e.motion.yrel), now, input_.nextSequence++});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const bool right = e.button.button == SDL_BUTTON_RIGHT;
        // Buttons other than left and right produce neither a message nor a record.
        if (e.button.button != SDL_BUTTON_LEFT && !right) break;
        Point v = toVirtualClient(e.button.x, e.button.y);
        keys_.set(right ? VkRButton : VkLButton, down);
        // The second press of a double click sends the double-click message in place of the down
        // message. A third quick press has a count of 3 and is an ordinary down again. The device
        // record below shows a plain press each time.
        MsgType type = !down ? (right ? MsgType::RButtonUp : MsgType::LButtonUp)
                       : e.button.clicks == 2
                           ? (right ? MsgType::RButtonDblClk : MsgType::LButtonDblClk)
                           : (right ? MsgType::RButtonDown : MsgType::LButtonDown);
        postMessage({type, 0, PackPoint(v.x, v.y)});
        input_.mouse.push(
            {MouseButton0 + (right ? 1u : 0u), down ? 0x80u : 0u, now, input_.nextSequence++});
        break;
      }
      case SDL_MOUSEWHEEL:
        // One notch is 120 units, as in Windows wheel messages; a notch towards the user gives
        // -120, stored as unsigned.
        input_.mouse.push(
            {MouseWheel, static_cast<uint32_t>(e.wheel.y * 120), now, input_.nextSequence++});
        break;
      case SDL_JOYAXISMOTION:
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
      case SDL_JOYHATMOTION: {
        const int32_t id = e.type == SDL_JOYAXISMOTION  ? e.jaxis.which
                           : e.type == SDL_JOYHATMOTION ? e.jhat.which
                                                        : e.jbutton.which;
        // Events name a joystick by its instance id, so the id is looked up to find the shared
        // index. Events from devices that were not opened are dropped.
        auto it = std::find(joystickIds_.begin(), joystickIds_.end(), id);
        if (it == joystickIds_.end()) break;
        JoystickDevice& joy = input_.joysticks[static_cast<size_t>(it - joystickIds_.begin())];
        if (e.type == SDL_JOYAXISMOTION) {
          if (e.jaxis.axis >= 8) break;
          const int32_t value = JoystickAxisValue(e.jaxis.axis, e.jaxis.value);
          joy.axes[e.jaxis.axis] = value;
          // Axis records are identified by byte offset, four bytes to an axis, so axis 2 is 8. The
          // value goes through the same conversion as the resting positions in openJoysticks.
          joy.device.push({static_cast<uint32_t>(e.jaxis.axis * 4), static_cast<uint32_t>(value),
                           now, input_.nextSequence++});
        } else if (e.type == SDL_JOYHATMOTION) {
          // Hats are also four bytes apart: hat 1 is JoyPov0 + 4. A centred hat's -1 is stored as
          // 0xFFFFFFFF.
          if (e.jhat.hat >= 4) break;
          joy.device.push({JoyPov0 + e.jhat.hat * 4u, static_cast<uint32_t>(PovOfHat(e.jhat.value)),
                           now, input_.nextSequence++});
        } else {
          if (e.jbutton.button >= 32) break;
          // The state array holds what is down now, while the record pushed next keeps the change
          // itself, with 0x80 for a press and 0 for a release.
          joy.buttons[e.jbutton.button] = e.type == SDL_JOYBUTTONDOWN;
          joy.device.push({JoyButton0 + e.jbutton.button, e.type == SDL_JOYBUTTONDOWN ? 0x80u : 0u,
                           now, input_.nextSequence++});
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace plat
