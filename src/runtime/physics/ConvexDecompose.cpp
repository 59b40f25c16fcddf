/*
 * Cuts an outline into convex pieces that respect a corner limit, working on corner indices until
 * the end so that shared edges can be matched exactly. ConvexDecompose cleans the path, turns it
 * counter-clockwise, returns it whole when it already fits, and otherwise cuts it into triangles
 * and joins them back greedily. The order matters: the ear, triangle and convexity tests read a
 * positive cross product as a left turn, so they hold only once the winding is fixed. When no ear
 * can be found, the result falls back to the hull of the corners.
 */
#include "runtime/physics/ConvexDecompose.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

constexpr float kWeld = 1e-4f;        // corners closer than this are one corner, units
constexpr float kFlat = 1e-7f;        // |cross| below this is a straight corner

// Twice the signed area of the triangle o, a, b, positive when b lies left of the line from o to
// a. For (0,0), (1,0), (0,1) it is 1 * 1 - 0 * 0 = 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

std::vector<Vec2> Clean(const std::vector<Vec2>& path) {
    std::vector<Vec2> out;
    for (const Vec2& p : path) {
        if (out.empty() || Vec2::Distance(out.back(), p) > kWeld) {
            out.push_back(p);
        }
    }
    // A path may close itself by repeating its first corner; the ring closes by index here, so the
    // copy goes.
    while (out.size() > 1 && Vec2::Distance(out.front(), out.back()) <= kWeld) {
        out.pop_back();
    }
    // Drop straight corners until none is left (each removal can straighten a neighbour).
    bool changed = true;
    while (changed && out.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            const Vec2 prev = out[(i + out.size() - 1) % out.size()];
            const Vec2 next = out[(i + 1) % out.size()];
            // The tolerance grows with the distance between the neighbours, as the cross product
            // does, but never falls below kFlat.
            if (std::fabs(Cross(prev, out[i], next)) <= kFlat * std::max(1.0f, Vec2::Distance(prev, next))) {
                // The next corner slides into place i and is passed over by ++i; setting changed
                // brings another round that looks at it.
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    return out;
}

// Expects counter-clockwise corners and fails on a right turn beyond kFlat; straight corners pass.
bool IsConvex(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -kFlat) {
            return false;
        }
    }
    return true;
}

// The border counts as inside, so a corner that only touches a candidate ear still blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= -kFlat && Cross(b, c, p) >= -kFlat && Cross(c, a, p) >= -kFlat;
}

std::vector<Vec2> Corners(const std::vector<Vec2>& points, const std::vector<int>& indices) {
    std::vector<Vec2> out;
    out.reserve(indices.size());
    for (int i : indices) {
        out.push_back(points[static_cast<size_t>(i)]);
    }
    return out;
}

// Ear clipping; false when no ear can be found (the path crosses itself).
bool Triangulate(const std::vector<Vec2>& p, std::vector<std::vector<int>>& triangles) {
    std::vector<int> ring(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        ring[i] = static_cast<int>(i);
    }
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m; ++i) {
            const int a = ring[(i + m - 1) % m];
            const int b = ring[i];
            const int c = ring[(i + 1) % m];
            const Vec2 pa = p[static_cast<size_t>(a)];
            const Vec2 pb = p[static_cast<size_t>(b)];
            const Vec2 pc = p[static_cast<size_t>(c)];
            // A reflex or straight corner cannot be an ear: the triangle would lie outside the
            // polygon or have no area.
            if (Cross(pa, pb, pc) <= kFlat) {
                continue;
            }
            bool empty = true;
            for (int k : ring) {
                if (k != a && k != b && k != c && InTriangle(p[static_cast<size_t>(k)], pa, pb, pc)) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                // The order of the ring is kept, so each triangle is counter-clockwise and
                // neighbours run along their shared edge in opposite directions, which Join looks
                // for.
                triangles.push_back({a, b, c});
                ring.erase(ring.begin() + static_cast<long>(i));
                clipped = true;
                // The ring has shrunk and m is out of date, so the search starts afresh.
                break;
            }
        }
        if (!clipped) {
            // Triangles cut so far stay in the list; the caller ignores them and takes the hull.
            return false;
        }
    }
    triangles.push_back(ring);
    return true;
}

// Joins A = [.., u, v, ..] and B = [.., v, u, ..] across their shared edge; empty when they
// share none.
std::vector<int> Join(const std::vector<int>& a, const std::vector<int>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        const int u = a[i];
        const int v = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            if (b[j] != v || b[(j + 1) % b.size()] != u) {
                continue;
            }
            // For a = [0, 1, 2] and b = [0, 2, 3] the shared edge is u = 2, v = 0: the first loop
            // gives 0, 1, 2 and the second adds 3.
            std::vector<int> out;
            for (size_t k = 0; k < a.size(); ++k) {
                out.push_back(a[(i + 1 + k) % a.size()]);   // v .. u
            }
            for (size_t k = 2; k < b.size(); ++k) {
                out.push_back(b[(j + k) % b.size()]);       // after u, before v
            }
            return out;
        }
    }
    return {};
}

} // namespace

float SignedArea2(const std::vector<Vec2>& polygon) {
    float sum = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
    std::vector<Vec2> hull;
    ConvexHull(points, hull);
    return hull;
}

// Sorts by x, then y, builds the lower chain from left to right and the upper one back from right
// to left, popping corners that do not turn left.
void ConvexHull(std::vector<Vec2>& points, std::vector<Vec2>& hull) {
    std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) {
        hull = points;
        return;
    }
    // Both passes together write at most 2n - 1 entries.
    hull.assign(points.size() * 2, Vec2{});
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= kFlat) --k;
        hull[k++] = points[i];
    }
    // The bound lower = k + 1 keeps the upper pass from popping the last point of the lower chain.
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= kFlat) --k;
        hull[k++] = points[i - 1];
    }
    // The upper pass ends on the starting point again, so that last entry is cut off.
    hull.resize(k - 1);
}

std::vector<std::vector<Vec2>> ConvexDecompose(const std::vector<Vec2>& path, int maxVertices) {
    std::vector<Vec2> p = Clean(path);
    if (p.size() < 3) {
        return {};
    }
    if (SignedArea2(p) < 0.0f) {
        std::reverse(p.begin(), p.end());
    }
    const size_t limit = static_cast<size_t>(std::max(3, maxVertices));
    if (p.size() <= limit && IsConvex(p)) {
        return {p};
    }

    std::vector<std::vector<int>> pieces;
    if (!Triangulate(p, pieces)) {
        std::vector<Vec2> hull = ConvexHull(p);
        if (hull.size() < 3) {
            return {};
        }
        if (hull.size() > limit) {
            hull.resize(limit);  // keeps a convex subset rather than failing
        }
        return {hull};
    }

    // Greedy merging of neighbours (Hertel-Mehlhorn), restarted after every join.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                std::vector<int> joined = Join(pieces[i], pieces[j]);
                // Joining pieces of n and m corners gives n + m - 2, so two triangles make a quad.
                if (joined.empty() || joined.size() > limit || !IsConvex(Corners(p, joined))) {
                    continue;
                }
                pieces[i] = std::move(joined);
                // j is greater than i, so the joined piece keeps its place.
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
        }
    }

    std::vector<std::vector<Vec2>> out;
    out.reserve(pieces.size());
    for (const auto& piece : pieces) {
        out.push_back(Corners(p, piece));
    }
    return out;
}

} // namespace rt
