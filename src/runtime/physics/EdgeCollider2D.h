#pragma once

#include "runtime/physics/Collider2D.h"

namespace rt {

// An open line through the points, solid from both sides (ground, walls). Template properties,
// besides the common ones of Collider2D:
//   "points": [[x, y], ...]   at least two, in the node's local space, units
//             (default [[-0.5, 0], [0.5, 0]])
class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D();

    void Load(const Props& props) override;

    const std::vector<Vec2>& Points() const { return points; }
    void SetPoints(std::vector<Vec2> value);

protected:
    void Shapes(std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vec2> points;
};

} // namespace rt
