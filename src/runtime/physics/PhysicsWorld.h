#pragma once

#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"
#include "runtime/core/Scene.h"
#include "runtime/physics/CollisionListener.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace rt {

class Collider2D;
struct ColliderShape;
class PhysicsDebugDraw;
class Rigidbody2D;
class WheelJoint2D;

// What a ray met: nearest first, one entry per collider.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;              // world; the origin for a collider the ray starts in
    Vec2 normal;             // unit surface normal; against the ray when it starts inside
    float distance = 0.0f;   // units from the origin
};

// Layer masks are bits of Node::layer (0..31).
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// The scene's 2D physics on Box2D: bodies, colliders and wheel joints register here when they
// are enabled. Each physics step it (1) takes node moves made by the game as teleports and
// rebuilds shapes whose node scale or mirroring changed, (2) steps Box2D, (3) writes the body
// poses back to their nodes, (4) sends contact and trigger reports (see CollisionListener).
// With the setting physics_debug=1 every collider is outlined on top of the world.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    int velocityIterations = 8;
    int positionIterations = 3;
    Vec2 Gravity() const;                       // units/s², default (0, -9.81)
    void SetGravity(Vec2 value);

    void FixedStep(float dt) override;
    void OnComponentDestroyed(Component* component) override;

    // ---- queries (as of the last step; bodies moved since then are where the step left them)
    // Every collider along the ray, nearest first; colliders the origin lies in come first at
    // distance 0. A zero direction or a distance <= 0 finds nothing.
    std::vector<RaycastHit2D> RayCastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = kAllLayers,
                                         bool includeTriggers = true) const;
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers,
                                             bool includeTriggers = true) const;
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers,
                                              bool includeTriggers = true) const;
    // size in units, angle in degrees.
    std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle, uint32_t layerMask = kAllLayers,
                                           bool includeTriggers = true) const;

    // ---- filtering (read when two colliders first meet)
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;

    void SetDebugDraw(bool on);
    bool DebugDraw() const { return debugDraw != nullptr; }

    int BodyCount() const { return static_cast<int>(bodies.size()); }
    int ColliderCount() const { return static_cast<int>(colliders.size()); }
    b2World& Box2D() { return *world; }
    const b2World& Box2D() const { return *world; }

    // ---- for the physics components
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void ApplyMass(Rigidbody2D& body);
    void ApplyConstraints(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    // sendExits false: gone without reports (teardown).
    void RemoveCollider(Collider2D& collider, bool sendExits = true);
    void RebuildCollider(Collider2D& collider);
    void AddJoint(WheelJoint2D& joint);
    void RemoveJoint(WheelJoint2D& joint);
    // (Re)made when its bodies or anchors changed. Set-up problems are printed (once) only when
    // `complain`, in the physics step, since a template's components arrive one by one.
    void BuildJoint(WheelJoint2D& joint, bool complain = false);
    // The joint as the last step's check left it, with nothing since that could change it.
    bool JointHolds(const WheelJoint2D& joint, uint64_t stamp) const;
    void UpdateJoint(WheelJoint2D& joint);    // motor and suspension only
    bool Touching(const Collider2D* a, const Collider2D* b) const;
    bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;

private:
    class Listener;

    // Two colliders in touch; `a` has the lower id. Contact data is seen from `a`. Plain
    // pointers, so that the pairs made anew every step cost no reference counts: a collider
    // leaves every pair when it leaves the world, and a body freed while a pair still names it
    // is taken out of that pair (OnComponentDestroyed); nothing is freed during a step.
    struct Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        Rigidbody2D* bodyA = nullptr;
        Rigidbody2D* bodyB = nullptr;
        bool trigger = false;
        Vec2 point;
        Vec2 normal;             // from b toward a
        Vec2 relativeVelocity;   // b's minus a's
        int count = 0;
        Vec2 points[2];
    };
    enum class Phase { Enter, Stay, Exit };
    struct Report {
        Phase phase;
        Pair pair;
    };
    // Pairs by key, in key order: kept and rebuilt every step without a node allocated per pair.
    using Pairs = std::vector<std::pair<uint64_t, Pair>>;
    static const Pair* FindPair(const Pairs& pairs, uint64_t key);
    // Adds `pair` under `key` unless the key is there already (the first to say it wins).
    static void AddPair(Pairs& pairs, uint64_t key, const Pair& pair);

    static uint64_t Key(uint32_t idA, uint32_t idB) {
        const uint32_t low = idA < idB ? idA : idB;
        const uint32_t high = idA < idB ? idB : idA;
        return (static_cast<uint64_t>(low) << 32) | high;
    }

    // sync and step
    void SyncFromNodes(float dt);
    void WriteToNodes();
    Rigidbody2D* BodyAbove(Collider2D& collider) const;
    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    void BuildFixtures(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider);
    void RebuildLock(Rigidbody2D& body);
    void DestroyJoint(WheelJoint2D& joint);
    void DestroyJointsOf(b2Body* body);

    // reports
    void CollectPairs(Pairs& out);
    void CollectStaticTriggers(Pairs& out);
    void SendReports();
    void EndPairsOf(const Collider2D& collider);
    void Deliver(const Report& report);
    // The listeners on a collider's node and its body's node, kept on the collider.
    static void ListHearers(Collider2D& collider, const Rigidbody2D* body, uint64_t stamp);
    // The collider's listeners, listed anew when the tree or its body changed since.
    bool HasHearers(Collider2D& collider, const Rigidbody2D* body) const;
    void DeliverSide(Phase phase, bool trigger, Collider2D* self, Collider2D* other, Rigidbody2D* selfBody,
                     const Collision2D& collision);

    Scene& scene;
    std::unique_ptr<b2World> world;
    std::unique_ptr<Listener> listener;
    b2Body* ground = nullptr;                   // the world end of joints without a body
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<WheelJoint2D*> joints;
    // Every body by depth, parents first; made again when the tree or the bodies change.
    std::vector<std::pair<int, Rigidbody2D*>> writeOrder;
    uint64_t writeOrderStamp = 0;
    bool writeOrderKnown = false;
    // Colliders look for their body again when the tree changes or bodies and colliders come
    // or go (counted in `membershipChanges`).
    uint64_t membershipChanges = 0;
    uint64_t attachedChanges = 0;
    uint64_t attachedStamp = 0;
    bool attachedKnown = false;
    uint32_t nextColliderId = 1;
    Pairs touching;
    Pairs current;                              // scratch of SendReports
    // Scratch of CollectPairs: the touching contacts and their (key, place) in key order.
    std::vector<b2Contact*> contactScratch;
    std::vector<std::pair<uint64_t, uint32_t>> sortKeys;
    // Counts the times pairs were taken out of `touching` other than by a step; while it stays
    // at its value of the last step, every pair of that step is still touching.
    uint64_t pairsEnded = 0;
    uint64_t endedAtReports = 0;
    std::vector<Report> reports;                // scratch of SendReports
    std::vector<b2Fixture*> found;              // scratch of CollectStaticTriggers
    // Scratch of BuildFixtures: a new shot builds its shapes without allocating.
    std::vector<ColliderShape> shapeScratch;
    std::vector<Vec2> cornerScratch;
    std::vector<Vec2> hullScratch;
    std::vector<Vec2> weldScratch;
    // Relative velocity when a contact began, this step, in the order they began (few a step).
    std::vector<std::pair<uint64_t, Vec2>> approach;
    uint32_t ignoredLayers[32] = {};            // bit j of [i]: layers i and j do not meet
    std::set<uint64_t> ignoredPairs;
    std::unique_ptr<PhysicsDebugDraw> debugDraw;
    bool stepping = false;
};

} // namespace rt
