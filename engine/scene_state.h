// State of the scene being played: the lists of the resources it loaded, what its
// event data file's trailer says, its maps and texts, and the loader's progress.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/map_record.h"
#include "engine/sound_state.h"
#include "platform/geometry.h"

namespace orvel {

// What form a scene image is needed in: bits of sceneImageUsage.
enum ImageUsage : int32_t { UsageSurface = 1, UsageSecondCopy = 2, UsageTexture = 4 };

// An image of the scene that may also be a 3-D texture.
struct ImageTexture {
  int32_t textureSurface = 0;  // 0 = none
  int32_t hasAlpha = 0;
  int32_t sceneRecordIndex = 0;
};

// AudioItem kinds.
enum AudioItemKind : int32_t { AudioNone = 0, AudioMedia = 1, AudioPxtone = 2, AudioOgg = 3 };
constexpr int32_t kNoMediaPlayer = 128;

struct AudioItem {
  int32_t kind = AudioNone;
  std::string name;  // as the record holds it, code page 932, at most 127 bytes
  int32_t mediaHandle = kNoMediaPlayer;
  int32_t soundSlot = -1;
  std::unique_ptr<OggStream> stream;  // an Ogg item's stream; none when it failed to open
};

struct SceneState {
  // The trailer of the event data file.
  plat::Rect sceneViewRect{0, 0, 640, 480};
  int32_t sceneColorKeyMode = 0;  // 0 black, 1 each image's top-left pixel, 2 sceneColorKey
  int32_t sceneColorKey = 0;      // 0x00BBGGRR
  uint32_t colorKeyWord = 0;      // as the file holds it: mode, red, green, blue
  int32_t loadedScene = 0;        // the scene whose events are in the table

  // The resource lists, numbered in the order of the scene's records.
  int32_t imageCount = 0;
  int32_t sceneImageTotal = 0;
  std::vector<int32_t> imageSurfaces;   // entry k the image, sceneImageTotal + k its copy
  std::vector<uint8_t> copyLoadFailed;  // entry k: loading image k's copy on demand failed
  std::vector<ImageTexture> imageTextures;
  std::vector<int32_t> sounds;  // sound slots, -1 failed
  std::vector<AudioItem> audioItems;
  std::vector<MapRecord> maps;
  std::vector<int32_t> saveSlotRecords;  // scene-record indices of the save names
  std::vector<int32_t> fontFaceRecords;  // scene-record indices of the font faces
  std::vector<std::string> textStrings;  // code page 932

  // The loader.
  int32_t sceneLoadStep = 0;
  int32_t sceneLoadCursor = 0;
  int32_t sceneLoadDone = 0;
  int32_t sceneLoadTotal = 0;
  std::vector<int32_t> sceneImageUsage;  // bits: 1 surface, 2 second copy, 4 texture
};

// The map at index of the scene's list, or null when the index names none.
inline MapRecord* MapAt(SceneState& s, int64_t index) {
  // One unsigned comparison: a negative index wraps above the list size.
  if (static_cast<uint64_t>(index) >= s.maps.size()) return nullptr;
  return &s.maps[static_cast<size_t>(index)];
}

}  // namespace orvel
