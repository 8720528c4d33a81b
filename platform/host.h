// The host connects the engine to the outside: window, presentation, messages, clock,
// message boxes, cursor and relaunch. The hosts live in platform/hosts/: SdlHost is the
// real one; HeadlessHost is deterministic and writes the log that tests read.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio_system.h"
#include "platform/geometry.h"
#include "platform/input_devices.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/module_loader.h"

namespace plat {

class Surface;

struct DisplayMode {
  int width = 1920;
  int height = 1080;
  int depth = 32;
};

// Widths and heights of the window frame parts. Our windows are sized by their client
// area, so the hosts report no frame.
struct SystemMetrics {
  int screenWidth = 0, screenHeight = 0;
  int border = 0, fixedFrame = 0, edge = 0, caption = 0;
};

enum class WindowKind : uint8_t { FullScreen, Window, Borderless };

struct WindowSpec {
  WindowKind kind = WindowKind::Window;
  int x = 0, y = 0;                       // outer position, screen coordinates
  int width = 0, height = 0;              // outer size
  int clientWidth = 0, clientHeight = 0;  // the client area inside the frame
  std::string title;                      // code page 932
};

enum class BoxIcon : uint8_t { Warning, Question };
enum class BoxButtons : uint8_t { Ok, YesNo };
enum class BoxAnswer : uint8_t { Ok, Yes, No };

class Host {
 public:
  virtual ~Host() = default;

  // --- clock (milliseconds, wrapping at 32 bits)
  virtual uint32_t timeMs() = 0;
  // The calendar clock in whole seconds, for seeds taken from the time.
  virtual int64_t timeSeconds() = 0;
  virtual void sleepMs(uint32_t ms) = 0;
  virtual void yieldSlice() = 0;  // gives up the rest of the time slice

  // --- message queue: the host posts what happens to the window; the engine posts too
  void postMessage(const Message& m) { queue_.push_back(m); }
  // Takes the next waiting message, pumping the host's own events first unless told not
  // to (the messages a window sends while it is being created).
  bool peekMessage(Message& out, bool pump = true);
  // Blocks until a message waits.
  virtual void waitMessage() = 0;
  KeyStateTable& keys() { return keys_; }
  InputDevices& inputDevices() { return input_; }

  // --- desktop and window
  virtual DisplayMode desktopMode() = 0;
  virtual SystemMetrics systemMetrics() = 0;
  virtual bool createWindow(const WindowSpec& layout) = 0;
  virtual void setWindowTitle(std::string_view cp932Title) = 0;
  virtual void destroyWindow() = 0;
  virtual void minimizeWindow() = 0;
  bool windowExists() const { return windowExists_; }
  virtual bool windowHasFocus() { return windowExists_; }

  // --- display
  virtual bool acceptsDisplayMode(int width, int height, int depth, int refresh) = 0;
  virtual void displayModeChanged(int width, int height, int depth) = 0;
  virtual void displayModeRestored() = 0;
  // The source rectangle of a surface shown at a rectangle of the screen (the window's
  // client origin plus client pixels).
  virtual void present(const Surface& source, const Rect& sourceRect, const Rect& screenRect) = 0;
  virtual bool waitVerticalBlank() = 0;
  // Extra bytes at the end of every surface row (to catch code that assumes none).
  virtual int pitchPadding() const { return 0; }
  int presentCount() const { return presentCount_; }

  // --- message boxes (texts in code page 932); never runs engine code inside
  virtual BoxAnswer messageBox(bool owned, BoxIcon icon, BoxButtons buttons,
                               std::string_view caption, std::string_view text) = 0;

  // --- cursor (screen coordinates)
  virtual Point cursorPos() = 0;
  virtual void setCursorPos(Point p) = 0;
  virtual void showCursor(bool shown) = 0;
  virtual void confineCursor(const Rect* rect) = 0;  // null releases

  // --- process
  // Starts the command line as a new process; false when it could not be started.
  virtual bool relaunch(std::string_view commandLine) = 0;
  ModuleLoader& modules() { return modules_; }

  // --- sound, music and media: one mixer, fed to the host's audio output
  AudioSystem& audio() { return *audio_; }

  // --- the run's end: ORVEL_FRAMES presents, counted on every host
  void setFrameLimit(int frames) { frameLimit_ = frames; }
  bool frameLimitReached() const { return frameLimit_ > 0 && presentCount_ >= frameLimit_; }

  // --- the event log (headless only): tab-separated fields, one line an event
  virtual void logLine(std::string_view line) { (void)line; }
  void recordExit(int code);

 protected:
  // Moves the host's pending events into the queue.
  virtual void pumpEvents() = 0;
  void countPresent() { ++presentCount_; }
  // A key pressed or released: the key state, the window message (a system key while
  // Alt is held), and the keyboard record unless the press is a repeat.
  void deliverKey(int vk, bool down, bool repeat, uint32_t timeMs);

  std::deque<Message> queue_;
  KeyStateTable keys_;
  InputDevices input_;
  ModuleLoader modules_;
  std::unique_ptr<AudioSystem> audio_ = std::make_unique<AudioSystem>();
  bool windowExists_ = false;

 private:
  int presentCount_ = 0;
  int frameLimit_ = 0;
};

// A text field of a log line: newline written as \n and tab as \t, the rest as it is.
std::string LogField(std::string_view utf8);

}  // namespace plat
