/*
 * Loads an image as a texture and settles where its alpha comes from. The mask, if there is one,
 * and then the texture go through the same object loader; alpha is merged or keyed in where
 * needed, and the mask is released before returning.
 */
#include "draw/textures.h"

#include <filesystem>
#include <string>

#include "d3d/texture_alpha.h"
#include "draw/surfaces.h"
#include "engine/engine.h"
#include "platform/file_names.h"

namespace orvel::el4D {
namespace {

bool MaskFileExists(const std::string& cp932Name) {
  std::error_code error;
  return std::filesystem::is_regular_file(plat::ResolveDataPath(cp932Name), error);
}

bool ChosenFormatHas32Bits(const D3DState& d) {
  return d.textureFormatIndex >= 0 && d.textureFormatIndex < d.textureFormatCount &&
         d.textureFormats[static_cast<size_t>(d.textureFormatIndex)].bits == 32;
}

}  // namespace

int LoadTexture(Engine& engine, std::string_view cp932Name, int alphaMode, int32_t* hasAlpha) {
  D3DState& d = engine.d3d;
  d.loadAsAlphaTexture = alphaMode == 1 ? 1 : 0;
  // The mask, looked up in the current directory; one that does not load is no mask.
  const std::string maskName = std::string(cp932Name) + "a.png";
  const int mask = MaskFileExists(maskName)
                       ? elDraw::LoadObject(engine, maskName, SystemMemorySurface, nullptr)
                       : 0;
  int ownAlpha = 0;
  const int texture = elDraw::LoadObject(engine, cp932Name, TextureSurface, &ownAlpha);
  int32_t result = ownAlpha;
  // The image's own alpha wins here, and a mask that was loaded goes unused.
  if (ownAlpha && ChosenFormatHas32Bits(d)) {
    result = 1;
  } else if (alphaMode == 1) {
    // Alpha made from the colour key reports 0; in this branch only a mask reports 1.
    result = mask != 0 ? 1 : 0;
    // 0 is a failed load and 1 to 3 are internal surfaces, so neither is altered.
    if (texture >= kFirstObjectSurface) {
      if (mask != 0)
        MergeAlphaMask(engine, texture, mask);
      else
        ColorKeyToAlpha(engine, texture);
    }
  }
  if (mask != 0) elDraw::ReleaseObject(engine, mask);
  if (hasAlpha) *hasAlpha = result;
  return texture;
}

}  // namespace orvel::el4D
