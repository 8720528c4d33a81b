/*
 * Loads a scene in small steps, one per call, so that the caller keeps control between records,
 * and releases what it loaded. sceneLoadStep carries the progress: drop the old scene and size the
 * lists, read maps and events, mark which form each image is needed in, load the records one at a
 * time, then finish. The order matters, because the events decide how images are loaded and the
 * counts decide where they are stored. All steps share engine.scene, which ReleaseSceneData resets
 * after giving back the resources it refers to.
 */
#include "data/scene_loader.h"

#include <cstring>
#include <new>

#include "audio/media_players.h"
#include "audio/sound.h"
#include "audio/sound_loader.h"
#include "d3d/d3d_device.h"
#include "d3d/event_flats.h"
#include "data/event_data_file.h"
#include "data/map_file.h"
#include "data/save_file.h"
#include "data/text_file.h"
#include "draw/draw_types.h"
#include "draw/present.h"
#include "draw/surfaces.h"
#include "draw/system_font_print.h"
#include "draw/textures.h"
#include "engine/engine.h"
#include "events/event_table.h"
#include "input/input_system.h"
#include "particles/particle_arrays.h"

namespace orvel {
namespace {

bool Contains(std::string_view text, const char* part) {
  return text.find(part) != text.npos;
}

bool IsSceneRecord(const Engine& engine, size_t index) {
  return engine.sceneFile.records[index].scene == engine.app.currentScene;
}

// sceneLoadStep 2: count the scene's records by type and make its lists.
int CountAndAllocate(Engine& engine) {
  SceneState& s = engine.scene;
  int32_t images = 0, sounds = 0, audio = 0, maps = 0, saves = 0, fonts = 0;
  bool hasEvents = false;
  for (size_t i = 0; i < engine.sceneFile.records.size(); ++i) {
    if (!IsSceneRecord(engine, i)) continue;
    // Counts types without a case below as well, since LoadNextRecord also counts them as done and
    // the loading ends when the two numbers are equal.
    ++s.sceneLoadTotal;
    switch (engine.sceneFile.records[i].type) {
      case ResourceImage:
      case ResourceTextureImage:
        ++images;
        break;
      case ResourceSound:
        ++sounds;
        break;
      case ResourceAudioItem:
        ++audio;
        break;
      case ResourceMap:
        ++maps;
        break;
      case ResourceEventData:
        hasEvents = true;
        break;
      case ResourceSaveName:
        ++saves;
        break;
      case ResourceFontFace:
        ++fonts;
        break;
      default:
        break;
    }
  }
  // A scene without an event data record fails here, before its lists are made.
  if (!hasEvents) return -1;
  // Each image has two places, n for the surface and images + n for the second copy: with 5
  // images, the second copy of image 2 is at 7.
  s.imageSurfaces.assign(static_cast<size_t>(2 * images), 0);
  s.imageTextures.assign(static_cast<size_t>(images), ImageTexture{});
  s.sceneImageUsage.assign(static_cast<size_t>(images), 0);
  s.sounds.reserve(static_cast<size_t>(sounds));
  s.audioItems.reserve(static_cast<size_t>(audio));
  s.maps.reserve(static_cast<size_t>(maps));
  s.saveSlotRecords.reserve(static_cast<size_t>(saves));
  s.fontFaceRecords.reserve(static_cast<size_t>(fonts));
  s.sceneImageTotal = images;
  return 0;
}

// sceneLoadStep 3: the maps and the event data, in record order.
int LoadMapsAndEvents(Engine& engine) {
  int result = 0;
  for (size_t i = 0; i < engine.sceneFile.records.size(); ++i) {
    if (!IsSceneRecord(engine, i)) continue;
    const SceneRecord& r = engine.sceneFile.records[i];
    if (r.type == ResourceMap) {
      // Map layer events name a map by its position in this list, so the maps have to be added in
      // record order.
      engine.scene.maps.push_back(LoadMapFile(engine, std::string(r.text())));
    } else if (r.type == ResourceEventData) {
      LoadEventDataFile(engine, std::string(r.text()));
      LoadIncludeEvents(engine);
      engine.scene.loadedScene = engine.app.currentScene;
      // Failure of the event load shows only in fatalError. The particle arrays are made only
      // after a load without it.
      if (engine.app.fatalError) {
        engine.scene.sceneImageUsage.clear();
        result = -1;
      } else {
        AllocateParticleArrays(engine);
      }
    }
  }
  return result;
}

void MarkImage(SceneState& s, int64_t image, int32_t bits) {
  // The image number comes from event or map data, so one outside the scene's images is ignored.
  // The bits are ORed because several events can need the same image in different forms.
  if (image < 0 || image >= static_cast<int64_t>(s.sceneImageUsage.size())) return;
  s.sceneImageUsage[static_cast<size_t>(image)] |= bits;
}

// sceneLoadStep 4: what form each image is needed in.
void MarkImageUsage(Engine& engine) {
  SceneState& s = engine.scene;
  const EventTableState& t = engine.events;
  for (int32_t i = 0; i < t.eventCount; ++i) {
    const Event& e = t.eventTable[static_cast<size_t>(i)];
    const int32_t kind = e.get(fld::kind);
    if (kind == SpriteEvent) {
      MarkImage(s, e.get(fld::dBMPID), DrawTypeImageUsage(e.get(fld::dDrawFn)));
    } else if (kind == MapLayerEvent) {
      const int32_t map = e.get(fld::b(0));
      if (map < 0 || map >= static_cast<int32_t>(s.maps.size())) continue;
      const int32_t drawFn = e.get(fld::dDrawFn);
      // Without 3D these two draw functions need the tileset as a surface, like every other one.
      const bool texture = (drawFn == 4 || drawFn == 5) && engine.d3d.use3D;
      MarkImage(s, s.maps[static_cast<size_t>(map)].tilesetImage,
                texture ? UsageTexture : UsageSurface);
    }
  }
}

void LoadAudioItem(Engine& engine, std::string_view value) {
  AudioItem item;
  item.name = std::string(value.substr(0, 127));
  if (Contains(value, ".ptcop") || Contains(value, ".pttune") || Contains(value, ".PTCOP") ||
      Contains(value, ".PTTUNE")) {
    // The extension is matched in all lower or all upper case only, so a name ending in ".Ogg"
    // goes to the media player branch.
    item.kind = AudioPxtone;  // loaded when it is played
  } else if (Contains(value, ".ogg") || Contains(value, ".OGG")) {
    item.kind = AudioOgg;
    item.soundSlot = elSound::LoadObjectOgg(engine, item.name, item.stream, 1);
  } else {
    item.kind = AudioMedia;
    item.mediaHandle = OpenMediaPlayer(engine, item.name, 1);
    ResetMediaVolume(engine, item.mediaHandle, kAllInstances);
  }
  engine.scene.audioItems.push_back(std::move(item));
}

// sceneLoadStep 5: the next record of the scene; false when there is none left.
bool LoadNextRecord(Engine& engine) {
  SceneState& s = engine.scene;
  const auto& records = engine.sceneFile.records;
  // The search resumes at the cursor, which is left one past the record taken, so each record is
  // loaded once.
  size_t i = static_cast<size_t>(s.sceneLoadCursor);
  while (i < records.size() && !IsSceneRecord(engine, i)) ++i;
  if (i >= records.size()) return false;
  s.sceneLoadCursor = static_cast<int32_t>(i) + 1;
  if (engine.app.showLoadProgress)
    elDraw::PrintSystemFont(engine, 4, engine.sceneFile.configHeight - 13,
                            "NowLoading...[" + std::to_string(s.sceneLoadDone) + "/" +
                                std::to_string(s.sceneLoadTotal) + "]");
  const SceneRecord& r = records[i];
  const std::string value(r.text());
  // Both image types share one numbering, the same one that MarkImage uses as its index.
  const size_t k = static_cast<size_t>(s.imageCount);
  switch (r.type) {
    case ResourceImage:
    case ResourceTextureImage: {
      if (k >= s.imageTextures.size()) break;
      const int32_t usage = s.sceneImageUsage[k];
      // A texture is made only for a texture image record that some event or map marked for it,
      // and only with 3D on.
      if (r.type == ResourceTextureImage && (usage & UsageTexture) && engine.d3d.use3D)
        s.imageTextures[k].textureSurface =
            el4D::LoadTexture(engine, value, 1, &s.imageTextures[k].hasAlpha);
      if (usage & UsageSurface)
        s.imageSurfaces[k] = elDraw::LoadObject(
            engine, value, r.type == ResourceImage ? PlainSurface : SystemMemorySurface, nullptr);
      if (usage & UsageSecondCopy)
        s.imageSurfaces[static_cast<size_t>(s.sceneImageTotal) + k] =
            elDraw::LoadObject(engine, value, SystemMemorySurface, nullptr);
      // An image that nothing marked loads no surface but still takes its number; otherwise the
      // numbers of all later images would shift.
      s.imageTextures[k].sceneRecordIndex = static_cast<int32_t>(i);
      ++s.imageCount;
      break;
    }
    case ResourceSound: {
      const int32_t slot = elSound::LoadObject(engine, value, 1);
      if (slot == -1) engine.app.fatalError = engine.app.exitCode = 1;
      s.sounds.push_back(slot);
      break;
    }
    case ResourceAudioItem:
      LoadAudioItem(engine, r.text());
      break;
    case ResourceText:
      LoadTextFile(engine, value);
      break;
    case ResourceSaveName:
      // Keeps the index of the record, not its text, so the list is valid only while the scene
      // file's records stay as they are.
      s.saveSlotRecords.push_back(static_cast<int32_t>(i));
      break;
    case ResourceFontFace:
      s.fontFaceRecords.push_back(static_cast<int32_t>(i));
      break;
    default:
      break;
  }
  ++s.sceneLoadDone;
  return true;
}

void ReleaseSurface(Engine& engine, int32_t index) {
  // Only what the scene loaded: never an internal surface, never a failed load's 0.
  if (index >= kFirstObjectSurface) elDraw::ReleaseObject(engine, index);
}

// One step of LoadSceneResources.
int LoadSceneStep(Engine& engine) {
  SceneState& s = engine.scene;
  switch (s.sceneLoadStep) {
    case 0:
    case 1:
    case 2: {
      // The carry-over has to be taken before the release, which resets the scene state and frees
      // the event table.
      SaveCarryOverData(engine);
      ReleaseSceneData(engine);
      s.sceneLoadCursor = s.sceneLoadDone = s.sceneLoadTotal = s.sceneImageTotal = 0;
      s.imageCount = 0;
      if (CountAndAllocate(engine) != 0) return -1;
      s.sceneLoadStep = 3;
      return 0;
    }
    case 3: {
      const int r = LoadMapsAndEvents(engine);
      // The step moves on even when the load failed; the caller learns of the failure from the
      // result alone.
      s.sceneLoadStep = 4;
      return r;
    }
    case 4:
    case 5: {
      // Runs again with every record loaded at step 4, which changes nothing because the same bits
      // are ORed in. With three records, three calls load them and the third moves to step 5; the
      // next finds no record and moves to 6, and the one after that completes the load.
      if (s.sceneLoadStep == 4) MarkImageUsage(engine);
      LoadNextRecord(engine);
      if (s.sceneLoadDone == s.sceneLoadTotal) ++s.sceneLoadStep;
      return 0;
    }
    default: {
      s.sceneImageUsage.clear();
      if (engine.app.showLoadProgress) {
        elDraw::PrintSystemFont(engine, 4, engine.sceneFile.configHeight - 13,
                                "Initialize...         ");
        elDraw::Present(engine);
      }
      // Back to 0, so that the next call begins a new load.
      s.sceneLoadStep = 0;
      return 1;
    }
  }
}

}  // namespace

int LoadSceneResources(Engine& engine) {
  // Each loader turns its own failures into its message; memory that cannot be had
  // anywhere else fails the scene's load.
  try {
    return LoadSceneStep(engine);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

void ReleaseSceneData(Engine& engine) {
  SceneState& s = engine.scene;
  ReleaseEventFlats(engine);
  for (const ImageTexture& t : s.imageTextures) ReleaseSurface(engine, t.textureSurface);
  for (int32_t index : s.imageSurfaces) ReleaseSurface(engine, index);
  for (AudioItem& item : s.audioItems) {
    if (item.kind == AudioMedia && item.mediaHandle >= 0 && item.mediaHandle < kNoMediaPlayer)
      MediaPlayer::Close(engine, item.mediaHandle);
    if (item.kind == AudioOgg) {
      // The stream goes before the sound slot it was opened with.
      item.stream.reset();  // closes the decoder
      if (item.soundSlot != -1) elSound::ReleaseObject(engine, item.soundSlot);
    }
  }
  for (int32_t slot : s.sounds) elSound::ReleaseObject(engine, slot);
  FreeParticleArrays(engine);
  // The table and its header go with the scene: nothing stale stays behind.
  EventTableState& t = engine.events;
  FreeEventTable(t);
  t.eventCount = t.mainEventCount = t.eventHeaderReserved2 = t.eventHeaderReserved3 = 0;
  t.layerEventFirst = t.layerEventCount = 0;
  // These three values outlive the reset, the step because the loader calls this in the middle of
  // a load. Everything else returns to its default, handles included, so whatever they refer to
  // has to be released above.
  const int32_t step = s.sceneLoadStep;
  const plat::Rect view = s.sceneViewRect;
  const int32_t loaded = s.loadedScene;
  s = SceneState{};
  s.sceneLoadStep = step;
  s.sceneViewRect = view;
  s.loadedScene = loaded;
  // The entry points are called only with the module loaded, and the tune is stopped before it is
  // released.
  if (engine.pxtone.pxtoneModule) {
    engine.pxtone.entry.tuneStop();
    engine.pxtone.entry.tuneRelease();
  }
  ClearSceneInput(engine);
  // Every scene starts from the same random sequence as long as randomSeed stays the same.
  engine.random.seed(engine.app.randomSeed);
  engine.app.alternateFrame = 1;
}

}  // namespace orvel
