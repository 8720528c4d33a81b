// The alpha channel of textures: made from the texture key colour, or taken from a mask
// image; and the keying of every scene texture that has no alpha of its own. Without a
// texture format with alpha these change nothing.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

namespace el4D {
// Pixels of the key colour become transparent, all others opaque; the colour bits stay.
// 1, or 0 when the texture cannot be locked.
int ColorKeyToAlpha(Engine& engine, int32_t surface);
// The alpha of a texture from a mask of the same size, read in the mask's own format:
// a 16-bit texture is opaque where the mask has any blue, a 32-bit one takes the mask's
// blue as its alpha. 1, or 0 (locks failed or the sizes differ).
int MergeAlphaMask(Engine& engine, int32_t texture, int32_t mask);
// The key colour (channels 0..1) in the chosen texture format, converted as image
// colours are converted into texels.
void SetTextureKeyColor(Engine& engine, float r, float g, float b);

// Where a texture finds its key in the top-left-pixel mode: its own pixel (when a scene
// has loaded) or the pixel of its image's first surface (the re-keying command).
enum class KeyPixelSource { Texture, ImageSurface };
// Keys every scene texture without alpha of its own by a scene colour-key mode (black,
// the top-left pixel, or the colour 0x00BBGGRR) and turns the key into its alpha. Other
// modes change nothing.
void KeySceneTextures(Engine& engine, int32_t mode, int32_t colour, KeyPixelSource source);
}  // namespace el4D

}  // namespace orvel
