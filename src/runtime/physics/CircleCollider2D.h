#pragma once

#include "runtime/physics/Collider2D.h"

namespace rt {

// A circle; under a non-uniform scale it takes the larger axis scale. Template properties,
// besides the common ones of Collider2D:
//   "radius": number   units, in the node's local space (default 0.5)
class CircleCollider2D : public Collider2D {
public:
    void Load(const Props& props) override;

    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    void Shapes(std::vector<ColliderShape>& out) const override;

private:
    float radius = 0.5f;
};

} // namespace rt
