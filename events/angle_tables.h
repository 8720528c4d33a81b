// Angles: an integer unit of angleSteps (256 or 4096) steps per turn, 0 pointing up and
// growing clockwise. The sine tables turn angles into vectors; the direction tables
// and grids serve the functions that work in 128, 64, 32, 16 or 8 steps.
#pragma once
#include <array>
#include <cstdint>
#include <numbers>
#include <span>

namespace orvel {

struct Engine;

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

// Unit vectors times 10000, y pointing down, truncated: x[k] = sin, y[k] = -cos.
struct DirectionTable {
  std::span<const int32_t> x, y;
};
// steps: 128, 64, 32, 16 or 8; any other count gives empty spans.
DirectionTable DirectionTableFor(int steps);
// The grid index of a step count (128 -> 0 .. 8 -> 4), -1 for others.
int DirectionGridIndex(int steps);

// Fills a (2n - 1) x (2n - 1) grid with the direction, in steps, of each offset, then
// rebuilds both sine tables. A grid too small for n is left alone.
void BuildAngleTables(AngleTables& tables, std::span<uint8_t> grid, int steps, int n);
// The five grids of the game start.
void BuildAllAngleTables(AngleTables& tables);

// Half away from zero, plus steps when negative.
int32_t RoundAngle(double q, int32_t steps);

int32_t AngleFromVector(const Engine& engine, double dx, double dy);
int32_t AngleFromVelocity(const Engine& engine, float vx, float vy, int32_t previous);
double SinOfAngle(const Engine& engine, int32_t a);
double NegCosOfAngle(const Engine& engine, int32_t a);
void AimAtEvent(Engine& engine, int32_t event, int32_t target, int32_t targetVariable,
                int32_t resultVariable);
void MoveByAngle(Engine& engine, int32_t event, int32_t angle, int32_t angleVariable,
                 int32_t speed, int32_t speedVariable);

}  // namespace orvel
