// A small in-memory game for the interpreter tests: an engine on the headless host
// with the dispatch tables and angle tables installed and a table of blank events.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "data/scene_file.h"
#include "engine/engine.h"
#include "events/angle_tables.h"
#include "events/event_kinds.h"
#include "events/event_table.h"
#include "events/function_list_runner.h"
#include "events/motion_types.h"
#include "functions/event_function_table.h"
#include "platform/headless_host.h"
#include "vars/variables.h"

namespace support {

struct Line {
  int32_t function, a1 = 0, a2 = 0, a3 = 0, a4 = 0;
};

class ScriptEngine {
 public:
  explicit ScriptEngine(int32_t eventCount = 16, int32_t angleSteps = 256) {
    orvel::SetAngleSteps(engine.sceneFile, angleSteps);
    orvel::InstallKindTable(engine);
    orvel::InstallMotionTable(engine);
    orvel::InstallEventFunctions(engine);
    orvel::InstallVariables(engine.vars);
    orvel::BuildAllAngleTables(engine.angles);
    orvel::AllocateEventTable(engine.events, eventCount);
    engine.events.mainEventCount = eventCount;
  }

  orvel::Event& at(int32_t i) { return engine.events.eventTable[static_cast<size_t>(i)]; }

  // A function list at event index, holding the lines from line 0.
  void list(int32_t index, std::initializer_list<Line> lines) {
    orvel::Event& e = at(index);
    e = orvel::Event{};
    e.set(orvel::fld::kind, orvel::FunctionListEvent);
    int n = 0;
    for (const Line& l : lines) setLine(index, n++, l);
  }
  void setLine(int32_t index, int n, const Line& l) {
    orvel::Event& e = at(index);
    e.set(orvel::fld::lineFunction(n), l.function);
    e.set(orvel::fld::lineArgument(n, 1), l.a1);
    e.set(orvel::fld::lineArgument(n, 2), l.a2);
    e.set(orvel::fld::lineArgument(n, 3), l.a3);
    e.set(orvel::fld::lineArgument(n, 4), l.a4);
  }

  // An active sprite, not in a layer, running its list with the given motion type.
  orvel::Event& sprite(int32_t index, int32_t listEvent = 0,
                       int32_t moveType = orvel::ScriptedMotionType) {
    orvel::Event& e = at(index);
    e = orvel::Event{};
    e.set(orvel::fld::kind, orvel::SpriteEvent);
    e.set(orvel::fld::state, orvel::EventActive);
    e.set(orvel::fld::dLayer, -1);
    e.set(orvel::fld::moveType, moveType);
    e.set(orvel::fld::functionListEvent, listEvent);
    return e;
  }

  // Runs the list for the caller as the runner does.
  void run(int32_t caller, int32_t listEvent) {
    engine.events.currentEvent = caller;
    orvel::RunListLines(engine, caller, listEvent);
  }
  // Calls one event function for the caller.
  void call(int32_t caller, const Line& l) {
    engine.events.currentEvent = caller;
    orvel::CallEventFunction(engine, l.function, caller, l.a1, l.a2, l.a3, l.a4);
  }

  float var(int32_t event, int32_t number) {
    return orvel::ReadVariable(engine, at(event), number);
  }
  void setVar(int32_t event, int32_t number, float v) {
    orvel::WriteVariable(engine, at(event), number, v);
  }

  plat::HeadlessHost host{plat::HeadlessConfig{}};
  orvel::Engine engine{host, plat::ProcessInfo{}};
};

// Variable numbers the tests use.
enum TestVariable : int32_t {
  VRetVal = 1,
  VScrCnt = 6,
  VXnpos = 13,
  VNowFrm = 22,
  VHitX1 = 43,
  VB0 = 100,
  VI0 = 200,
  VL0 = 300,
  VF0 = 400,
  VG0 = 500,
};

}  // namespace support
