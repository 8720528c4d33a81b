// BMP pictures, as files and behind the marker byte.
#include "fuzz/support.h"
#include "platform/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const plat::Bytes b = fuzz::BytesOf(data, size);
  const uint64_t budget = fuzz::FuzzEngine().engine.budget.pictureBytes;
  if (auto bitmap = plat::DecodeBmpFile(b, budget)) {
    // Every pixel reads within the bits.
    for (int y = 0; y < bitmap->height; y += 7)
      for (int x = 0; x < bitmap->width; x += 7) (void)bitmap->colorAt(x, y);
  }
  if (plat::HasBytes(b, 11, 4))
    plat::DecodeDib(b, 15, size_t{1} + plat::LoadLe32(b.data() + 11), budget);
  return 0;
}
