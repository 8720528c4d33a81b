// The binding of the outside tune library "pxtone.dll", loaded at run time; without it
// pxtone tunes stay silent.
#pragma once
#include <cstdint>

#include "platform/module_loader.h"

namespace orvel {

struct Engine;

// The library's entry points as this program calls them.
struct PxtoneEntryPoints {
  int32_t (*ready)(void* window, int32_t channels, int32_t samplesPerSecond, int32_t bitsPerSample,
                   float bufferSeconds, int32_t directSound, void* sampleProc) = nullptr;
  int32_t (*reset)(void* window, int32_t channels, int32_t samplesPerSecond, int32_t bitsPerSample,
                   float bufferSeconds, int32_t directSound, void* sampleProc) = nullptr;
  int32_t (*release)() = nullptr;
  int32_t (*tuneLoad)(void* module, const char* typeName, const char* fileName) = nullptr;
  int32_t (*tuneRelease)() = nullptr;
  int32_t (*tuneStart)(int32_t startSample, int32_t fadeInMs) = nullptr;
  int32_t (*tuneFadeout)(int32_t ms) = nullptr;
  void (*tuneSetVolume)(double volume) = nullptr;
  int32_t (*tuneStop)() = nullptr;
  int32_t (*tuneIsStreaming)() = nullptr;
  void (*tuneSetLoop)(int32_t loop) = nullptr;
  const char* (*getLastError)() = nullptr;
};

// The entry-point names, in the order they are looked up.
extern const char* const kPxtoneEntryNames[12];

struct PxtoneState {
  plat::ModuleLoader::Module* pxtoneModule = nullptr;  // null while pxtone is off
  PxtoneEntryPoints entry;
};

// Loads the library and its twelve entry points; pxtone stays off when it is missing
// (silently) or an entry point is missing (with a message).
void BindPxtone(Engine& engine);
// Starts the library at game start; a refusal is shown and pxtone stays on.
void StartPxtone(Engine& engine);
// Stops and releases the tune and the library: pxtone is off afterwards.
void ReleasePxtone(Engine& engine);

}  // namespace orvel
