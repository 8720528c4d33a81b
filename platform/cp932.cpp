/*
 * Converts text through iconv, either whole strings in both directions or single characters for a
 * decoder that caches its double-byte rows. Whole strings pass through Convert, which replaces
 * each byte it cannot convert and carries on. If iconv has no such converter, Convert returns the
 * input unchanged, while the decoder keeps a row of '?'.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace plat {
namespace {

std::string Convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.resize(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      // Growing may move the buffer, so dst is rebuilt from its offset; iconv has already advanced
      // src, and the next pass resumes there.
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
      continue;
    }
    // An invalid or incomplete sequence: one '?' for its first byte, then go on.
    if (dstLeft == 0) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
    }
    *dst++ = '?';
    --dstLeft;
    ++src;
    --srcLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(static_cast<size_t>(dst - out.data()));
  iconv_close(cd);
  return out;
}

constexpr uint32_t kUnknown = '?';

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  return Convert(cp932, "UTF-8", "CP932");
}
std::string Utf8ToCp932(std::string_view utf8) {
  return Convert(utf8, "CP932", "UTF-8");
}

Cp932Decoder::Cp932Decoder() = default;
Cp932Decoder::~Cp932Decoder() = default;

// The row is stored before it is filled, so a failed iconv_open is remembered too and not tried
// again for this lead byte.
const Cp932Decoder::Row& Cp932Decoder::row(uint8_t lead) {
  std::unique_ptr<Row>& r = rows_[lead];
  if (r) return *r;
  r = std::make_unique<Row>();
  r->fill(kUnknown);
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return *r;
  for (int trail = 0x40; trail <= 0xFC; ++trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[8] = {};
    char* src = in;
    size_t srcLeft = 2;
    char* dst = reinterpret_cast<char*>(out);
    size_t dstLeft = sizeof out;
    // Only a pair that is used up and yields exactly one 4-byte code point is accepted; other
    // trail bytes keep '?'.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && srcLeft == 0 &&
        dstLeft == sizeof out - 4)
      (*r)[static_cast<size_t>(trail)] =
          out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return *r;
}

uint32_t Cp932Decoder::decode(std::string_view text, size_t* bytes) {
  *bytes = Cp932CharLength(text);
  if (*bytes == 0) return 0;
  const auto first = static_cast<uint8_t>(text[0]);
  if (*bytes == 2) return row(first)[static_cast<uint8_t>(text[1])];
  if (first < 0x80) return first;
  // 0xB1 gives 0xFF71. A lead byte that ends the text matches no case here and becomes '?'.
  if (first >= 0xA1 && first <= 0xDF) return 0xFF61 + (first - 0xA1u);  // half-width kana
  return kUnknown;
}

}  // namespace plat
