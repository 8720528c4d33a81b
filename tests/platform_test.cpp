// The platform layer: text encoding, data file names, the headless clock and input
// script, key states, the module loader and the rows of pixels leaving the platform.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "fixture/game_builder.h"
#include "platform/cp932.h"
#include "platform/crt.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/hosts/headless_host.h"
#include "platform/module_loader.h"
#include "platform/pixel_rows.h"
#include "platform/system_font.h"
#include "tests/support/in_folder.h"

namespace {

TEST(Cp932, RoundTripAndBadBytes) {
  const std::string text = "フルスクリーンモードで起動しますか？ABC";
  const std::string sjis = plat::Utf8ToCp932(text);
  EXPECT_NE(sjis, text);
  EXPECT_EQ(plat::Cp932ToUtf8(sjis), text);
  // A lead byte with no trail byte, and an undefined byte, become '?'.
  EXPECT_EQ(plat::Cp932ToUtf8("a\x82"), "a?");
  EXPECT_EQ(plat::Cp932ToUtf8("\xA0z"), "?z");
}

TEST(ResolveDataPath, SeparatorsCaseAndCodePage) {
  fixture::GameFolder game;
  game.writeText("Data/Images/Hero.BMP", "x");
  game.writeText("データ/絵.png", "x");
  const std::string base = game.path() + "/";
  EXPECT_EQ(plat::ResolveDataPath("data\\images\\hero.bmp", base), base + "Data/Images/Hero.BMP");
  EXPECT_EQ(plat::ResolveDataPath(plat::Utf8ToCp932("データ\\絵.PNG"), base),
            base + "データ/絵.png");
  EXPECT_TRUE(std::filesystem::exists(plat::ResolveDataPath("DATA/IMAGES/HERO.bmp", base)));
  // A missing name comes back converted, so opening it fails.
  EXPECT_EQ(plat::ResolveDataPath("data\\none.bmp", base), base + "Data/none.bmp");
}

TEST(ResolveDataPath, NamesThatMustStayInsideTheFolder) {
  fixture::GameFolder game;
  support::InFolder cwd(game.path());
  game.writeText("Sub/Save.dat", "x");
  struct Case {
    const char* name;
    const char* path;  // nullptr: refused
  } cases[] = {
      {"save0.dat", "save0.dat"},
      {"sub\\save.DAT", "Sub/Save.dat"},
      {"sub\\..\\x.dat", "Sub/../x.dat"},
      {".\\x.dat", "./x.dat"},
      {"..\\name.dat", nullptr},
      {"sub\\..\\..\\x.dat", nullptr},
      {"\\name.dat", nullptr},
      {"/etc/name.dat", nullptr},
  };
  for (const Case& c : cases) {
    const auto path = plat::ResolveDataPathInside(c.name, nullptr);
    if (c.path)
      EXPECT_EQ(path, std::optional<std::string>(c.path)) << c.name;
    else
      EXPECT_FALSE(path) << c.name;
  }
}

// The resolver's folder listings: read once, again only when the folder changed; files
// about to be written are found in any spelling.
TEST(ResolveDataPath, KeptFolderListings) {
  fixture::GameFolder game;
  support::InFolder cwd(game.path());
  game.writeText("Save1.dat", "x");
  plat::FolderCache cache;
  EXPECT_EQ(plat::ResolveDataPath("SAVE1.DAT", "", &cache), "Save1.dat");
  EXPECT_EQ(plat::ResolveDataPath("none.dat", "", &cache), "none.dat");
  EXPECT_EQ(plat::ResolveDataPath("save1.dat", "", &cache), "Save1.dat");
  EXPECT_EQ(cache.folderReads, 1);

  plat::NotePendingFile(cache, "New.dat");
  EXPECT_EQ(plat::ResolveDataPath("NEW.DAT", "", &cache), "New.dat");
  EXPECT_EQ(cache.folderReads, 1);

  // A file that appears: the folder changed, so it is read again.
  std::filesystem::last_write_time(
      ".", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  game.writeText("Other.dat", "x");
  EXPECT_EQ(plat::ResolveDataPath("other.DAT", "", &cache), "Other.dat");
  EXPECT_EQ(cache.folderReads, 2);
}

// Atomic writes keep a read-only file (for every user), remove a stale temporary file of
// an earlier run and never write through a link left in its place.
TEST(FileLayer, WritesRespectThePlayersFiles) {
  fixture::GameFolder game;
  plat::FileLayer files;
  const std::string kept = game.file("kept.dat");
  game.writeText("kept.dat", "mine");
  std::filesystem::permissions(kept, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  EXPECT_FALSE(plat::CanWriteFile(files, kept));
  EXPECT_FALSE(plat::WriteFileAtomically(files, kept, {'n', 'e', 'w'}));
  EXPECT_EQ(game.readText("kept.dat"), "mine");
  // Where the temporary could be made but never renamed: a folder, no name at all.
  EXPECT_FALSE(plat::CanWriteFile(files, game.path()));
  EXPECT_FALSE(plat::CanWriteFile(files, ""));

  const std::string save = game.file("save1.dat");
  game.writeText("save1.dat.tmp", "left by a killed run");
  EXPECT_TRUE(plat::CanWriteFile(files, save));
  EXPECT_FALSE(std::filesystem::exists(save));  // asking leaves nothing behind
  EXPECT_TRUE(plat::WriteFileAtomically(files, save, {'o', 'k'}));
  EXPECT_EQ(game.readText("save1.dat"), "ok");
  EXPECT_FALSE(std::filesystem::exists(save + ".tmp"));

  fixture::GameFolder outside;
  outside.writeText("victim", "untouched");
  std::filesystem::create_symlink(outside.file("victim"), save + ".tmp");
  EXPECT_TRUE(plat::WriteFileAtomically(files, save, {'t', 'w', 'o'}));
  EXPECT_EQ(game.readText("save1.dat"), "two");
  EXPECT_EQ(outside.readText("victim"), "untouched");
  EXPECT_EQ(files.writes, 3);
}

TEST(HeadlessClock, SleepsVerticalBlanksAndBusyReads) {
  plat::HeadlessHost host({});
  EXPECT_EQ(host.timeMs(), 0u);
  EXPECT_EQ(host.timeMs(), 1u);  // a second read with nothing in between moves on
  host.sleepMs(10);
  EXPECT_EQ(host.timeMs(), 11u);
  EXPECT_TRUE(host.waitVerticalBlank());
  EXPECT_EQ(host.virtualThirds(), 50u);  // the next multiple of 1000/60 ms
  EXPECT_TRUE(host.waitVerticalBlank());
  EXPECT_EQ(host.virtualThirds(), 100u);
  host.yieldSlice();
  EXPECT_EQ(host.timeMs(), 33u);
  EXPECT_EQ(host.timeMs(), 34u);  // yielding alone does not stop busy reads advancing
}

TEST(HeadlessInput, CommandsApplyAfterTheirPresent) {
  plat::HeadlessConfig config;
  config.inputScript =
      "0 key down Z\n"
      "# a comment\n"
      "2 key down Alt\n"
      "2 key down F4\n"
      "1 mouse 10 20\n"
      "1 joy 1 axis x -600\n"
      "3 close\n";
  plat::HeadlessHost host(config);
  EXPECT_EQ(host.inputDevices().joysticks.size(), 2u);  // joystick 1 named: 0 and 1
  plat::WindowSpec layout;
  layout.x = 100;
  layout.y = 50;
  layout.clientWidth = 320;
  layout.clientHeight = 240;
  host.createWindow(layout);
  plat::Message m;
  std::vector<plat::MsgType> seen;
  while (host.peekMessage(m)) seen.push_back(m.type);
  // Size, move and activation of the new window, then the key of present 0.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[3], plat::MsgType::KeyDown);
  EXPECT_TRUE(host.keys().isDown(plat::VkA + ('Z' - 'A')));
  EXPECT_FALSE(host.peekMessage(m));
}

TEST(KeyStateTable, SidedModifiersFeedTheGenericKey) {
  plat::KeyStateTable keys;
  keys.set(plat::VkLShift, true);
  keys.set(plat::VkRShift, true);
  keys.set(plat::VkLShift, false);
  EXPECT_TRUE(keys.isDown(plat::VkShift));
  keys.set(plat::VkRShift, false);
  EXPECT_FALSE(keys.isDown(plat::VkShift));
  keys.set(plat::VkA, true);
  EXPECT_EQ(keys.state(plat::VkA) & 0x80, 0x80);
  EXPECT_EQ(keys.state(200), 0);  // outside the table
  EXPECT_FALSE(keys.isDown(-1));
}

int FakeEntry() {
  return 7;
}

TEST(ModuleLoader, RegisteredAndSharedModules) {
  plat::ModuleLoader loader;
  EXPECT_EQ(plat::ModuleLoader::SharedObjectName("pxtone.dll"), "libpxtone.so");
  EXPECT_EQ(plat::ModuleLoader::SharedObjectName("PxTone.DLL"), "libpxtone.so");
  EXPECT_EQ(loader.load("pxtone.dll", "/nonexistent/"), nullptr);

  loader.registerModule("pxtone.dll", {{"entry", reinterpret_cast<void*>(&FakeEntry)}});
  auto* m = loader.load("pxtone.dll", "/nonexistent/");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(loader.symbol(m, "entry"), reinterpret_cast<void*>(&FakeEntry));
  EXPECT_EQ(loader.symbol(m, "missing"), nullptr);
  loader.unload(m);

  fixture::GameFolder dir;
  std::filesystem::copy_file(FAKE_PXTONE, dir.file("libpxtone.so"));
  plat::ModuleLoader real;
  auto* so = real.load("pxtone.dll", dir.path());
  ASSERT_NE(so, nullptr);
  EXPECT_NE(real.symbol(so, "pxtone_Ready"), nullptr);
}

}  // namespace

namespace {

TEST(SystemFont, CellsOfTheFontPicture) {
  const plat::Bytes b = plat::SystemFontBitmapFile();
  ASSERT_GE(b.size(), 14u + 40 + 1024 + 128 * 48);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(plat::LoadLeI32(b.data() + 18), 128);
  EXPECT_EQ(plat::LoadLeI32(b.data() + 22), 48);
  EXPECT_EQ(plat::LoadLe16(b.data() + 28), 8);
  const size_t bits = plat::LoadLe32(b.data() + 10);
  auto pixel = [&](int x, int y) { return b[bits + static_cast<size_t>(47 - y) * 128 + x]; };
  // Every cell: bevel rows and the grey background; the space is empty.
  for (int cell = 0; cell < 96; ++cell) {
    const int x = (cell % 16) * 8, y = (cell / 16) * 8;
    EXPECT_EQ(pixel(x, y), 96) << cell;
    EXPECT_EQ(pixel(x, y + 7), 32) << cell;
    EXPECT_EQ(pixel(x, y + 3), 64) << cell;
  }
  for (int yy = 1; yy < 7; ++yy)
    for (int xx = 1; xx < 7; ++xx) EXPECT_EQ(pixel(xx, yy), 64);
  // 'I' has a white stem in its middle column; the marker 127 is grey, never white.
  const int ix = (('I' - 32) % 16) * 8, iy = (('I' - 32) / 16) * 8;
  EXPECT_EQ(pixel(ix + 3, iy + 3), 255);
  for (int yy = 0; yy < 8; ++yy)
    for (int xx = 0; xx < 8; ++xx) EXPECT_NE(pixel(15 * 8 + xx, 5 * 8 + yy), 255);
}

// The rows given to the window's texture and to picture files hold the colours of
// ColorFromPixel, in every format and at widths around the vector steps.
TEST(PixelRows, AreTheColoursOfTheirPixels) {
  plat::CrtRandom r;
  for (plat::PixelFormat f : {plat::PixelFormat::Rgb565, plat::PixelFormat::Xrgb8888,
                              plat::PixelFormat::Argb1555, plat::PixelFormat::Argb8888})
    for (int width : {1, 7, 8, 9, 17, 300}) {
      const int bpp = plat::BytesPerPixel(f);
      std::vector<uint8_t> row(static_cast<size_t>(width * bpp));
      for (uint8_t& b : row) b = static_cast<uint8_t>(r.next());
      std::vector<uint32_t> xrgb(static_cast<size_t>(width));
      std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
      plat::RowToXrgb(f, row.data(), width, xrgb.data());
      plat::RowToRgb(f, row.data(), width, rgb.data());
      for (int x = 0; x < width; ++x) {
        uint32_t p = 0;
        std::memcpy(&p, &row[static_cast<size_t>(x * bpp)], static_cast<size_t>(bpp));
        const uint32_t c = plat::ColorFromPixel(f, p);  // 0x00BBGGRR
        const uint32_t red = c & 0xFF, green = c >> 8 & 0xFF, blue = c >> 16 & 0xFF;
        ASSERT_EQ(xrgb[x], red << 16 | green << 8 | blue) << int(f) << " " << width << " " << x;
        ASSERT_EQ(rgb[3 * x], red);
        ASSERT_EQ(rgb[3 * x + 1], green);
        ASSERT_EQ(rgb[3 * x + 2], blue);
      }
    }
}

}  // namespace
