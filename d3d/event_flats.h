// The flats of a scene's events: made once the scene has loaded, for every event that
// draws through the 3-D device, and given back when the scene is released; and the
// colours the script commands give them.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

// With 3-D on, a flat for each sprite of a 3-D draw type (textured with its image's
// texture, even when that is none), each tiled-scroll blend whose image has a texture,
// and each map layer drawn in 3-D (textured with its tileset's texture).
void CreateEventFlats(Engine& engine);
// Resets every event's flat; the entries become 0.
void ReleaseEventFlats(Engine& engine);

namespace el4D {
// The vertices of a flat that a colour goes to.
enum class FlatVertices { All, TopLeft, TopRight, BottomLeft, BottomRight };
// Colours the vertices of a flat, each channel 0 to 1.
void SetFlatColor(Engine& engine, int32_t flat, FlatVertices vertices, float red, float green,
                  float blue);
}  // namespace el4D

}  // namespace orvel
