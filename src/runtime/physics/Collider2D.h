#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace rt {

class CollisionListener;
class PhysicsWorld;
class Rigidbody2D;

// A collider's geometry in its node's local space (the node's world transform, scale and
// mirroring included, is applied when the fixtures are made).
struct ColliderShape {
    enum class Kind { Circle, Polygon, Edge };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;   // circle: the centre; polygon: convex, at most 8; edge: two ends
    float radius = 0.0f;        // circle, local units
};

// Base of the colliders. A collider belongs to the nearest Rigidbody2D on its node or above it;
// with none it is static. Properties every collider reads from a template:
//   "offset":     [x, y]   shape centre in the node's local space, units   (default [0, 0])
//   "isTrigger":  bool     reports overlaps and pushes nothing             (default false)
//   "friction":   number   Coulomb coefficient, >= 0                       (default 0.4)
//   "bounciness": number   restitution, 0..1                               (default 0)
//   "density":    number   kg per square unit, for automatic mass          (default 1)
// Triggers add no mass to their body.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    void Load(const Props& props) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 value);
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    float Friction() const { return friction; }
    void SetFriction(float value);
    float Bounciness() const { return bounciness; }
    void SetBounciness(float value);
    float Density() const { return density; }
    void SetDensity(float value);

    // The body this collider moves with; null when static or not in the world.
    Rigidbody2D* AttachedRigidbody() const { return attached; }
    // In the world with at least one shape (a zero-sized or degenerate shape has none).
    bool InWorld() const { return !fixtures.empty(); }
    // The world point lies inside one of the shapes (edges contain no point).
    bool OverlapPoint(Vec2 worldPoint) const;
    // Touching `other` as of the last physics step.
    bool IsTouching(const Collider2D* other) const;
    // Stable while the collider lives in one scene; 0 before it first meets the physics world.
    uint32_t Id() const { return id; }

    // The properties every collider reads, as a template's memo keeps them for its instances.
    struct Material {
        Vec2 offset;
        bool isTrigger;
        float friction;
        float bounciness;
        float density;
    };

protected:
    // The shapes in the node's local space, offset applied.
    virtual void Shapes(std::vector<ColliderShape>& out) const = 0;
    // Geometry or material changed: rebuilt at once when in the world.
    void Changed();
    // Reads [[x, y], ...] with at least minCount points; false (and a report) when malformed.
    static bool ReadPoints(const Props& props, const char* key, size_t minCount, std::vector<Vec2>& out);
    Material GetMaterial() const { return {offset, isTrigger, friction, bounciness, density}; }
    void SetMaterial(const Material& material);

private:
    friend class PhysicsWorld;

    Vec2 offset;
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;

    // Kept by the physics world.
    PhysicsWorld* world = nullptr;
    uint32_t id = 0;                        // stable while registered, orders reports
    Rigidbody2D* attached = nullptr;
    b2Body* ownBody = nullptr;              // the static body of a collider without a Rigidbody2D
    b2Body* fixtureBody = nullptr;          // where the fixtures are
    std::vector<b2Fixture*> fixtures;
    Affine2 builtRelative;                  // node matrix in the body's space at the last build
    bool builtEmpty = false;                // the last build made no fixture
    // A static collider's node matrix when the step last brought its body and shapes in line
    // with it; while the node stays put there is nothing to look at (no trig a step).
    Affine2 syncedWorld;
    bool synced = false;
    // A collider below its body's node: the local changes of the nodes between them, summed, as
    // of the last look at its shapes in `chainBody` (with Scene::ParentStamp `chainStamp`).
    uint64_t chainChanges = 0;
    uint64_t chainStamp = 0;
    const Rigidbody2D* chainBody = nullptr;
    // Who hears this collider's reports: the listeners on its node, then on its body's node, as
    // of `heardStamp` (Scene::HierarchyStamp, which every added or freed component moves) and
    // `heardBody`. Most contacts (a wheel on the ground) have nobody on one side.
    struct Hearer {
        Component* owner;
        CollisionListener* listener;
    };
    std::vector<Hearer> hearers;
    uint64_t heardStamp = 0;
    const Rigidbody2D* heardBody = nullptr;
    bool heard = false;
    // The nearest Rigidbody2D at or above the node, as of `bodyStamp`.
    Rigidbody2D* parentBody = nullptr;
    uint64_t bodyStamp = 0;
    bool bodyKnown = false;
};

} // namespace rt
