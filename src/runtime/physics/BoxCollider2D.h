#pragma once

#include "runtime/physics/Collider2D.h"

namespace rt {

// A rectangle. Template properties, besides the common ones of Collider2D:
//   "size": [w, h]   units, in the node's local space (default [1, 1])
class BoxCollider2D : public Collider2D {
public:
    void Load(const Props& props) override;

    Vec2 Size() const { return size; }
    void SetSize(Vec2 value);

protected:
    void Shapes(std::vector<ColliderShape>& out) const override;

private:
    Vec2 size{1.0f, 1.0f};
};

} // namespace rt
