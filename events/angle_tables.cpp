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

namespace {

// A quotient moved half a step away from zero, whose truncation rounds it half away.
double HalfAway(double q) {
  return q + std::copysign(0.5, q);
}
// A rounded step below zero counted from the full turn.
int32_t Wrapped(int32_t r, int32_t steps) {
  return r + (r < 0 ? steps : 0);
}

}  // namespace

int32_t RoundAngle(double q, int32_t steps) {
  return Wrapped(plat::TruncToInt32(HalfAway(q)), steps);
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

// The arc tangent on [0, 1] from 256 pieces, each the quadratic of the arc tangent's
// Taylor series about the piece's centre c: atan(c + h) ~ atan(c) + h / (1 + c^2) -
// h^2 c / (1 + c^2)^2. The third derivative of the arc tangent lies within [-2, 2], so
// what the quadratic leaves out is below |h|^3 / 3 <= (1 / 512)^3 / 3 < 2.5e-9; the
// rounding of the coefficients and of the few operations in double adds a few parts in
// 10^16.
constexpr int kArcTangentPieces = 256;
constexpr double kArcTangentError = 3e-9;

struct ArcTangentPiece {
  double centre, value, slope, curve;
};

struct ArcTangentPieces {
  std::array<ArcTangentPiece, kArcTangentPieces> piece{};
  ArcTangentPieces() {
    for (int k = 0; k < kArcTangentPieces; ++k) {
      const double c = (k + 0.5) / kArcTangentPieces, w = 1 / (1 + c * c);
      piece[static_cast<size_t>(k)] = {c, std::atan(c), w, -c * w * w};
    }
  }
};

const ArcTangentPieces& ArcTangents() {
  static const ArcTangentPieces pieces;
  return pieces;
}

// The angle of each octant from the arc tangent t of its smaller over its larger
// coordinate, base + sign x t, by the octant's number: 1 when |y| > |x|, + 2 when x < 0,
// + 4 when y is negative. Chosen by number, not by branches, as headings come in any
// direction.
struct Octant {
  double base, sign;
};
constexpr double kPi = std::numbers::pi, kHalfPi = std::numbers::pi / 2;
constexpr std::array<Octant, 8> kOctants = {{{0, 1},
                                             {kHalfPi, -1},
                                             {kPi, -1},
                                             {kHalfPi, 1},
                                             {-0.0, -1},
                                             {-kHalfPi, 1},
                                             {-kPi, 1},
                                             {-kHalfPi, -1}}};

// atan2(y, x) for finite y and x, not both zero, within kArcTangentError radians.
double ApproximateArcTangent(const ArcTangentPieces& pieces, double y, double x) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  const double u = std::min(ax, ay) / std::max(ax, ay);
  const int k = std::min(static_cast<int>(u * kArcTangentPieces), kArcTangentPieces - 1);
  const ArcTangentPiece& c = pieces.piece[static_cast<size_t>(k)];
  const double h = u - c.centre;
  const double t = c.value + h * (c.slope + h * c.curve);  // in [0, pi / 4]
  const Octant& o =
      kOctants[static_cast<size_t>(int{ay > ax} | int{x < 0} << 1 | int{std::signbit(y)} << 2)];
  return o.base + o.sign * t;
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
  // values and steps the error does not hold for, take the exact arc tangent. The
  // product by the reciprocal step is off the quotient by a few parts in 10^16, well
  // inside the error's margin.
  // The rounding is RoundAngle's own, so the step it gives is RoundAngle's: t lies
  // within 1 of r, and its distance from the nearest whole number is the quotient's
  // from the nearest rounding boundary (t's own rounding adds below 1e-10 rad).
  if (std::isfinite(x) && std::isfinite(negY) && step >= 1e-6 && step <= 1e6) {
    const double q = ApproximateArcTangent(ArcTangents(), x, negY) * (1 / step);
    const double t = HalfAway(q);
    const int32_t r = plat::TruncToInt32(t);
    const double past = std::fabs(t - r);
    if (std::min(past, 1 - past) * step > kArcTangentError) return Wrapped(r, s.angleSteps);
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
