/*
 * Gives the physics world an open chain of points as separate two-point edges. Load takes the
 * points from a template or from the values kept by its first instance, SetPoints replaces them
 * and calls Changed, and Shapes adds the offset to them each time it is asked.
 */
#include "runtime/physics/EdgeCollider2D.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/io/Props.h"

#include <cstdio>
#include <SDL_log.h>

namespace rt {

RT_REGISTER_COMPONENT(EdgeCollider2D);

EdgeCollider2D::EdgeCollider2D() : points{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

namespace {

// A template's values for an edge chain, read for its first instance and copied after.
struct EdgeValues {
    std::vector<Vec2> points;
    Collider2D::Material material;
};

} // namespace

void EdgeCollider2D::Load(const Props& props) {
    if (const auto* kept = props.Recall<EdgeValues>()) {
        points = kept->points;
        SetMaterial(kept->material);
        return;
    }
    // Read aside, so the current points survive when the template gives none that can be used.
    std::vector<Vec2> read;
    if (ReadPoints(props, "points", 2, read)) {
        points = std::move(read);
    }
    Collider2D::Load(props);
    props.Remember(EdgeValues{points, GetMaterial()});
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> value) {
    if (value.size() < 2) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "edge collider on %s: needs at least two points, kept the old ones",
                     GetNode() != nullptr ? GetNode()->Path().c_str() : "?");
        return;
    }
    points = std::move(value);
    Changed();
}

// Appends one edge per neighbouring pair: three points give two edges, and the ends are not
// joined.
void EdgeCollider2D::Shapes(std::vector<ColliderShape>& out) const {
    const Vec2 o = Offset();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        ColliderShape edge;
        edge.kind = ColliderShape::Kind::Edge;
        edge.points = {points[i] + o, points[i + 1] + o};
        out.push_back(std::move(edge));
    }
}

} // namespace rt
