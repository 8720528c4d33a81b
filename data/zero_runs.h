// The packing of event data and include files: a uint32 unpacked size, then bytes in
// which a zero byte and a count byte n stand for n zero bytes.
#pragma once
#include <optional>

#include "platform/bytes.h"

namespace orvel {

// The unpacked data, exactly the announced size long: a stream that ends early leaves
// zeros, one that runs long is cut. nullopt for a file shorter than its size field or
// announcing more than its packed bytes could ever unpack to.
std::optional<plat::Bytes> UnpackZeroRuns(const plat::Bytes& file);

// The packed file of the data (the form the authoring tool writes).
plat::Bytes PackZeroRuns(const plat::Bytes& data);

}  // namespace orvel
