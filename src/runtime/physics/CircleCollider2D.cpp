/*
 * Describes a circle by its radius and the shared offset, checking template values on a first load
 * and copying the remembered ones after that.
 */
#include "runtime/physics/CircleCollider2D.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Props.h"

namespace rt {

RT_REGISTER_COMPONENT(CircleCollider2D);

namespace {

// A template's values for a circle, read for its first instance and copied after.
struct CircleValues {
    float radius;
    Collider2D::Material material;
};

} // namespace

void CircleCollider2D::Load(const Props& props) {
    if (const auto* kept = props.Recall<CircleValues>()) {
        radius = kept->radius;
        SetMaterial(kept->material);
        return;
    }
    const float read = props.Float("radius", radius);
    if (read < 0.0f) {
        props.Bad("radius", "a number >= 0");
    } else {
        radius = read;
    }
    Collider2D::Load(props);
    // Stored after the base load, so the copy holds the corrected material (a bounciness of 1.5 is
    // already 1) and later instances need no checks.
    props.Remember(CircleValues{radius, GetMaterial()});
}

void CircleCollider2D::SetRadius(float value) {
    radius = value < 0.0f ? 0.0f : value;
    Changed();
}

void CircleCollider2D::Shapes(std::vector<ColliderShape>& out) const {
    ColliderShape circle;
    circle.kind = ColliderShape::Kind::Circle;
    // The offset is the centre itself, so moving the circle never touches its radius.
    circle.points = {Offset()};
    circle.radius = radius;
    out.push_back(std::move(circle));
}

} // namespace rt
