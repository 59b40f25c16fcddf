#pragma once

#include "runtime/physics/Collider2D.h"

namespace rt {

// A simple polygon of any winding, concave allowed (split into convex pieces). Template
// properties, besides the common ones of Collider2D:
//   "points": [[x, y], ...]   corners in the node's local space, units
//             (default a unit square centred on the node)
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();

    void Load(const Props& props) override;

    const std::vector<Vec2>& Points() const { return points; }
    void SetPoints(std::vector<Vec2> value);

protected:
    void Shapes(std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vec2> points;
    std::vector<std::vector<Vec2>> pieces;   // convex parts of `points`
};

} // namespace rt
