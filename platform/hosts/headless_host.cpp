/*
 * Runs the engine without a display, on a simulated clock that moves through sleeps, blank waits
 * and repeated reads, and writes what happens to a log. The constructor sorts a text script by
 * present count; pumpEvents and waitMessage hand its commands to apply, which turns them into
 * queued messages and input records. Time is counted in thirds of a millisecond, and runAudio
 * moves the sound device along with it, so sound follows the simulated clock too.
 */
#include "platform/hosts/headless_host.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/cp932.h"
#include "platform/crt.h"
#include "platform/hosts/png_writer.h"
#include "platform/pixel_rows.h"
#include "platform/surface.h"

namespace plat {
namespace {

constexpr uint64_t kThirdsPerFrame = 50;  // 1000/60 ms in thirds of a millisecond
constexpr uint64_t kDoubleClickThirds = 500 * 3;

int KeyByName(const std::string& name) {
  static const struct {
    const char* name;
    int vk;
  } kNames[] = {
      {"Up", VkUp},         {"Down", VkDown},     {"Left", VkLeft},     {"Right", VkRight},
      {"Space", VkSpace},   {"LShift", VkLShift}, {"RShift", VkRShift}, {"Escape", VkEscape},
      {"Return", VkReturn}, {"Alt", VkLMenu},     {"F4", VkF4},
  };
  for (const auto& k : kNames)
    if (name == k.name) return k.vk;
  // Letters and digits are computed from the first code of their range, so "C" gives VkA + 2. A
  // lower-case letter matches nothing and gives 0, which apply takes as no key.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return VkA + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return Vk0 + (name[0] - '0');
  return 0;
}

// Gives an axis as a byte offset, four bytes each: "rx" is entry 3, so 12, and apply divides by
// four again to index the axes. An unknown name gives -1.
int JoyAxisOffset(const std::string& axis) {
  static const char* kAxes[] = {"x", "y", "z", "rx", "ry", "rz"};
  for (int i = 0; i < 6; ++i)
    if (axis == kAxes[i]) return i * 4;
  return -1;
}

}  // namespace

// Reads three numbers with an x between them, as in 1280x720x32. All must be above zero, and mode
// is written only on success. Reading stops after the depth, so text behind it is not looked at.
bool ParseMode(const std::string& text, DisplayMode& mode) {
  int w = 0, h = 0, d = 0;
  char x1 = 0, x2 = 0;
  std::istringstream in(text);
  if (!(in >> w >> x1 >> h >> x2 >> d) || x1 != 'x' || x2 != 'x' || w <= 0 || h <= 0 || d <= 0)
    return false;
  mode = {w, h, d};
  return true;
}

// A malformed item is dropped and the others are kept, so the list can come back empty.
std::vector<DisplayMode> ParseModeList(const std::string& text) {
  std::vector<DisplayMode> modes;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, ',')) {
    DisplayMode m;
    if (ParseMode(item, m)) modes.push_back(m);
  }
  return modes;
}

HeadlessHost::HeadlessHost(const HeadlessConfig& config) : config_(config) {
  // Appending keeps the lines already in the file. When it cannot be opened, log_ is null and
  // logLine does nothing.
  if (!config_.logPath.empty()) log_ = std::fopen(config_.logPath.c_str(), "a");
  audio_->device.setPresent(config_.soundDevice);
  audio_->mci.insertDisc(config_.cdTracks);
  std::string script = config_.inputScript;
  // Both sources form one script with the inline text in front, so at equal present counts the
  // inline commands run first.
  if (!config_.inputPath.empty()) {
    std::ifstream in(config_.inputPath);
    std::stringstream text;
    text << in.rdbuf();
    script += text.str();
  }
  loadScript(script);
}

HeadlessHost::~HeadlessHost() {
  if (log_) std::fclose(log_);
}

// A line is a present count and then the command's words, as in "3 key down Space". Blank lines,
// lines starting with # and lines with nothing behind the count are skipped.
void HeadlessHost::loadScript(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int joysticks = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Command c;
    std::string at, w;
    if (!(words >> at) || at[0] == '#') continue;
    c.at = ParseDecimal(at);
    while (words >> w) c.words.push_back(w);
    if (c.words.empty()) continue;
    if (c.words[0] == "joy" && c.words.size() > 1) {
      int n = ParseDecimal(c.words[1]);
      // The highest joystick named sets how many exist: a script that names only joystick 2 gets
      // three, 0 to 2. A number out of range adds none, and apply drops its commands.
      if (n >= 0 && n < InputDevices::kMaxJoysticks) joysticks = std::max(joysticks, n + 1);
    }
    script_.push_back(std::move(c));
  }
  // pumpEvents walks the script by a rising index, so it must be ordered by count. A stable sort
  // keeps commands of equal count as written, a press before its release.
  std::stable_sort(script_.begin(), script_.end(),
                   [](const Command& a, const Command& b) { return a.at < b.at; });
  input_.joysticks.resize(static_cast<size_t>(joysticks));
}

void HeadlessHost::advance(uint64_t thirds) {
  // A zero step leaves readSinceAdvance_ set, so a loop of sleepMs(0) and timeMs still sees the
  // clock move.
  if (thirds == 0) return;
  thirds_ += thirds;
  readSinceAdvance_ = false;
  runAudio();
}

void HeadlessHost::runAudio() {
  // Worked out from the whole elapsed time, not step by step, so rounding down never adds up. 3000
  // thirds are one second, hence kOutputRate sample frames.
  const uint64_t target = thirds_ * SoundDevice::kOutputRate / 3000;
  if (target <= mixedFrames_) return;
  audio_->device.advance(static_cast<size_t>(target - mixedFrames_));
  mixedFrames_ = target;
}

uint32_t HeadlessHost::timeMs() {
  // Two reads with nothing in between move the clock on, so busy waits end.
  if (readSinceAdvance_) {
    thirds_ += 3;
    runAudio();
  }
  // Stays set until advance moves the clock: the first read after that returns the time as it
  // stands, and each further one is a millisecond later.
  readSinceAdvance_ = true;
  return static_cast<uint32_t>(thirds_ / 3);
}

void HeadlessHost::sleepMs(uint32_t ms) {
  advance(uint64_t{ms} * 3);
}
void HeadlessHost::yieldSlice() {}

void HeadlessHost::pumpEvents() {
  // Commands fall due by presents, not by time; those with count 0 are applied before the first
  // present.
  while (nextCommand_ < script_.size() && script_[nextCommand_].at <= presentCount())
    apply(script_[nextCommand_++]);
}

void HeadlessHost::waitMessage() {
  pumpEvents();
  if (!queue_.empty()) return;
  // Nothing will be presented while the game waits, so the next scripted command is
  // what arrives next; with the script used up the run ends in order.
  if (nextCommand_ < script_.size()) {
    int at = script_[nextCommand_].at;
    // Commands that share this count arrive together, in script order, just as pumpEvents would
    // deliver them.
    while (nextCommand_ < script_.size() && script_[nextCommand_].at == at)
      apply(script_[nextCommand_++]);
  }
  if (queue_.empty()) postMessage({MsgType::Close, 0, 0});
}

void HeadlessHost::apply(const Command& c) {
  const auto& w = c.words;
  auto arg = [&](size_t i) -> std::string { return i < w.size() ? w[i] : ""; };
  const uint32_t now = static_cast<uint32_t>(thirds_ / 3);
  if (w[0] == "key" && w.size() >= 3) {
    if (int vk = KeyByName(w[2])) deliverKey(vk, w[1] == "down", false, now);
  } else if (w[0] == "mouse" && w.size() >= 3) {
    // The script gives client pixels, the cursor is kept in screen pixels. With the client at x
    // 100, a scripted 50 aims at 150; a confinement from 100 to 120 holds it at 119, as the right
    // edge is exclusive.
    Point next{clientOrigin_.x + ParseDecimal(w[1]), clientOrigin_.y + ParseDecimal(w[2])};
    if (confinement_) {
      next.x = std::clamp(next.x, confinement_->left, confinement_->right - 1);
      next.y = std::clamp(next.y, confinement_->top, confinement_->bottom - 1);
    }
    // The device records carry the movement left after clamping, and an axis that did not move
    // pushes none. A step of -5 is stored in 32-bit two's complement, 0xFFFFFFFB.
    int dx = next.x - cursor_.x, dy = next.y - cursor_.y;
    cursor_ = next;
    if (dx) input_.mouse.push({MouseX, static_cast<uint32_t>(dx), now, input_.nextSequence++});
    if (dy) input_.mouse.push({MouseY, static_cast<uint32_t>(dy), now, input_.nextSequence++});
    // As the system does, the window is asked for its cursor before each move.
    postMessage({MsgType::SetCursor, 0, 0});
    postMessage({MsgType::MouseMove, 0,
                 PackPoint(cursor_.x - clientOrigin_.x, cursor_.y - clientOrigin_.y)});
  } else if (w[0] == "button" && w.size() >= 3) {
    mouseButton(w[1] == "right", w[2] == "down");
  } else if (w[0] == "joy" && w.size() >= 5) {
    int n = ParseDecimal(w[1]);
    if (n < 0 || n >= static_cast<int>(input_.joysticks.size())) return;
    JoystickDevice& joy = input_.joysticks[static_cast<size_t>(n)];
    if (w[2] == "axis") {
      int offset = JoyAxisOffset(w[3]);
      if (offset < 0) return;
      int value = std::clamp(ParseDecimal(w[4]), -1000, 1000);
      joy.axes[static_cast<size_t>(offset / 4)] = value;
      joy.device.push({static_cast<uint32_t>(offset), static_cast<uint32_t>(value), now,
                       input_.nextSequence++});
    } else if (w[2] == "button") {
      int b = ParseDecimal(w[3]);
      if (b < 0 || b > 31) return;
      joy.buttons[static_cast<size_t>(b)] = arg(4) == "down";
      joy.device.push({JoyButton0 + static_cast<uint32_t>(b), arg(4) == "down" ? 0x80u : 0u, now,
                       input_.nextSequence++});
    }
  } else if (w[0] == "activate" && w.size() >= 2) {
    const bool active = ParseDecimal(w[1]) != 0;
    audio_->device.setFocus(active);
    postMessage({MsgType::ActivateApp, active ? 1u : 0u, 0});
  } else if (w[0] == "close") {
    postMessage({MsgType::Close, 0, 0});
  }
}

void HeadlessHost::mouseButton(bool right, bool down) {
  keys_.set(right ? VkRButton : VkLButton, down);
  int64_t at = PackPoint(cursor_.x - clientOrigin_.x, cursor_.y - clientOrigin_.y);
  ClickMemory& memory = clicks_[right ? 1 : 0];
  MsgType type;
  // A press that was itself a double click cannot start another: presses at 0, 100 and 200 ms give
  // down, double click, down. Each button has its own memory, and a gap of exactly 500 ms still
  // counts.
  if (down) {
    // A second press soon after the first is a double click, as the window class asks.
    bool doubled = memory.valid && !memory.doubled && thirds_ - memory.time <= kDoubleClickThirds;
    type = doubled ? (right ? MsgType::RButtonDblClk : MsgType::LButtonDblClk)
                   : (right ? MsgType::RButtonDown : MsgType::LButtonDown);
    memory = {thirds_, true, doubled};
  } else {
    type = right ? MsgType::RButtonUp : MsgType::LButtonUp;
  }
  postMessage({type, 0, at});
  input_.mouse.push({MouseButton0 + (right ? 1u : 0u), down ? 0x80u : 0u,
                     static_cast<uint32_t>(thirds_ / 3), input_.nextSequence++});
}

SystemMetrics HeadlessHost::systemMetrics() {
  SystemMetrics m;
  m.screenWidth = config_.desktop.width;
  m.screenHeight = config_.desktop.height;
  return m;
}

bool HeadlessHost::createWindow(const WindowSpec& layout) {
  // Indexed by WindowKind, so the order must follow its enumerators.
  static const char* kKinds[] = {"full", "window", "borderless"};
  windowExists_ = true;
  // With no frame around the client area, the window position is also the client origin.
  clientOrigin_ = {layout.x, layout.y};
  cursor_ = clientOrigin_;
  logLine("window\t" + std::to_string(layout.clientWidth) + "\t" +
          std::to_string(layout.clientHeight) + "\t" + kKinds[static_cast<int>(layout.kind)]);
  postMessage({MsgType::Size, SizeRestored, PackPoint(layout.clientWidth, layout.clientHeight)});
  postMessage({MsgType::Move, 0, PackPoint(layout.x, layout.y)});
  audio_->device.setFocus(true);
  postMessage({MsgType::ActivateApp, 1, 0});
  return true;
}

void HeadlessHost::setWindowTitle(std::string_view cp932Title) {
  logLine("title\t" + LogField(Cp932ToUtf8(cp932Title)));
}

void HeadlessHost::destroyWindow() {
  windowExists_ = false;
}
void HeadlessHost::minimizeWindow() {}

bool HeadlessHost::acceptsDisplayMode(int width, int height, int depth, int) {
  if (depth != 16 && depth != 32) return false;
  // Without configured modes every size is accepted at 16 or 32 bits.
  if (config_.modes.empty()) return true;
  for (const DisplayMode& m : config_.modes)
    if (m.width == width && m.height == height && m.depth == depth) return true;
  return false;
}

void HeadlessHost::displayModeChanged(int, int, int) {}
void HeadlessHost::displayModeRestored() {}

void HeadlessHost::present(const Surface& source, const Rect& sourceRect, const Rect&) {
  // Counted first, so the first present is number 1 in both the log line and the image name.
  countPresent();
  logLine("present\t" + std::to_string(presentCount()) + "\t" + std::to_string(thirds_ / 3));
  if (config_.capturePath.empty()) return;
  const int w = static_cast<int>(sourceRect.width()), h = static_cast<int>(sourceRect.height());
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  // Bytes to skip in each row: a left edge of 10 in a four-byte format skips 40.
  const size_t left = static_cast<size_t>(sourceRect.left) * BytesPerPixel(source.format());
  for (int y = 0; y < h; ++y)
    RowToRgb(source.format(), source.row(sourceRect.top + y) + left, w,
             rgb.data() + static_cast<size_t>(y) * w * 3);
  char name[32];
  std::snprintf(name, sizeof name, "/%06d.png", presentCount());
  WritePngRgb(config_.capturePath + name, w, h, rgb);
}

bool HeadlessHost::waitVerticalBlank() {
  // Moves to the next multiple of 50 thirds: from 120 it adds 30 and reaches 150. On a multiple it
  // adds a whole frame, so a wait always takes time.
  advance(kThirdsPerFrame - thirds_ % kThirdsPerFrame);
  return true;
}

BoxAnswer HeadlessHost::messageBox(bool owned, BoxIcon icon, BoxButtons buttons,
                                   std::string_view caption, std::string_view text) {
  // The answer comes from the button set and the configuration, so the call returns at once.
  BoxAnswer answer = buttons == BoxButtons::Ok ? BoxAnswer::Ok
                     : config_.answerYes       ? BoxAnswer::Yes
                                               : BoxAnswer::No;
  static const char* kAnswers[] = {"ok", "yes", "no"};
  logLine(std::string("messagebox\t") + (icon == BoxIcon::Warning ? "warning" : "question") + "\t" +
          (buttons == BoxButtons::Ok ? "ok" : "yesno") + "\t" + (owned ? "owner" : "noowner") +
          "\t" + LogField(Cp932ToUtf8(caption)) + "\t" + LogField(Cp932ToUtf8(text)) + "\t" +
          kAnswers[static_cast<int>(answer)]);
  return answer;
}

void HeadlessHost::confineCursor(const Rect* rect) {
  if (rect)
    confinement_ = *rect;
  else
    confinement_.reset();
}

// Only logs the command line and reports success; no process is started.
bool HeadlessHost::relaunch(std::string_view commandLine) {
  logLine("relaunch\t" + LogField(commandLine));
  return true;
}

void HeadlessHost::logLine(std::string_view line) {
  if (!log_) return;
  std::fwrite(line.data(), 1, line.size(), log_);
  std::fputc('\n', log_);
  // Flushed line by line, so what was logged reaches the file even if the run ends abruptly.
  std::fflush(log_);
}

}  // namespace plat
