// Angles: an integer unit of angleSteps (256 or 4096) steps per turn, 0 pointing up and
// growing clockwise. The sine tables turn angles into vectors; the direction tables
// and grids serve the functions that work in 128, 64, 32, 16 or 8 steps.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/angle_state.h"

namespace orvel {

struct Engine;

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

// The direction of the vector (x, y) in steps per turn: atan2(x, -y) in steps, rounded
// half away from zero, plus steps when negative. The zero vector gives what the arc
// tangent of its signed zeros gives: half a turn for (0, 0).
int32_t DirectionInSteps(double x, double y, int32_t steps);
// The same in the angle unit, through radiansPerStep.
int32_t AngleOfVector(const Engine& engine, double x, double y);

// AngleOfVector, with 0 for the zero vector.
int32_t AngleFromVector(const Engine& engine, double dx, double dy);
int32_t AngleFromVelocity(const Engine& engine, float vx, float vy, int32_t previous);
double SinOfAngle(const Engine& engine, int32_t a);
double NegCosOfAngle(const Engine& engine, int32_t a);

}  // namespace orvel
