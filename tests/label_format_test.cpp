// The label formatter: the integer conversions it formats, the sequences it prints as
// they stand, and its output bound.
#include "engine/label_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "engine/system_services.h"

namespace {

using orvel::FormatLabel;

TEST(LabelFormat, ConversionsAndLiteralSequences) {
  struct Case {
    const char* format;
    int32_t value;
    const char* want;
  } cases[] = {
      {"%05d", 42, "00042"},
      {"%d", -47, "-47"},
      {"%d", std::numeric_limits<int32_t>::min(), "-2147483648"},
      {"%u", -1, "4294967295"},
      {"%d/%i", 3, "3/3"},  // every conversion takes the value
      {"%ld %hd", 65537, "65537 1"},
      {"%c%c", 'A', "AA"},
      {"%s", 5, "%s"},
      {"%n", 5, "%n"},
      {"%5s|", 5, "%5s|"},
      {"%*d", 5, "%*d"},
      {"%f", 5, "%f"},
      {"%lld", 5, "%lld"},
      {"100%%", 5, "100%"},
      {"%%d", 5, "%d"},
      {"50%", 5, "50%"},
      {"%32d", 1, "                               1"},
      {"%33d", 1, "%33d"},
      {"%.33d", 1, "%.33d"},
      {"%999999999999d", 1, "%999999999999d"},
      {"A%cB", 0, "A"},  // a 0 byte ends the text
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatLabel(c.format, c.value, 255), c.want) << c.format << " " << c.value;
}

// Flags, widths and precisions of every conversion agree with the C library's.
TEST(LabelFormat, AgreesWithTheCLibraryOnIntegerConversions) {
  const char* flagSets[] = {"", "-", "+", " ", "#", "0", "-0", "+0", "# ", "-+#0 "};
  const char* widths[] = {"", "1", "7", "32"};
  const char* precisions[] = {"", ".", ".0", ".5", ".32"};
  const char kinds[] = {'d', 'i', 'u', 'x', 'X', 'o', 'c'};
  const int32_t values[] = {0,
                            1,
                            -1,
                            42,
                            -47,
                            1000000000,
                            std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max(),
                            'z'};
  for (const char* flags : flagSets)
    for (const char* width : widths)
      for (const char* precision : precisions)
        for (char kind : kinds) {
          if (kind == 'c' &&
              (*precision || std::string(flags).find_first_of("+ #0") != std::string::npos))
            continue;  // undefined for %c
          const std::string format = std::string("<%") + flags + width + precision + kind + ">";
          for (int32_t value : values) {
            if (kind == 'c' && value == 0) continue;
            char want[128];
            std::snprintf(want, sizeof want, format.c_str(), value);
            EXPECT_EQ(FormatLabel(format, value, 255), want) << format << " " << value;
          }
        }
}

TEST(LabelFormat, OutputIsBoundedAndTextPassesThrough) {
  EXPECT_EQ(FormatLabel("%032d", 7, 10), "0000000000");
  EXPECT_EQ(FormatLabel("abcdef", 7, 3), "abc");
  EXPECT_EQ(FormatLabel("%d", 7, 0), "");
  // Code page 932 text is copied byte for byte; the format ends at a 0 byte.
  const std::string sjis = orvel::Sjis("残り%d個");
  EXPECT_EQ(FormatLabel(sjis, 3, 255), orvel::Sjis("残り3個"));
  EXPECT_EQ(FormatLabel(std::string_view("ab\0%d", 5), 3, 255), "ab");
}

}  // namespace
