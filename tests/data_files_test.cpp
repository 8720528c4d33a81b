// The packing of event data files, map files and text files.
#include <gtest/gtest.h>

#include "data/map_file.h"
#include "data/text_file.h"
#include "data/zero_runs.h"
#include "engine/engine.h"
#include "fixture/game_builder.h"
#include "tests/support/test_engine.h"

namespace {

// The size goes in as given and is never checked against the bytes, so a case can make the two
// disagree on purpose.
plat::Bytes Packed(uint32_t size, std::initializer_list<uint8_t> bytes) {
  plat::Bytes b(4 + bytes.size());
  plat::StoreLe32(b.data(), size);
  std::copy(bytes.begin(), bytes.end(), b.begin() + 4);
  return b;
}

TEST(ZeroRuns, UnpackingCases) {
  struct Case {
    // In a stream a zero byte is followed by its run length: {1, 0, 2, 9} is 1, two zeros, then 9,
    // which fills the size of 4.
    plat::Bytes file;
    plat::Bytes out;
  } cases[] = {
      {Packed(3, {1, 2, 3}), {1, 2, 3}},   {Packed(4, {1, 0, 2, 9}), {1, 0, 0, 9}},
      {Packed(2, {5, 0, 0, 6}), {5, 6}},    // a count of 0 stands for nothing
      {Packed(2, {5, 6, 0}), {5, 6}},       // a zero as the last byte too
      {Packed(5, {7}), {7, 0, 0, 0, 0}},    // a short stream leaves zeros
      {Packed(2, {1, 2, 3, 4}), {1, 2}},    // a long one is cut
      {Packed(3, {0, 200, 8}), {0, 0, 0}},  // a run never writes past the size
  };
  for (const Case& c : cases) {
    auto out = orvel::UnpackZeroRuns(c.file);
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, c.out);
  }
  EXPECT_FALSE(orvel::UnpackZeroRuns({1, 0, 0}));                     // no size field
  // Being short is no ground for refusal by itself: one byte for a size of 5 unpacks above, while
  // this size must be refused.
  EXPECT_FALSE(orvel::UnpackZeroRuns(Packed(0xFFFFFFFF, {0, 255})));  // a size no stream gives
}

TEST(ZeroRuns, PackingLongRunsAndRoundTrip) {
  // A count byte holds at most 255, so 300 zeros need two runs, 255 and 45. The size field is the
  // unpacked length, 300 + 1.
  plat::Bytes data(300, 0);
  data.push_back(1);
  plat::Bytes packed = orvel::PackZeroRuns(data);
  EXPECT_EQ(packed, Packed(301, {0, 255, 0, 45, 1}));
  EXPECT_EQ(*orvel::UnpackZeroRuns(packed), data);
}

TEST(MapFile, CellsAndRefusals) {
  // Eight 32-bit values make a header of 32 bytes, with width and height first and 99 as the value
  // read outside the map.
  auto header = [](int32_t w, int32_t h) {
    plat::Bytes b;
    for (int32_t v : {w, h, 16, 2, 8, 99, 3, 2}) plat::AppendLe32(b, static_cast<uint32_t>(v));
    return b;
  };
  plat::Bytes file = header(3, 2);
  // Cells are single bytes stored row by row: cell (2, 1) is at 1 * 3 + 2 = 5, which holds 6.
  for (uint8_t c : {1, 2, 3, 4, 5, 6}) file.push_back(c);
  orvel::MapRecord map;
  ASSERT_TRUE(orvel::ParseMapFile(file, map));
  EXPECT_EQ(map.cell(2, 1), 6);
  EXPECT_EQ(map.cell(0, 0), 1);
  EXPECT_EQ(map.cell(3, 0), 99);  // outside reads the outside value
  EXPECT_EQ(map.cell(-1, 0), 99);
  EXPECT_EQ(map.tilesetImage, 2);
  EXPECT_EQ(map.areaHeight, 2);

  plat::Bytes shortCells = header(3, 2);
  for (uint8_t c : {1, 2, 3}) shortCells.push_back(c);
  EXPECT_FALSE(orvel::ParseMapFile(shortCells, map));
  EXPECT_FALSE(orvel::ParseMapFile(header(-1, 2), map));
  // The product is 2^32, which wraps to 0 in 32 bits; a size check done that way would take this
  // for a map without cells.
  EXPECT_FALSE(orvel::ParseMapFile(header(0x10000, 0x10000), map));
  // One byte less than the header.
  EXPECT_FALSE(orvel::ParseMapFile(plat::Bytes(31, 0), map));

  orvel::MapRecord empty;
  ASSERT_TRUE(orvel::ParseMapFile(header(0, 5), empty));
  EXPECT_EQ(empty.cell(0, 0), 99);
}

TEST(MapFile, AMissingFileEndsTheGame) {
  fixture::GameFolder dir;
  plat::HeadlessConfig config;
  // The log path has to be in the config before the engine is built from it.
  config.logPath = dir.file("log");
  support::TestEngine t(config);
  orvel::MapRecord map = orvel::LoadMapFile(t.engine, dir.file("none.map"));
  EXPECT_EQ(map.width, 0);
  EXPECT_EQ(map.cell(0, 0), 0);
  EXPECT_EQ(t.engine.app.fatalError, 1);
  EXPECT_NE(dir.readText("log").find("マップファイルが開けませんでした。"), std::string::npos);
}

TEST(TextFile, SeparatorsAndInversion) {
  auto bytes = [](const std::string& s) { return plat::Bytes(s.begin(), s.end()); };
  // The leading 0xFF marks the text as inverted and is not part of it. The complement is computed
  // as an int, so the cast keeps its low eight bits.
  auto inverted = [](const std::string& s) {
    plat::Bytes b = {0xFF};
    for (char c : s) b.push_back(static_cast<uint8_t>(~c));
    return b;
  };
  using V = std::vector<std::string>;
  // A separator ends a string, so text after the last one, here "c", is dropped.
  EXPECT_EQ(orvel::SplitTextFile(bytes("a%%b%%c")), (V{"a", "b"}));
  EXPECT_EQ(orvel::SplitTextFile(bytes("%%%%x")), (V{"", ""}));
  // Pairs are matched from the left: the first two signs close "a" and the third begins the next
  // string.
  EXPECT_EQ(orvel::SplitTextFile(bytes("a%%%b%%")), (V{"a", "%b"}));
  EXPECT_EQ(orvel::SplitTextFile(bytes("no separator")), V{});
  EXPECT_EQ(orvel::SplitTextFile({}), V{});
  EXPECT_EQ(orvel::SplitTextFile({0xFF}), V{});
  EXPECT_EQ(orvel::SplitTextFile(inverted("one%%two%%")), (V{"one", "two"}));
  EXPECT_EQ(orvel::SplitTextFile(inverted("one two")), V{});
}

TEST(TextFile, ALaterFileReplacesTheStrings) {
  fixture::GameFolder dir;
  dir.writeText("a.txt", "1%%2%%");
  dir.writeText("b.txt", "3%%");
  support::TestEngine t;
  orvel::LoadTextFile(t.engine, dir.file("a.txt"));
  // The second file holds fewer strings than the first, so a leftover "2" would show.
  orvel::LoadTextFile(t.engine, dir.file("b.txt"));
  EXPECT_EQ(t.engine.scene.textStrings, std::vector<std::string>{"3"});
  EXPECT_EQ(t.engine.app.fatalError, 0);
}

}  // namespace
