#include "events/angle_tables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

namespace {

// atan2(y, x) for finite y and x, not both zero, within kArcTangentError radians: the
// octant by the signs and sizes of the two, then the arc tangent of a ratio u with
// |u| <= tan(pi / 8) (the ratio of the smaller to the larger, or past tan(pi / 8) the
// ratio shifted by pi / 4), by its series to u^15. The series alternates with falling
// terms, so what it leaves out is below |u|^17 / 17 < 1.9e-8; the rounding of the few
// operations in double adds a few parts in 10^16.
constexpr double kArcTangentError = 2e-8;

double ApproximateArcTangent(double y, double x) {
  constexpr double kTanEighthTurn = 0.41421356237309503;
  constexpr double kQuarterPi = std::numbers::pi / 4;
  const double ax = std::fabs(x), ay = std::fabs(y);
  const double small = std::min(ax, ay), large = std::max(ax, ay);
  double u, base;
  if (small <= kTanEighthTurn * large) {
    u = small / large;
    base = 0;
  } else {
    u = (small - large) / (small + large);
    base = kQuarterPi;
  }
  const double s = u * u;
  double series = -1.0 / 15;
  series = series * s + 1.0 / 13;
  series = series * s - 1.0 / 11;
  series = series * s + 1.0 / 9;
  series = series * s - 1.0 / 7;
  series = series * s + 1.0 / 5;
  series = series * s - 1.0 / 3;
  series = series * s + 1.0;
  double a = base + u * series;  // the angle in [0, pi / 4] of small over large
  if (ay > ax) a = std::numbers::pi / 2 - a;
  if (x < 0) a = std::numbers::pi - a;
  return std::signbit(y) ? -a : a;
}

}  // namespace

int32_t AngleFromVelocity(const Engine& engine, float vx, float vy, int32_t previous) {
  if (vx == 0 && vy == 0) return previous;
  const SceneFileState& s = engine.sceneFile;
  const double step = static_cast<double>(s.radiansPerStepF);
  const double x = static_cast<double>(vx), negY = -static_cast<double>(vy);
  // The arc tangent in double, as for AngleFromVector; only the step is the float one.
  // The approximation gives the same rounded step whenever its quotient lies farther
  // than its error from the nearest rounding boundary (a half step); closer ones, and
  // values and steps the error does not hold for, take the exact arc tangent.
  if (std::isfinite(x) && std::isfinite(negY) && step >= 1e-6 && step <= 1e6) {
    const double q = ApproximateArcTangent(x, negY) / step;
    const double magnitude = std::fabs(q);
    if (std::fabs(magnitude - std::floor(magnitude) - 0.5) * step > kArcTangentError)
      return RoundAngle(q, s.angleSteps);
  }
  return RoundAngle(std::atan2(x, negY) / step, s.angleSteps);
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
