// The most memory that game data can make the engine hold, named in one place. Each
// figure lies far beyond what a 2-D game of this engine's era asks for, and all of them
// together (under 1 GB) within what a machine gives a program; a load that asks for more
// fails the way that load fails. Tests set small budgets.
#pragma once
#include <cstdint>

namespace orvel {

inline constexpr uint64_t kMegabyte = uint64_t{1} << 20;
// All particle arrays of a scene, trails included.
inline constexpr uint64_t kParticleBudget = 256 * kMegabyte;
// All surfaces of the surface table and the screen's own.
inline constexpr uint64_t kSurfaceBudget = 512 * kMegabyte;
// One decoded picture, before it becomes a surface.
inline constexpr uint64_t kPictureBudget = 128 * kMegabyte;
// One sound decoded whole, before it becomes its sound buffers.
inline constexpr uint64_t kSoundBudget = 96 * kMegabyte;

struct BudgetState {
  uint64_t particleBytes = kParticleBudget;
  uint64_t surfaceBytes = kSurfaceBudget;
  uint64_t pictureBytes = kPictureBudget;
  uint64_t soundBytes = kSoundBudget;
};

}  // namespace orvel
