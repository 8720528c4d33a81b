#include "tools/demo_text_scene.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/event_record.h"
#include "fixture/game_data.h"
#include "platform/cp932.h"

namespace {

namespace fld = orvel::fld;
using Line = std::array<int32_t, 5>;

enum Function : int32_t {
  IfNonZero = 4,
  Goto = 5,
  VarSet = 6,
  GotoEnd = 8,
  VarAdd = 14,
  SceneChange = 36,
  IfEqual = 39,
  TextTypewriterShadow = 140,
  MsgWindow = 167,
  MsgGetChoicePos = 174,
};
enum Variable : int32_t {
  CXnpos = 13,
  CYnpos = 14,
  MouseLeftClick = 70,
  I0 = 200,
  L0 = 300,
  G10 = 510,
  SpacePressed = 664,
  ZPressed = 666,
};
constexpr int32_t kListEnd = 50;
constexpr int32_t kWidth = 600, kHeight = 150;

// The window's panel: a dark blue field inside a light frame (black is the colour key).
fixture::Picture Panel() {
  fixture::Picture p{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int edge = std::min(std::min(x, kWidth - 1 - x), std::min(y, kHeight - 1 - y));
      p.pixels.push_back(edge < 2   ? 0xE0D0C0
                         : edge < 4 ? 0x604030
                                    : 0x401808 + (y / 10) * 0x010101);
    }
  return p;
}

// A yellow arrow pointing right, 12 x 16.
fixture::Picture Arrow() {
  fixture::Picture p{12, 16, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 12; ++x)
      p.pixels.push_back(x <= 8 - std::abs(2 * y - 15) / 2 + 2 ? 0x40E0FF : 0);
  return p;
}

// The text box of an event: its hit rectangle.
void SetBox(orvel::Event& e, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  e.set(fld::cHitX1, x1);
  e.set(fld::cHitY1, y1);
  e.set(fld::cHitX2, x2);
  e.set(fld::cHitY2, y2);
}

bool Write(const std::filesystem::path& path, const plat::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

std::vector<fixture::SceneEntry> WriteTextScene(const std::filesystem::path& dir, int32_t scene,
                                                int32_t next) {
  // Image 0 is the window the text is composed on, image 1 its background.
  const std::string image = "msgwin.bmp", panel = "msgback.bmp", arrow = "arrow.bmp",
                    texts = "texts.txt", events = "text.evt";
  Write(dir / image,
        fixture::BmpBytes({kWidth, kHeight, std::vector<uint32_t>(kWidth * kHeight, 0)}));
  Write(dir / panel, fixture::BmpBytes(Panel()));
  Write(dir / arrow, fixture::BmpBytes(Arrow()));
  const char* const lines[] = {
      "Orvel デモ：スペース、Z、クリックで進みます",
      "ようこそ！　ここはメッセージウィンドウの場面です。%p"
      "文字は%cy一文字ずつ%cw表示されます。\r\n"
      "%fl大きな文字%fmや%fs小さな文字%fmも使えます。%p"
      "次の場面へ進みますか？\r\n　%0:2はい　　%1:3いいえ%?",
      "では、次の場面へ進みます。%t60",
      "もう一度、はじめから表示します。%t60%j1",
  };
  std::vector<std::string> strings;
  for (const char* line : lines) strings.push_back(plat::Utf8ToCp932(line));
  Write(dir / texts, fixture::TextFile(strings));

  // The typewriter line at the top, typed a character a frame with a shadow.
  orvel::Event title = fixture::MakeSprite(0, -1, 0, 0, 640, 80);
  title.set(fld::moveType, 1);
  title.set(fld::functionListEvent, 2);
  SetBox(title, 24, 24, 615, 60);
  title.set(fld::i(6), 1);  // the gothic face
  title.set(fld::i(11), 255);
  title.set(fld::i(12), 240);
  title.set(fld::i(13), 160);

  // The window: its run of variables is i0 .. i60, its text variable l0.
  orvel::Event window = fixture::MakeSprite(0, 0, 20, 310, kWidth, kHeight);
  window.set(fld::moveType, 1);
  window.set(fld::functionListEvent, 3);
  SetBox(window, 16, 12, kWidth - 16, kHeight - 10);
  window.set(fld::l(0), 1);
  window.set(fld::i(6), 1);
  for (int k : {11, 12, 13}) window.set(fld::i(k), 255);
  window.set(fld::i(17), 2);                             // outlined glyphs
  for (int k : {23, 24, 25}) window.set(fld::i(k), 16);  // dark outlines
  window.set(fld::i(18), 26);                            // scroll a line at a time
  window.set(fld::i(22), 1);                             // the panel behind the text
  window.set(fld::i(5), 24);  // room between the lines for the large glyphs
  window.set(fld::i(60), 1);  // a frame between characters

  // The pointer at the selected choice, out of sight while there is none.
  orvel::Event pointer = fixture::MakeSprite(0, 2, 0, -100, 12, 16);
  pointer.set(fld::moveType, 1);
  pointer.set(fld::functionListEvent, 4);
  const std::vector<Line> pointerLines = {
      {MsgGetChoicePos, CXnpos, CYnpos, 1, I0}, {IfEqual, CXnpos, 0, 0, 4},
      {VarSet, CYnpos, 0, -10000, 0},           {GotoEnd, 0, 0, 0, 0},
      {VarAdd, CXnpos, 0, (20 - 16) * 100, 0},  // left of the choice's words
      {VarAdd, CYnpos, 0, (310 + 4) * 100, 0},
  };

  const std::vector<Line> titleLines = {{TextTypewriterShadow, 0, 0, I0, 0}};
  const std::vector<Line> windowLines = {
      {MsgWindow, 1, L0, I0, 7},  // keys both ways and the mouse
      {VarAdd, G10, 0, 100, 0},
      {IfEqual, G10, 0, 480 * 100, 4},  // eight seconds: on to the next scene
      {SceneChange, next, 0, 0, 0},
      {IfEqual, I0, 0, 300, 6},  // the end of "yes": on to the next scene
      {SceneChange, next, 0, 0, 0},
      {IfEqual, I0, 0, 100, 8},  // a page end or a choice waits for the player
      {Goto, 9, 0, 0, 0},
      {IfEqual, I0, 0, 400, kListEnd},
      {IfNonZero, SpacePressed, 12, 0, 0},
      {IfNonZero, ZPressed, 12, 0, 0},
      {IfNonZero, MouseLeftClick, 12, kListEnd, 0},
      {VarSet, I0, 0, 0, 0},   // status 0: go on, or start the chosen text
      {VarSet, G10, 0, 0, 0},  // and the eight seconds begin again
  };
  fixture::EventFileSpec layout;
  layout.events = {title,
                   window,
                   fixture::MakeFunctionList(titleLines),
                   fixture::MakeFunctionList(windowLines),
                   fixture::MakeFunctionList(pointerLines),
                   pointer};
  Write(dir / events, fixture::EventDataFile(layout));
  return {{scene, 100, image},
          {scene, 100, panel},
          {scene, 100, arrow},
          {scene, 700, texts},
          {scene, 600, events}};
}
