/*
 * Turns a size and the shared offset into one four-cornered polygon, checking the template's
 * values on a first load and copying the remembered ones after that.
 */
#include "runtime/physics/BoxCollider2D.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Props.h"

namespace rt {

RT_REGISTER_COMPONENT(BoxCollider2D);

namespace {

// A template's values for a box, read for its first instance and copied after.
struct BoxValues {
    Vec2 size;
    Collider2D::Material material;
};

} // namespace

void BoxCollider2D::Load(const Props& props) {
    if (const auto* kept = props.Recall<BoxValues>()) {
        // The size goes in before SetMaterial, which ends in Changed() and could otherwise rebuild
        // the fixtures from the old size.
        size = kept->size;
        SetMaterial(kept->material);
        return;
    }
    const Vec2 read = props.Vector2("size", size);
    if (read.x < 0.0f || read.y < 0.0f) {
        props.Bad("size", "[w, h] not below 0");
    } else {
        size = read;
    }
    Collider2D::Load(props);
    props.Remember(BoxValues{size, GetMaterial()});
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
    // With size [2, 1] and offset [3, 0] the corners run (2, -0.5), (4, -0.5), (4, 0.5), (2, 0.5).
    box.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    out.push_back(std::move(box));
}

} // namespace rt
