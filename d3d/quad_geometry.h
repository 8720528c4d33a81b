// The geometry of free-corner quads: line intersections, distances from lines, and the
// weights that make a texture interpolate in perspective over four corners.
#pragma once

namespace orvel::el4D {

struct QuadPoint {
  float x = 0, y = 0;
};

// The lines through p1, p2 and p3, p4 meet; false when they are parallel. out, when
// given, receives the meeting point.
bool IntersectLines(QuadPoint* out, QuadPoint p1, QuadPoint p2, QuadPoint p3, QuadPoint p4);
// The distance of p from the line through a and b, and the same with its side's sign.
float PointLineDistance(QuadPoint a, QuadPoint b, QuadPoint p);
float PointLineSignedDistance(QuadPoint a, QuadPoint b, QuadPoint p);
// The weight of each corner (top-left, top-right, bottom-left, bottom-right): its
// distance from the line through the meeting points of the quad's opposite edges and of
// its diagonals; all 1 when neither pair meets.
void ComputeQuadWeights(float out[4], const QuadPoint q[4]);

}  // namespace orvel::el4D
