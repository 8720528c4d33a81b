// The real host on SDL2: one window showing the back buffer through a streaming 32-bit
// texture, scaled to the window (full screen: the desktop, picture scaled and centred).
#pragma once
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/hosts/blank_schedule.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_Joystick;

namespace plat {

class SdlHost : public Host {
 public:
  SdlHost();
  ~SdlHost() override;

  uint32_t timeMs() override;
  int64_t timeSeconds() override;
  void sleepMs(uint32_t ms) override;
  void yieldSlice() override;
  void waitMessage() override;

  DisplayMode desktopMode() override;
  SystemMetrics systemMetrics() override;
  bool createWindow(const WindowSpec& layout) override;
  void setWindowTitle(std::string_view cp932Title) override;
  void destroyWindow() override;
  void minimizeWindow() override;
  bool windowHasFocus() override;

  bool acceptsDisplayMode(int width, int height, int depth, int refresh) override;
  void displayModeChanged(int width, int height, int depth) override;
  void displayModeRestored() override;
  void present(const Surface& source, const Rect& sourceRect, const Rect& screenRect) override;
  bool waitVerticalBlank() override;

  BoxAnswer messageBox(bool owned, BoxIcon icon, BoxButtons buttons, std::string_view caption,
                       std::string_view text) override;

  Point cursorPos() override;
  void setCursorPos(Point p) override;
  void showCursor(bool shown) override;
  void confineCursor(const Rect* rect) override;

  bool relaunch(std::string_view commandLine) override;

 protected:
  void pumpEvents() override;

 private:
  struct Placement {  // where the virtual client area lies in the real window
    double scale = 1.0;
    int offsetX = 0, offsetY = 0;
  };
  Placement placement() const;
  Point toVirtualClient(int realX, int realY) const;
  void openJoysticks();
  void openAudio();
  void runSilentAudio();  // without an audio device: the mixer on the real clock

  bool videoReady_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool fullScreen_ = false;
  Point clientOrigin_;                        // virtual screen position of the client area
  int virtualWidth_ = 0, virtualHeight_ = 0;  // the client size the engine believes in
  BlankSchedule blanks_;
  std::vector<_SDL_Joystick*> joysticks_;
  std::vector<int32_t> joystickIds_;
  uint32_t audioDevice_ = 0;  // 0: no output, the mix goes nowhere
  uint64_t silentStart_ = 0;  // performance-counter time the silent mixer started
  uint64_t silentFrames_ = 0;
};

}  // namespace plat
