/*
 * Holds the settings common to the collider shapes and passes their changes on to the physics
 * world. Values arrive through Load, SetMaterial or a setter, and OnEnable registers the collider.
 * While the world pointer is set, Changed() has the fixtures rebuilt; while it is null, a change
 * only alters the stored fields. Friction and bounciness setters skip the rebuild and write to the
 * existing fixtures.
 */
#include "runtime/physics/Collider2D.h"

#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Props.h"
#include "runtime/physics/PhysicsMath.h"
#include "runtime/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace rt {

Collider2D::~Collider2D() {
    if (world != nullptr) {
        world->RemoveCollider(*this, false);
    }
}

void Collider2D::Load(const Props& props) {
    offset = props.Vector2("offset", offset);
    isTrigger = props.Bool("isTrigger", isTrigger);
    friction = props.Float("friction", friction);
    bounciness = props.Float("bounciness", bounciness);
    density = props.Float("density", density);
    // A negative friction falls back to the default here, whereas SetFriction clamps it: -1 gives
    // 0.4 from a template and 0 from the setter.
    if (friction < 0.0f) {
        props.Bad("friction", "a number >= 0");
        friction = 0.4f;
    }
    if (bounciness < 0.0f || bounciness > 1.0f) {
        props.Bad("bounciness", "a number in 0..1");
        bounciness = Clamp01(bounciness);
    }
    if (density < 0.0f) {
        props.Bad("density", "a number >= 0");
        density = 1.0f;
    }
    Changed();
}

bool Collider2D::ReadPoints(const Props& props, const char* key, size_t minCount, std::vector<Vec2>& out) {
    if (!props.Has(key)) {
        return false;
    }
    // The const operator[] of nlohmann::json requires the key to exist, so the Has check must come
    // first.
    const nlohmann::json& list = props.Raw()[key];
    std::vector<Vec2> points;
    bool ok = list.is_array() && list.size() >= minCount;
    // The first malformed point ends the loop: with [[0, 0], [1], [2, 0]] it stops at the second
    // and the whole list is refused.
    for (size_t i = 0; ok && i < list.size(); ++i) {
        const nlohmann::json& p = list[i];
        ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
        if (ok) {
            points.emplace_back(p[0].get<float>(), p[1].get<float>());
        }
    }
    if (!ok) {
        const std::string expected = "an array of at least " + std::to_string(minCount) + " points [x, y]";
        props.Bad(key, expected.c_str());
        return false;
    }
    // Replaced only once every point has passed, so a failed read leaves the caller's points as
    // they were.
    out = std::move(points);
    return true;
}

void Collider2D::OnEnable() {
    GetScene()->System<PhysicsWorld>().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world != nullptr) {
        world->RemoveCollider(*this);
    }
}

void Collider2D::OnDestroy() {
    if (world != nullptr) {
        world->RemoveCollider(*this);
    }
}

void Collider2D::SetMaterial(const Material& material) {
    offset = material.offset;
    isTrigger = material.isTrigger;
    friction = material.friction;
    bounciness = material.bounciness;
    density = material.density;
    Changed();
}

void Collider2D::Changed() {
    if (world != nullptr) {
        world->RebuildCollider(*this);
    }
}

void Collider2D::SetOffset(Vec2 value) {
    offset = value;
    Changed();
}

void Collider2D::SetIsTrigger(bool value) {
    // Setting the same value again costs no rebuild.
    if (isTrigger != value) {
        isTrigger = value;
        Changed();
    }
}

void Collider2D::SetFriction(float value) {
    friction = value < 0.0f ? 0.0f : value;
    for (b2Fixture* f : fixtures) {
        f->SetFriction(friction);
    }
}

void Collider2D::SetBounciness(float value) {
    bounciness = Clamp01(value);
    for (b2Fixture* f : fixtures) {
        f->SetRestitution(bounciness);
    }
}

void Collider2D::SetDensity(float value) {
    density = value < 0.0f ? 0.0f : value;
    // Density feeds the body's mass, so it goes through a rebuild instead of being written into
    // the fixtures.
    Changed();
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    for (const b2Fixture* f : fixtures) {
        if (f->TestPoint(detail::ToB2(worldPoint))) {
            return true;
        }
    }
    return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    return world != nullptr && world->Touching(this, other);
}

} // namespace rt
