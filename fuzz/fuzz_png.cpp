// PNG pictures, read by name from the current directory as the image loader reads them.
#include "draw/surfaces.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InScratchFolder here;
  fuzz::WriteFile("i.png", fuzz::BytesOf(data, size));
  if (auto bitmap =
          orvel::elDraw::LoadPngBitmap("i.png", fuzz::FuzzEngine().engine.budget.pictureBytes)) {
    for (int y = 0; y < bitmap->height; y += 7)
      for (int x = 0; x < bitmap->width; x += 7) (void)bitmap->colorAt(x, y);
  }
  return 0;
}
