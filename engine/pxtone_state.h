// State of the binding of the outside tune library: its module and entry points.
#pragma once
#include <cstdint>

#include "platform/module_loader.h"

namespace orvel {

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

struct PxtoneState {
  plat::ModuleLoader::Module* pxtoneModule = nullptr;  // null while pxtone is off
  PxtoneEntryPoints entry;
  // A failed load of a tune is shown once per run for looped plays and once for others.
  int32_t pxtoneLoopErrorOnce = 1;
  int32_t pxtoneOnceErrorOnce = 1;
};

}  // namespace orvel
