#include "events/angle_tables.h"

#include <algorithm>
#include <bit>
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
  const int32_t r = plat::TruncToInt32(q + std::copysign(0.5, q));
  return r + (r < 0 ? steps : 0);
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
// 10^15 of the angle. A 257th piece, centred on 1, takes the ratio 1 itself.
constexpr int kArcTangentPieces = 256;
constexpr double kArcTangentError = 3e-9;

struct ArcTangentPiece {
  double centre, value, slope, curve;
};

struct ArcTangentPieces {
  std::array<ArcTangentPiece, kArcTangentPieces + 1> piece{};
  ArcTangentPieces() {
    for (int k = 0; k <= kArcTangentPieces; ++k) {
      const double c = k < kArcTangentPieces ? (k + 0.5) / kArcTangentPieces : 1.0;
      const double w = 1 / (1 + c * c);
      piece[static_cast<size_t>(k)] = {c, std::atan(c), w, -c * w * w};
    }
  }
  // The piece of a ratio u in [0, 1], from the top bits of 1 + u's fraction: 1 + u
  // rounds to 2 only for u of 1 or within 2^-53 of it, which take the last piece.
  const ArcTangentPiece& of(double u) const {
    const uint64_t bits = std::bit_cast<uint64_t>(1 + u) - std::bit_cast<uint64_t>(1.0);
    return piece[static_cast<size_t>(bits >> (52 - 8))];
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

// atan2(y, x) / step for finite y and x, not both zero, within kArcTangentError / step.
// The octant's sign and the reciprocal step scale the piece's coefficients while the
// ratio is still being divided, and the quadratic's two terms are summed side by side:
// the chain from the ratio to the quotient is a handful of operations.
double ApproximateArcTangentSteps(const ArcTangentPieces& pieces, double y, double x,
                                  double perStep) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  const Octant& o =
      kOctants[static_cast<size_t>(int{ay > ax} | int{x < 0} << 1 | int{std::signbit(y)} << 2)];
  const double scale = o.sign * perStep;
  const double u = std::min(ax, ay) / std::max(ax, ay);
  const ArcTangentPiece& c = pieces.of(u);
  const double h = u - c.centre;
  const double at = o.base * perStep + c.value * scale;
  return (at + h * (c.slope * scale)) + (h * h) * (c.curve * scale);
}

// The nearest whole number of |q| < 2^51, by the double's own rounding.
double Nearest(double q) {
  constexpr double kShift = 0x1.8p52;
  return (q + kShift) - kShift;
}

}  // namespace

int32_t AngleFromVelocity(const Engine& engine, float vx, float vy, int32_t previous) {
  if (vx == 0 && vy == 0) return previous;
  const SceneFileState& s = engine.sceneFile;
  const double step = static_cast<double>(s.radiansPerStepF);
  const double x = static_cast<double>(vx), negY = -static_cast<double>(vy);
  // The arc tangent in double, as for AngleFromVector; only the step is the float one.
  // The approximation gives the same rounded step whenever its quotient lies farther
  // than its error from the nearest rounding boundary (a half step: half a step less
  // the distance to the nearest whole step); closer ones, and values and steps the error
  // does not hold for, take the exact arc tangent. The quotient is then rounded as
  // RoundAngle rounds it.
  if (std::isfinite(x) && std::isfinite(negY) && step >= 1e-6 && step <= 1e6) {
    const double perStep = 1 / step;
    const double q = ApproximateArcTangentSteps(ArcTangents(), x, negY, perStep);
    if (0.5 - std::fabs(q - Nearest(q)) > kArcTangentError * perStep)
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
