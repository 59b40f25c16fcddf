#pragma once

#include "runtime/core/Math.h"

#include <vector>

namespace rt {

// Splits a simple polygon (either winding, concave allowed) into convex pieces of at most
// maxVertices corners, counter-clockwise: ear clipping, then merging neighbours while the
// union stays convex. Repeated and collinear corners are dropped first. A path that is not a
// simple polygon yields its convex hull; fewer than three distinct corners yield nothing.
std::vector<std::vector<Vec2>> ConvexDecompose(const std::vector<Vec2>& path, int maxVertices);

// Twice the signed area (positive when counter-clockwise).
float SignedArea2(const std::vector<Vec2>& polygon);

// The convex hull, counter-clockwise, without collinear corners.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);
// The same into `hull`, sorting `points` in place: for callers that keep both buffers.
void ConvexHull(std::vector<Vec2>& points, std::vector<Vec2>& hull);

} // namespace rt
