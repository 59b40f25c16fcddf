#include "runtime/physics/BoxCollider2D.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Props.h"

namespace rt {

RT_REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::Load(const Props& props) {
    const Vec2 read = props.Vector2("size", size);
    if (read.x < 0.0f || read.y < 0.0f) {
        props.Bad("size", "[w, h] not below 0");
    } else {
        size = read;
    }
    Collider2D::Load(props);
}

void BoxCollider2D::SetSize(Vec2 value) {
    size = {value.x < 0.0f ? 0.0f : value.x, value.y < 0.0f ? 0.0f : value.y};
    Changed();
}

void BoxCollider2D::Shapes(std::vector<ColliderShape>& out) const {
    const Vec2 h = size * 0.5f;
    const Vec2 o = Offset();
    ColliderShape box;
    box.kind = ColliderShape::Kind::Polygon;
    box.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    out.push_back(std::move(box));
}

} // namespace rt
