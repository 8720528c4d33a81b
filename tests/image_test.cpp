/*
 * Builds small pictures in memory, writes them as BMP, PNG or pack files, loads them through the
 * drawing code and compares the pixels that come back. Most tests share a setup that ties a
 * temporary folder, a drawing engine at 16 or 32 bits and the current directory together. A
 * refused load shows as a result of 0 and a message on the fake host, and the surface record must
 * be free again afterwards. Later tests lose the surfaces and check that restoring rebuilds them
 * from their files with the same colour keys.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "draw/present.h"
#include "draw/surfaces.h"
#include "fixture/game_builder.h"
#include "platform/resources.h"
#include "tests/support/draw_engine.h"
#include "tests/support/in_folder.h"

namespace {

using fixture::BmpCompression;
using fixture::BmpOptions;
using fixture::Picture;
using support::DrawEngine;

// A 7 x 5 picture cycling through the colours.
Picture Pattern(const std::vector<uint32_t>& colours) {
  // The odd width of 7 makes BMP rows end off a four-byte boundary, for example 21 bytes at 24
  // bits, so row padding is covered too.
  Picture p{7, 5, {}};
  // i / 7 is the row number, and it is needed: with six colours, steps of 3 alone would reach just
  // entries 0 and 3. The row term shifts row 1 to entries 4 and 1 and row 2 to 2 and 5. Pixel (0,
  // 0) is entry 0 and (1, 0) is entry 3 of a six-colour list.
  for (int i = 0; i < 35; ++i)
    p.pixels.push_back(colours[static_cast<size_t>((i * 3 + i / 7) % colours.size())]);
  return p;
}
const std::vector<uint32_t> kTwo = {0x000000, 0xFFFFFF};
// The channels are all 0 or 0xFF, so these colours come through 16-bit files unchanged.
const std::vector<uint32_t> kPrimaries = {0x000000, 0xFFFFFF, 0x0000FF,
                                          0x00FF00, 0xFF0000, 0xFFFF00};
const std::vector<uint32_t> kFour = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00};
// These colours need all eight bits of a channel, so they go with palettes and with files of 24
// bits or more.
const std::vector<uint32_t> kAny = {0x123456, 0xFEDCBA, 0x00FF80, 0x7F0001, 0x010203, 0xC0FFEE};

using support::InFolder;

// The order of the members matters. The folder comes first because the engine and the current
// directory are built from its path, and it is destroyed last, after both have let go of it.
struct ImageGame {
  explicit ImageGame(bool depth32)
      : e(depth32, 640, 480, folder.path() + "/"), cwd(folder.path()) {}
  fixture::GameFolder folder;
  DrawEngine e;
  InFolder cwd;

  // Every pixel of the object reads back as the picture's colour.
  void expectPicture(int index, const Picture& p) {
    // A failed load returns 0 and the first record given to a loaded object is 4. An ASSERT here
    // leaves just this helper; the calling test goes on.
    ASSERT_GT(index, 3);
    plat::Surface& s = e.surface(index);
    ASSERT_EQ(s.width(), p.width);
    ASSERT_EQ(s.height(), p.height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        ASSERT_EQ(plat::ColorFromPixel(s.format(), s.pixelAt(x, y)), p.at(x, y) & 0xFFFFFF)
            << x << "," << y;
  }
  // Messages pile up over a test, so after a load that reports nothing this still returns an
  // earlier one.
  std::string lastMessage() const { return e.host.messages.empty() ? "" : e.host.messages.back(); }
};

TEST(BmpImages, EveryHeaderDepthAndCompression) {
  struct Case {
    int bits, header;
    BmpCompression compression;
    bool topDown;
    const std::vector<uint32_t>* colours;
  } cases[] = {
      {1, 40, BmpCompression::Rgb, false, &kTwo},
      {4, 40, BmpCompression::Rgb, false, &kPrimaries},
      {8, 40, BmpCompression::Rgb, false, &kAny},
      {16, 40, BmpCompression::Rgb, false, &kPrimaries},
      {24, 40, BmpCompression::Rgb, false, &kAny},
      {32, 40, BmpCompression::Rgb, false, &kAny},
      {8, 12, BmpCompression::Rgb, false, &kAny},
      {24, 12, BmpCompression::Rgb, false, &kAny},
      {24, 108, BmpCompression::Rgb, true, &kAny},
      {8, 124, BmpCompression::Rgb, true, &kAny},
      {16, 40, BmpCompression::BitFields, false, &kPrimaries},
      {32, 124, BmpCompression::BitFields, true, &kAny},
      {16, 108, BmpCompression::BitFields, false, &kPrimaries},
      {8, 40, BmpCompression::Rle8, false, &kAny},
      {4, 40, BmpCompression::Rle4, false, &kPrimaries},
  };
  // A 32-bit target keeps all the colour bits, so a difference can only come from reading the
  // file.
  ImageGame g(true);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, header " << c.header << ", compression "
                                    << static_cast<int>(c.compression));
    const Picture p = Pattern(*c.colours);
    // n numbers the files and also counts the loaded objects: the 15 cases fill records 4 to 18.
    const std::string name = "img" + std::to_string(n++) + ".bmp";
    g.folder.write(name, fixture::BmpBytes(p, {c.bits, c.header, c.topDown, c.compression}));
    g.expectPicture(orvel::elDraw::LoadObject(g.e.engine, name, orvel::PlainSurface, nullptr), p);
  }
  // Behind the marker byte, and a marker file whose first byte is another one.
  const Picture p = Pattern(kAny);
  g.folder.write("marked.bmp", fixture::MarkedBmpBytes(p));
  g.expectPicture(orvel::elDraw::LoadObject(g.e.engine, "marked.bmp", orvel::PlainSurface, nullptr),
                  p);
  plat::Bytes other = fixture::MarkedBmpBytes(p);
  other[0] = 0x52;
  g.folder.write("other.bmp", other);
  EXPECT_EQ(orvel::elDraw::LoadObject(g.e.engine, "other.bmp", orvel::PlainSurface, nullptr), 0);
  EXPECT_EQ(g.lastMessage(), "BMPファイルを読み込めません。:other.bmp:code:0");
  // The marked file took record 19, so 4 + 15 + 1 = 20 is the one that the refused file would have
  // used, and it must be empty again.
  EXPECT_TRUE(g.e.draw().surfaces[static_cast<size_t>(4 + n + 1)].objectName.empty());
}

TEST(PngImages, ColourTypesAndDepths) {
  // bits is the depth of the decoded bitmap, not of the file: two-bit pixels widen to 4, 16-bit
  // channels shrink to 8, and grey with alpha becomes 32.
  struct Case {
    int type, depth, bits;
    const std::vector<uint32_t>* colours;
  } cases[] = {
      {0, 1, 1, &kTwo},   {0, 2, 4, &kTwo},       {0, 4, 4, &kTwo},   {0, 8, 8, &kTwo},
      {0, 16, 8, &kTwo},  {2, 8, 24, &kAny},      {2, 16, 24, &kAny}, {3, 1, 1, &kTwo},
      {3, 2, 4, &kFour},  {3, 4, 4, &kPrimaries}, {3, 8, 8, &kAny},   {4, 8, 32, &kTwo},
      {4, 16, 32, &kTwo}, {6, 8, 32, &kAny},      {6, 16, 32, &kAny},
  };
  fixture::GameFolder folder;
  InFolder cwd(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " depth " << c.depth);
    Picture p = Pattern(*c.colours);
    // Each pixel gets its own alpha; the largest is 34 * 7 = 238, which still fits in a byte.
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] |= static_cast<uint32_t>(i * 7) << 24;
    const bool grey = c.type == 0 || c.type == 4;
    folder.write("p.png", fixture::PngBytes(p, c.type, c.depth));
    const std::optional<plat::Bitmap> b = orvel::elDraw::LoadPngBitmap("p.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bitsPerPixel, c.bits);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // A grey file keeps one channel, so the expected colour repeats the low byte three times:
        // 0xFF becomes 0xFFFFFF.
        const uint32_t want = grey ? (p.at(x, y) & 0xFF) * 0x010101 : p.at(x, y) & 0xFFFFFF;
        ASSERT_EQ(b->colorAt(x, y), want) << x << "," << y;
        // Types 4 and 6 are the ones with an alpha channel, so the planted alpha is checked for
        // them alone.
        if (c.type == 4 || c.type == 6) {
          ASSERT_EQ(b->alphaAt(x, y), p.at(x, y) >> 24);
        }
      }
  }
  // A marker byte in front is skipped.
  Picture p = Pattern(kAny);
  plat::Bytes marked = fixture::PngBytes(p, 2, 8);
  marked.insert(marked.begin(), 0x51);
  folder.write("m.png", marked);
  EXPECT_TRUE(orvel::elDraw::LoadPngBitmap("m.png"));
}

TEST(ImageLoading, CorruptAndTruncatedFilesAreRefused) {
  ImageGame g(false);
  const Picture p = Pattern(kAny);
  std::vector<std::pair<std::string, plat::Bytes>> files;
  const plat::Bytes bmp = fixture::BmpBytes(p, {8, 40, false, BmpCompression::Rgb});
  const plat::Bytes rle = fixture::BmpBytes(p, {8, 40, false, BmpCompression::Rle8});
  const plat::Bytes png = fixture::PngBytes(p, 6, 8);
  // The cuts fall inside the 14-byte file header (1 and 13), the info header (30), the colour
  // table that starts at 54 (60), and just before the last pixel byte.
  for (size_t cut : {size_t{1}, size_t{13}, size_t{30}, size_t{60}, bmp.size() - 1})
    files.push_back({"bmp" + std::to_string(cut), plat::Bytes(bmp.begin(), bmp.begin() + cut)});
  // 5 ends inside the 8-byte signature and 33 right after the header chunk. Dropping 13 bytes
  // removes the 12-byte end chunk and one byte before it.
  for (size_t cut : {size_t{5}, size_t{33}, png.size() / 2, png.size() - 13})
    files.push_back({"png" + std::to_string(cut), plat::Bytes(png.begin(), png.begin() + cut)});
  plat::Bytes rleCut(rle.begin(), rle.end() - 5);
  files.push_back({"rlecut", rleCut});
  // The bytes are taken by value, so the good file stays intact for the next case. The patch must
  // fit inside the file, as nothing checks the offset.
  auto patched = [](plat::Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t v : bytes) b[at++] = v;
    return b;
  };
  // Offset 14 holds the size of the info header, where 41 is none of the known sizes.
  files.push_back({"hdrsize", patched(bmp, 14, {41})});
  files.push_back({"depth", patched(bmp, 28, {7})});
  files.push_back({"offset", patched(bmp, 10, {0xFF, 0xFF, 0xFF, 0x7F})});
  files.push_back({"width0", patched(bmp, 18, {0, 0, 0, 0})});
  files.push_back({"huge", patched(bmp, 18, {0xFF, 0xFF, 0xFF, 0x7F})});
  // This height is the smallest 32-bit integer, which has no positive counterpart, so it cannot
  // simply be negated as for a top-down picture.
  files.push_back({"minheight", patched(bmp, 22, {0, 0, 0, 0x80})});
  // 0xFFFFFFFB is -5, a top-down picture, which the BMP format does not allow together with
  // run-length encoding.
  files.push_back({"rletopdown", patched(rle, 22, {0xFB, 0xFF, 0xFF, 0xFF})});
  // The signature takes 8 bytes, the chunk's length and type 8 more and its data 13, so the header
  // checksum starts at 29.
  files.push_back({"pngcrc", patched(png, 29, {0xDE, 0xAD})});
  files.push_back({"pngdata", patched(png, png.size() - 20, {1, 2, 3, 4, 5, 6})});
  // PNG numbers are big-endian, so this width is 0x4001, or 16385.
  files.push_back({"pngwide", patched(png, 16, {0, 0, 0x40, 0x01})});
  files.push_back({"empty", {}});
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    g.folder.write(name, bytes);
    EXPECT_EQ(orvel::elDraw::LoadObject(g.e.engine, name, orvel::PlainSurface, nullptr), 0);
    EXPECT_EQ(g.lastMessage(), "BMPファイルを読み込めません。:" + name + ":code:0");
  }
  EXPECT_EQ(orvel::FindFreeSurfaceRecord(g.e.engine), 4);  // every failed load freed its record
}

TEST(ImageLoading, ColourKeysMatchTheirPixels) {
  for (bool depth32 : {false, true}) {
    SCOPED_TRACE(depth32 ? "32-bit" : "16-bit");
    ImageGame g(depth32);
    const Picture p = Pattern(kAny);  // top-left 0x123456, not exact at 16 bits
    g.folder.write("a.bmp", fixture::BmpBytes(p));
    g.folder.write("b.png", fixture::PngBytes(p, 2, 8));
    for (const char* name : {"a.bmp", "b.png"}) {
      // -1 asks for the top-left pixel of the picture as the key.
      g.e.draw().loadColorKey = -1;
      const int top = orvel::elDraw::LoadObject(g.e.engine, name, orvel::PlainSurface, nullptr);
      ASSERT_GT(top, 3);
      plat::Surface& s = g.e.surface(top);
      const uint32_t corner = s.pixelAt(0, 0);
      EXPECT_EQ(s.colorKey(), corner);
      // The record keeps the -1 that was asked for, not the colour it led to, so a reload can work
      // the key out again.
      EXPECT_EQ(g.e.draw().surfaces[static_cast<size_t>(top)].colorKey, -1);
      // A key colour taken from the picture matches every pixel of that colour, and
      // finding it leaves the top-left pixel as it was.
      g.e.draw().loadColorKey = static_cast<int32_t>(p.at(1, 0));
      const int keyed = orvel::elDraw::LoadObject(g.e.engine, name, orvel::PlainSurface, nullptr);
      plat::Surface& k = g.e.surface(keyed);
      // The key is compared with a stored pixel, not with the picture's colour: at 16 bits
      // 0x7F0001 is rounded, and the key must be rounded the same way.
      EXPECT_EQ(k.colorKey(), k.pixelAt(1, 0));
      EXPECT_EQ(k.pixelAt(0, 0), corner);
      orvel::elDraw::SetObjectColorKey(g.e.engine, keyed, static_cast<int32_t>(p.at(0, 0)));
      EXPECT_EQ(k.colorKey(), corner);
      EXPECT_EQ(k.pixelAt(0, 0), corner);
    }
  }
}

TEST(ImageLoading, NamesPathsAlphaAndTheFullTable) {
  ImageGame g(true);
  const Picture p = Pattern(kAny);
  // 26 letters and ".bmp" make 30 characters, the longest name accepted; one more letter is
  // refused.
  const std::string thirty(26, 'n');
  g.folder.write(thirty + ".bmp", fixture::BmpBytes(p));
  g.folder.write("n" + thirty + ".bmp", fixture::BmpBytes(p));
  EXPECT_GT(orvel::elDraw::LoadObject(g.e.engine, thirty + ".bmp", orvel::PlainSurface, nullptr),
            3);
  EXPECT_EQ(
      orvel::elDraw::LoadObject(g.e.engine, "n" + thirty + ".bmp", orvel::PlainSurface, nullptr),
      0);
  EXPECT_EQ(g.lastMessage(), "ファイル名またはリソース名が長すぎます。:n" + thirty + ".bmp");
  // Swapping into a given record has the same limit on the name, but its message leaves the name
  // out.
  EXPECT_EQ(orvel::elDraw::SwapObject(g.e.engine, "n" + thirty + ".bmp", 4, orvel::PlainSurface),
            0);
  EXPECT_EQ(g.lastMessage(), "ファイル名またはリソース名が長すぎます");

  // PNG files come from the current directory, BMP files only from the program's one.
  fixture::GameFolder elsewhere;
  // The current directory now differs from the program's folder, which is what separates the two
  // search rules below.
  InFolder cwd(elsewhere.path());
  Picture rgba = p;
  for (uint32_t& c : rgba.pixels) c |= 0x80000000;
  elsewhere.write("here.png", fixture::PngBytes(rgba, 6, 8));
  elsewhere.write("here.bmp", fixture::BmpBytes(p, {32}));
  g.folder.write("base.bmp", fixture::BmpBytes(p, {32}));
  // The -1 shows that the loader really writes the flag: 1 for the PNG with alpha, 0 for the BMP.
  int alpha = -1;
  EXPECT_GT(orvel::elDraw::LoadObject(g.e.engine, "here.png", orvel::PlainSurface, &alpha), 3);
  EXPECT_EQ(alpha, 1);
  EXPECT_EQ(orvel::elDraw::LoadObject(g.e.engine, "here.bmp", orvel::PlainSurface, &alpha), 0);
  // The file on disk is base.bmp, so the lookup ignores case.
  EXPECT_GT(orvel::elDraw::LoadObject(g.e.engine, "BASE.BMP", orvel::PlainSurface, &alpha), 3);
  EXPECT_EQ(alpha, 0);
  // The program's own bitmap resource.
  const int font = orvel::elDraw::LoadObject(g.e.engine, "sysfont", orvel::PlainSurface, &alpha);
  ASSERT_GT(font, 3);
  EXPECT_EQ(g.e.engine.draw.surfaces[static_cast<size_t>(font)].surfaceWidth, 128);
  EXPECT_EQ(g.e.engine.draw.surfaces[static_cast<size_t>(font)].surfaceHeight, 48);
  EXPECT_TRUE(plat::FindResource("main", plat::ResourceType::Icon));
  // The name exists as an icon, but a lookup for a bitmap does not find it.
  EXPECT_FALSE(plat::FindResource("MAIN", plat::ResourceType::Bitmap));

  // Records 4 to 1023 all taken: the next object is refused.
  while (orvel::FindFreeSurfaceRecord(g.e.engine) >= 0)
    ASSERT_GT(orvel::elDraw::CreateObject(g.e.engine, 2, 2, orvel::PlainSurface), 3);
  EXPECT_EQ(orvel::elDraw::CreateObject(g.e.engine, 2, 2, orvel::PlainSurface), 0);
  EXPECT_EQ(g.lastMessage(), "オブジェクト数が多過ぎます");
  // Loading from a file meets the same full table and gives the same message as creating a blank
  // object.
  EXPECT_EQ(orvel::elDraw::LoadObject(g.e.engine, "BASE.BMP", orvel::PlainSurface, nullptr), 0);
  EXPECT_EQ(g.lastMessage(), "オブジェクト数が多過ぎます");
}

TEST(ImageLoading, TextureRules) {
  // 100 and 60 round up to 128 and 64, and the square rule then raises the height to the larger
  // side, 128.
  orvel::TextureRules rules;
  rules.powerOfTwo = rules.square = true;
  int w = 100, h = 60;
  orvel::ApplyTextureRules(rules, w, h);
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 128);
  // Resetting clears both flags, so the second case shows the width limit alone: 100 is cut to 64,
  // and 60 stays because no height limit is set.
  rules = {};
  rules.maxWidth = 64;
  w = 100, h = 60;
  orvel::ApplyTextureRules(rules, w, h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 60);
}

TEST(ImageLoading, RestoreReloadsLostImagesWithTheirKeys) {
  ImageGame g(false);
  const Picture p = Pattern(kAny);
  g.folder.write("a.bmp", fixture::BmpBytes(p));
  g.e.draw().loadColorKey = -1;
  const int image = orvel::elDraw::LoadObject(g.e.engine, "a.bmp", orvel::PlainSurface, nullptr);
  // The default key changes after the image is loaded, so a restore that used the current default
  // instead of the image's own -1 would give a different key.
  g.e.draw().loadColorKey = 0x00FF00;
  const int blank = orvel::elDraw::CreateObject(g.e.engine, 8, 8, orvel::PlainSurface);
  g.e.surface(blank).fill(nullptr, 0x1234);
  const uint32_t key = *g.e.surface(image).colorKey();
  const uint32_t before = g.e.surface(image).pixelAt(3, 2);
  g.e.draw().directDraw->loseAllSurfaces();
  EXPECT_TRUE(g.e.surface(image).lost());
  orvel::elDraw::RestoreAll(g.e.engine);
  plat::Surface& s = g.e.surface(image);
  EXPECT_FALSE(s.lost());
  EXPECT_EQ(s.pixelAt(3, 2), before);
  EXPECT_EQ(s.colorKey(), key);
  EXPECT_EQ(g.e.draw().surfaces[static_cast<size_t>(image)].colorKey, -1);
  // Reloading uses each record's own key, and the default must be back in place afterwards.
  EXPECT_EQ(g.e.draw().loadColorKey, 0x00FF00);
  EXPECT_FALSE(g.e.surface(blank).lost());
  // A blank object has no file to reload, so it comes back usable but cleared: the 0x1234 is gone.
  EXPECT_EQ(g.e.surface(blank).pixelAt(0, 0), 0u);
  EXPECT_FALSE(g.e.back().lost());
  EXPECT_FALSE(g.e.surface(0).lost());
}

plat::Bytes PackEntry(uint16_t w, uint16_t h, const std::string& name,
                      const std::vector<uint16_t>& px) {
  // An entry is the width, the height, a name ended by a zero byte, and the pixels, with 16-bit
  // values in little-endian order. It holds no length and no offset to the next entry, so px must
  // have exactly w * h values or a reader would lose its place.
  plat::Bytes b;
  plat::AppendLe16(b, w);
  plat::AppendLe16(b, h);
  for (char c : name) b.push_back(static_cast<uint8_t>(c));
  b.push_back(0);
  for (uint16_t v : px) plat::AppendLe16(b, v);
  return b;
}

TEST(PackFiles, LookupAndConversion) {
  ImageGame g(false);
  // No pack file has been named yet, so this fails before any lookup.
  EXPECT_EQ(orvel::elDraw::SwapPack(g.e.engine, "abc", 4, orvel::PlainSurface), 0);
  EXPECT_EQ(g.lastMessage(), "パックファイル名が指定されていません");
  plat::Bytes pack;
  for (const plat::Bytes& e :
       {PackEntry(2, 1, "ABC", {0x7FFF, 0x001F}), PackEntry(1, 1, "lower", {1}),
        PackEntry(1, 2, "LAST", {0x7C00, 0x03E0})})
    pack.insert(pack.end(), e.begin(), e.end());
  g.folder.write("images.pak", pack);
  g.e.draw().packFileName = "images.pak";
  // The name looked for is turned to upper case, but the stored one is not: "abc" finds "ABC",
  // while the entry stored as "lower" cannot be reached at all.
  const int abc = orvel::elDraw::SwapPack(g.e.engine, "abc", 4, orvel::PlainSurface);
  ASSERT_EQ(abc, 4);
  const orvel::SurfaceRecord& r = g.e.draw().surfaces[4];
  EXPECT_EQ(r.objectName, "ABC");
  EXPECT_EQ(r.fromPack, 1);
  EXPECT_EQ(r.surfaceWidth, 2);
  // Pack pixels have 5 bits a channel and the surface has 6 for green, whose new low bit stays 0.
  // So 0x7FFF becomes 0xF800 + 0x07C0 + 0x001F = 0xFFDF.
  EXPECT_EQ(g.e.surface(abc).pixelAt(0, 0), 0xFFDFu);
  EXPECT_EQ(g.e.surface(abc).pixelAt(1, 0), 0x001Fu);
  EXPECT_EQ(orvel::FindFreeSurfaceRecord(g.e.engine), 5);  // the temporary object is gone
  // Reaching the third entry proves that the two before it were skipped by the right number of
  // bytes.
  const int last = orvel::elDraw::SwapPack(g.e.engine, "Last", 5, orvel::PlainSurface);
  ASSERT_EQ(last, 5);
  EXPECT_EQ(g.e.surface(last).pixelAt(0, 0), 0xF800u);
  EXPECT_EQ(g.e.surface(last).pixelAt(0, 1), 0x07C0u);
  for (const char* missing : {"lower", "LOWER", "after"}) {
    EXPECT_EQ(orvel::elDraw::SwapPack(g.e.engine, missing, 6, orvel::PlainSurface), 0);
    EXPECT_EQ(g.lastMessage(), "BMPファイルを読み込めません");
  }
  // A pack cut inside its last pixel block, or with a name that never ends.
  g.folder.write("images.pak", plat::Bytes(pack.begin(), pack.end() - 1));
  // The entry itself is intact up to its last pixel, so the lookup succeeds and the missing byte
  // alone causes the refusal.
  EXPECT_EQ(orvel::elDraw::SwapPack(g.e.engine, "LAST", 6, orvel::PlainSurface), 0);
  g.folder.write("images.pak", PackEntry(1, 1, std::string(200, 'A'), {1}));
  EXPECT_EQ(orvel::elDraw::SwapPack(g.e.engine, std::string(200, 'A'), 6, orvel::PlainSurface), 0);
  // After a loss the record is rebuilt from the pack.
  g.folder.write("images.pak", pack);
  // The whole pack has to be on disk again by now, because the rebuild reads the entry from it a
  // second time.
  g.e.draw().directDraw->loseAllSurfaces();
  orvel::elDraw::RestoreAll(g.e.engine);
  EXPECT_EQ(g.e.surface(4).pixelAt(0, 0), 0xFFDFu);
  EXPECT_EQ(g.e.draw().surfaces[4].fromPack, 1);
}

}  // namespace
