// The motion types: what an event's frame function does each frame by its moveType.
#pragma once
#include <cstdint>
#include <string_view>

namespace orvel {

struct Engine;

enum MotionType : int32_t {
  PathMotionType = 0,
  ScriptedMotionType = 1,
  MouseMotionType = 2,
  RunFunctionListType = 3,
  AnimateOnceMotionType = 6,
  AnimateLoopMotionType = 8,
  FollowParentMotionType = 10,
  // The paused forms of 1, 3, 6, 8 and 0: empty slots that pausing swaps in.
  PausedScriptedMotionType = 4,
  PausedRunFunctionListType = 5,
  PausedAnimateOnceMotionType = 7,
  PausedAnimateLoopMotionType = 9,
  PausedPathMotionType = 11,
};

void InstallMotionTable(Engine& engine);
// The name of a motion type, for debug output; empty outside 0..11.
std::string_view MotionTypeName(int32_t moveType);

void PathMotion(Engine& engine, int32_t i);
void ScriptedMotion(Engine& engine, int32_t i);
void MouseMotion(Engine& engine, int32_t i);
// Also run by the scripted particles for the spare event.
void RunFunctionList(Engine& engine, int32_t i);
void AnimateOnceMotion(Engine& engine, int32_t i);
void AnimateLoopMotion(Engine& engine, int32_t i);
void FollowParentMotion(Engine& engine, int32_t i);

}  // namespace orvel
