#include "data/zero_runs.h"

namespace orvel {

std::optional<plat::Bytes> UnpackZeroRuns(const plat::Bytes& file) {
  if (!plat::HasBytes(file, 0, 4)) return std::nullopt;
  const uint64_t size = plat::LoadLe32(file.data());
  const uint64_t packed = file.size() - 4;
  // Every two packed bytes give at most 255 zero bytes.
  if (size > packed * 128) return std::nullopt;
  plat::Bytes out(static_cast<size_t>(size), 0);
  size_t o = 0;
  for (size_t i = 4; i < file.size() && o < out.size(); ++i) {
    const uint8_t b = file[i];
    if (b != 0) {
      out[o++] = b;
      continue;
    }
    if (i + 1 >= file.size()) break;  // a zero as the last byte stands for nothing
    const size_t run = file[++i];
    o += std::min(run, out.size() - o);  // the zeros are already there
  }
  return out;
}

plat::Bytes PackZeroRuns(const plat::Bytes& data) {
  plat::Bytes out;
  plat::AppendLe32(out, static_cast<uint32_t>(data.size()));
  for (size_t i = 0; i < data.size();) {
    if (data[i] != 0) {
      out.push_back(data[i++]);
      continue;
    }
    size_t run = 0;
    while (i < data.size() && data[i] == 0 && run < 255) ++run, ++i;
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(run));
  }
  return out;
}

}  // namespace orvel
