// The program's built-in resources: named icons and bitmaps compiled into the program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

// Sounds may be resources of the type "WAVE" or raw data; this program carries none.
enum class ResourceType : uint8_t { Icon, Bitmap, Wave, RcData };

struct Resource {
  const char* name;  // upper case
  ResourceType type;
  const uint8_t* data;  // a BMP file
  size_t size;
};

// The resource of that type whose name equals name without regard to ASCII case; null
// when there is none.
const Resource* FindResource(std::string_view name, ResourceType type);

}  // namespace plat
