#include "events/angle_tables.h"

#include <cmath>

#include "engine/engine.h"
#include "platform/crt.h"

namespace orvel {
namespace {

constexpr std::array<int, kDirectionStepCounts> kStepCounts = {128, 64, 32, 16, 8};

struct DirectionData {
  std::array<std::array<int32_t, 128>, kDirectionStepCounts> x{}, y{};
  DirectionData() {
    for (int g = 0; g < kDirectionStepCounts; ++g) {
      const int n = kStepCounts[g];
      for (int k = 0; k < n; ++k) {
        const double a = kFullTurn * k / n;
        x[g][k] = plat::TruncToInt32(std::sin(a) * 10000);
        y[g][k] = plat::TruncToInt32(-std::cos(a) * 10000);
      }
    }
  }
};

const DirectionData& Directions() {
  static const DirectionData data;
  return data;
}

}  // namespace

int DirectionGridIndex(int steps) {
  for (int g = 0; g < kDirectionStepCounts; ++g)
    if (kStepCounts[g] == steps) return g;
  return -1;
}

DirectionTable DirectionTableFor(int steps) {
  const int g = DirectionGridIndex(steps);
  if (g < 0) return {};
  const DirectionData& d = Directions();
  const size_t n = static_cast<size_t>(steps);
  return {std::span<const int32_t>(d.x[g].data(), n), std::span<const int32_t>(d.y[g].data(), n)};
}

int32_t RoundAngle(double q, int32_t steps) {
  const int32_t r = q >= 0 ? plat::TruncToInt32(q + 0.5) : plat::TruncToInt32(q - 0.5);
  return r < 0 ? r + steps : r;
}

void BuildAngleTables(AngleTables& tables, std::span<uint8_t> grid, int steps, int n) {
  const int side = 2 * n - 1;
  if (n > 0 && grid.size() >= static_cast<size_t>(side) * side) {
    size_t at = 0;
    for (int dy = -(n - 1); dy <= n - 1; ++dy)
      for (int dx = -(n - 1); dx <= n - 1; ++dx) {
        const int32_t d = dx == 0 && dy == 0 ? 0 : DirectionInSteps(dx, dy, steps);
        grid[at++] = static_cast<uint8_t>(d);
      }
  }
  for (int k = 0; k < kSine256Size; ++k) tables.sineTable256[k] = std::sin(k * kFullTurn / 256);
  for (int k = 0; k < kSine4096Size; ++k) tables.sineTable4096[k] = std::sin(k * kFullTurn / 4096);
}

void BuildAllAngleTables(AngleTables& tables) {
  for (int g = 0; g < kDirectionStepCounts; ++g)
    BuildAngleTables(tables, tables.directionGrids[g], kStepCounts[g], kGridRadius);
}

int32_t DirectionInSteps(double x, double y, int32_t steps) {
  return RoundAngle(std::atan2(x, -y) * steps / kFullTurn, steps);
}

int32_t AngleOfVector(const Engine& engine, double x, double y) {
  const SceneFileState& s = engine.sceneFile;
  return RoundAngle(std::atan2(x, -y) / s.radiansPerStep, s.angleSteps);
}

int32_t AngleFromVector(const Engine& engine, double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  return AngleOfVector(engine, dx, dy);
}

int32_t AngleFromVelocity(const Engine& engine, float vx, float vy, int32_t previous) {
  if (vx == 0 && vy == 0) return previous;
  const SceneFileState& s = engine.sceneFile;
  // The arc tangent in double, as for AngleFromVector; only the step is the float one.
  return RoundAngle(std::atan2(static_cast<double>(vx), -static_cast<double>(vy)) /
                        static_cast<double>(s.radiansPerStepF),
                    s.angleSteps);
}

double SinOfAngle(const Engine& engine, int32_t a) {
  const SceneFileState& s = engine.sceneFile;
  return s.angleSteps == 4096 ? engine.angles.sineTable4096[a & 4095]
                              : engine.angles.sineTable256[a & 255];
}

double NegCosOfAngle(const Engine& engine, int32_t a) {
  const SceneFileState& s = engine.sceneFile;
  return s.angleSteps == 4096 ? -engine.angles.sineTable4096[(a & 4095) + 1024]
                              : -engine.angles.sineTable256[(a & 255) + 64];
}

}  // namespace orvel
