/*
 * Weights the corners of a free-corner quad by their distance from one line, which
 * ComputeQuadWeights builds from whichever of the edge and diagonal intersections exist.
 */
#include "d3d/quad_geometry.h"

#include <cmath>

namespace orvel::el4D {

bool IntersectLines(QuadPoint* out, QuadPoint p1, QuadPoint p2, QuadPoint p3, QuadPoint p4) {
  const float d1x = p2.x - p1.x, d1y = p2.y - p1.y;
  const float d2x = p4.x - p3.x, d2y = p4.y - p3.y;
  const float denominator = d2y * d1x - d2x * d1y;
  if (denominator == 0) return false;
  const float t = (d2y * (p3.x - p1.x) - d2x * (p3.y - p1.y)) / denominator;
  if (out) *out = {p1.x + t * d1x, p1.y + t * d1y};
  return true;
}

float PointLineSignedDistance(QuadPoint a, QuadPoint b, QuadPoint p) {
  // The length is the divisor, so a and b must be distinct points. With a (0,0), b (1,0) and p
  // (0,1) the result is -1.
  const float length = std::hypot(b.x - a.x, b.y - a.y);
  return ((a.x - b.x) * (p.y - a.y) + (b.y - a.y) * (p.x - a.x)) / length;
}

float PointLineDistance(QuadPoint a, QuadPoint b, QuadPoint p) {
  return std::fabs(PointLineSignedDistance(a, b, p));
}

void ComputeQuadWeights(float out[4], const QuadPoint q[4]) {
  QuadPoint edge, diagonal;
  const bool hasEdge = IntersectLines(&edge, q[0], q[1], q[3], q[2]);
  const bool hasDiagonal = IntersectLines(&diagonal, q[0], q[3], q[1], q[2]);
  for (int i = 0; i < 4; ++i) {
    if (hasEdge && hasDiagonal) {
      out[i] = PointLineDistance(edge, diagonal, q[i]);
    } else if (hasEdge) {
      const QuadPoint along{edge.x + q[3].x - q[0].x, edge.y + q[3].y - q[0].y};
      out[i] = PointLineDistance(edge, along, q[i]);
    } else if (hasDiagonal) {
      // The line runs through the diagonals' crossing, parallel to the top edge. A unit square has
      // parallel edges and lands here: its line is y = 0.5 and each weight is 0.5.
      const QuadPoint along{diagonal.x + q[1].x - q[0].x, diagonal.y + q[1].y - q[0].y};
      out[i] = PointLineDistance(diagonal, along, q[i]);
    } else {
      out[i] = 1;
    }
  }
}

}  // namespace orvel::el4D
