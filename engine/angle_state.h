// The angle tables the game builds once at its start: the sine tables of both angle
// units and the direction grids of the coarse step counts.
#pragma once
#include <array>
#include <cstdint>
#include <numbers>

namespace orvel {

constexpr int kSine256Size = 320;
constexpr int kSine4096Size = 5120;
constexpr int kDirectionStepCounts = 5;  // 128, 64, 32, 16, 8
constexpr int kGridRadius = 128;
constexpr int kGridSide = 2 * kGridRadius - 1;  // offsets -127 .. 127

// The step angles of the direction functions, in radians.
inline constexpr double kFullTurn = 2 * std::numbers::pi;
inline constexpr double kStepAngle128 = kFullTurn / 128;
inline constexpr double kStepAngle64 = kFullTurn / 64;
inline constexpr double kStepAngle32 = kFullTurn / 32;
inline constexpr double kStepAngle16 = kFullTurn / 16;
inline constexpr double kStepAngle4096 = kFullTurn / 4096;
inline constexpr double kStepAngle256 = kFullTurn / 256;

struct AngleTables {
  std::array<double, kSine256Size> sineTable256{};
  std::array<double, kSine4096Size> sineTable4096{};
  // Grid g (0 for 128 steps .. 4 for 8 steps): row dy + 127, column dx + 127.
  std::array<std::array<uint8_t, kGridSide * kGridSide>, kDirectionStepCounts> directionGrids{};
};

}  // namespace orvel
