// The colour keys of a scene's images and of the scratch surface, set all at once.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// Colour-key modes of a scene.
enum SceneColorKeyMode : int32_t {
  KeyBlack = 0,         // every image keys on black
  KeyTopLeftPixel = 1,  // every image keys on its own top-left pixel
  KeyGivenColour = 2,   // every image keys on the given colour
};

namespace elDraw {
// Keys both copies of every loaded image of the scene and the scratch surface by the
// mode: black, each image's own top-left pixel (the scratch surface then takes the
// colour), or the colour (0x00BBGGRR). Any other mode changes nothing. Entries of images
// that did not load are left alone.
void KeySceneImages(Engine& engine, int32_t mode, int32_t colour);
}  // namespace elDraw

}  // namespace orvel
