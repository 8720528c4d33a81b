// The deterministic host: no window, a virtual clock that also runs the mixer (into
// nothing), input from a script file, answers from the environment, and a log line for
// every host event.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace plat {

struct HeadlessConfig {
  std::string capturePath;         // ORVEL_CAPTURE: a directory for NNNNNN.png frames
  std::string inputPath;           // ORVEL_INPUT: the input script
  bool answerYes = false;          // ORVEL_ANSWER
  std::string logPath;             // ORVEL_LOG
  DisplayMode desktop;             // ORVEL_DESKTOP
  std::vector<DisplayMode> modes;  // ORVEL_MODES; empty accepts every mode
  std::string inputScript;         // the script's text itself, for in-process tests
  std::vector<int32_t> cdTracks;   // ORVEL_CD: the disc's track lengths in seconds
  bool soundDevice = true;         // false: a machine without a sound device
};

// "WxHxD"; false leaves mode untouched.
bool ParseMode(const std::string& text, DisplayMode& mode);
std::vector<DisplayMode> ParseModeList(const std::string& text);

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(const HeadlessConfig& config);
  ~HeadlessHost() override;

  uint32_t timeMs() override;
  // The virtual clock's seconds, so runs that seed from the clock repeat.
  int64_t timeSeconds() override { return static_cast<int64_t>(thirds_ / 3000); }
  void sleepMs(uint32_t ms) override;
  void yieldSlice() override;
  void waitMessage() override;

  DisplayMode desktopMode() override { return config_.desktop; }
  SystemMetrics systemMetrics() override;
  bool createWindow(const WindowSpec& layout) override;
  void setWindowTitle(std::string_view cp932Title) override;
  void destroyWindow() override;
  void minimizeWindow() override;

  bool acceptsDisplayMode(int width, int height, int depth, int refresh) override;
  void displayModeChanged(int width, int height, int depth) override;
  void displayModeRestored() override;
  void present(const Surface& source, const Rect& sourceRect, const Rect& screenRect) override;
  bool waitVerticalBlank() override;
  int pitchPadding() const override { return 24; }

  BoxAnswer messageBox(bool owned, BoxIcon icon, BoxButtons buttons, std::string_view caption,
                       std::string_view text) override;

  Point cursorPos() override { return cursor_; }
  void setCursorPos(Point p) override { cursor_ = p; }
  void showCursor(bool shown) override { cursorShown_ = shown; }
  void confineCursor(const Rect* rect) override;

  bool relaunch(std::string_view commandLine) override;
  void logLine(std::string_view line) override;

  // Virtual time in thirds of a millisecond (a frame of 1/60 s is exactly 50).
  uint64_t virtualThirds() const { return thirds_; }
  bool cursorShown() const { return cursorShown_; }

 protected:
  void pumpEvents() override;

 private:
  struct Command {
    int at = 0;  // present number after which it applies
    std::vector<std::string> words;
  };
  void loadScript(const std::string& text);
  void apply(const Command& c);
  void mouseButton(bool right, bool down);
  void advance(uint64_t thirds);
  void runAudio();  // mixes up to the clock

  HeadlessConfig config_;
  std::FILE* log_ = nullptr;
  uint64_t thirds_ = 0;
  uint64_t mixedFrames_ = 0;
  bool readSinceAdvance_ = false;
  std::vector<Command> script_;
  size_t nextCommand_ = 0;
  Point clientOrigin_;
  Point cursor_;
  bool cursorShown_ = true;
  std::optional<Rect> confinement_;
  struct ClickMemory {
    uint64_t time = 0;
    bool valid = false;
    bool doubled = false;
  } clicks_[2];
};

}  // namespace plat
