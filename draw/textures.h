// Images loaded as 3-D textures with an alpha channel, through the image loaders: their
// own alpha where the image is a 32-bit picture and the texture format has 32 bits,
// else the alpha of a mask image (the image's name followed by "a.png"), else one made
// from the colour key.
#pragma once
#include <cstdint>
#include <string_view>

namespace orvel {

struct Engine;

namespace el4D {
// The texture's surface index, 0 after a failure the image loader reported. hasAlpha
// becomes 1 when the texture carries alpha of its own, which the scene's colour key
// then leaves alone. alphaMode 1 (the scene loader's) makes the texture in the format
// chosen for alpha and gives it alpha.
int LoadTexture(Engine& engine, std::string_view cp932Name, int alphaMode, int32_t* hasAlpha);
}  // namespace el4D

}  // namespace orvel
