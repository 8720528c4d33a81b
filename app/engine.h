// The one engine object: every subsystem's state, owned in one place, so a test can
// build a fresh engine in a line.
#pragma once
#include "app/app_state.h"
#include "app/system_services.h"
#include "audio/music.h"
#include "audio/pxtone.h"
#include "audio/sound.h"
#include "d3d/d3d_device.h"
#include "data/save_file.h"
#include "data/scene_file.h"
#include "data/scene_state.h"
#include "draw/draw_state.h"
#include "events/angle_tables.h"
#include "events/event_table.h"
#include "functions/event_function_table.h"
#include "input/input_system.h"
#include "particles/particle_arrays.h"
#include "platform/crt.h"
#include "platform/host.h"
#include "platform/process.h"
#include "vars/variable_state.h"

namespace orvel {

// Subsystem functions take this object by reference and reach each other's state through it.
// Members are built in the order declared and destroyed in reverse.
struct Engine {
  // The host is only borrowed, so it must outlive the engine; main destroys the engine before it
  // last uses the host.
  Engine(plat::Host& host, plat::ProcessInfo process) : host(host), process(std::move(process)) {}
  // A copy would double the state while both objects drove the same host, so copying is ruled out.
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
  DrawState draw;
  D3DState d3d;
  SoundState sound;
  MusicState music;
  PxtoneState pxtone;
  EventTableState events;
  VariableState vars;
  AngleTables angles;
  EventFunctionState functions;
  ParticleState particles;
  CarryOverState carry;
};

}  // namespace orvel
