// Text files, plain and inverted.
#include "data/text_file.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvel::SplitTextFile(fuzz::BytesOf(data, size));
  return 0;
}
