/*
 * Turns an outline of corners into convex pieces and gives them out as polygon shapes. SetPoints
 * replaces outline and split together, while Load either goes through it or copies a split
 * remembered from an earlier load. Shapes reads only the pieces, so the two lists must change
 * together.
 */
#include "runtime/physics/PolygonCollider2D.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/io/Props.h"
#include "runtime/physics/ConvexDecompose.h"

#include <box2d/box2d.h>

#include <cstdio>

namespace rt {

RT_REGISTER_COMPONENT(PolygonCollider2D);

PolygonCollider2D::PolygonCollider2D() {
    SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

namespace {

// A template's values for a polygon, its convex split included, read for its first instance and
// copied after (splitting a car's outline is the dearest part of making one).
struct PolygonValues {
    std::vector<Vec2> points;
    std::vector<std::vector<Vec2>> pieces;
    Collider2D::Material material;
};

} // namespace

void PolygonCollider2D::Load(const Props& props) {
    if (const auto* kept = props.Recall<PolygonValues>()) {
        points = kept->points;
        pieces = kept->pieces;
        SetMaterial(kept->material);
        return;
    }
    std::vector<Vec2> read;
    if (ReadPoints(props, "points", 3, read)) {
        SetPoints(std::move(read));
        // No pieces means the corners enclose nothing; the outline is kept all the same, and
        // Shapes then yields none.
        if (pieces.empty()) {
            props.Bad("points", "corners enclosing an area");
        }
    }
    Collider2D::Load(props);
    props.Remember(PolygonValues{points, pieces, GetMaterial()});
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> value) {
    points = std::move(value);
    // Box2D limits the corners of one polygon, so the split gets that limit.
    pieces = ConvexDecompose(points, b2_maxPolygonVertices);
    Changed();
}

void PolygonCollider2D::Shapes(std::vector<ColliderShape>& out) const {
    const Vec2 o = Offset();
    for (const auto& piece : pieces) {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Polygon;
        // The offset is added here, so the stored pieces never contain it.
        for (const Vec2& p : piece) {
            shape.points.push_back(p + o);
        }
        out.push_back(std::move(shape));
    }
}

} // namespace rt
