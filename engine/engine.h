// The one engine object: every subsystem's state, owned in one place, so a test can
// build a fresh engine in a line. This header names state only; the behaviour of each
// subsystem lives in its module, whose headers the calling file includes itself.
#pragma once
#include <utility>

#include "engine/angle_state.h"
#include "engine/app_state.h"
#include "engine/budget_state.h"
#include "engine/carry_over_state.h"
#include "engine/d3d_state.h"
#include "engine/draw_state.h"
#include "engine/event_table_state.h"
#include "engine/file_cache_state.h"
#include "engine/font_state.h"
#include "engine/function_table_state.h"
#include "engine/input_record_state.h"
#include "engine/input_state.h"
#include "engine/layer_state.h"
#include "engine/media_state.h"
#include "engine/music_state.h"
#include "engine/particle_state.h"
#include "engine/particle_style_state.h"
#include "engine/pxtone_state.h"
#include "engine/scene_file_state.h"
#include "engine/scene_state.h"
#include "engine/sound_state.h"
#include "engine/system_state.h"
#include "engine/variable_state.h"
#include "platform/crt.h"
#include "platform/host.h"
#include "platform/process.h"

namespace orvel {

struct Engine {
  Engine(plat::Host& host, plat::ProcessInfo process) : host(host), process(std::move(process)) {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  plat::Host& host;
  plat::ProcessInfo process;
  plat::CrtRandom random;

  AppState app;
  SystemState system;
  SceneFileState sceneFile;
  SceneState scene;
  InputState input;
  InputRecordState record;
  DrawState draw;
  LayerState layers;
  FontState fonts;
  D3DState d3d;
  SoundState sound;
  MusicState music;
  MediaState media;
  PxtoneState pxtone;
  EventTableState events;
  VariableState vars;
  AngleTables angles;
  EventFunctionState functions;
  ParticleState particles;
  ParticleStyleState particleStyles;
  CarryOverState carry;
  FileCacheState fileCache;
  BudgetState budget;
};

}  // namespace orvel
