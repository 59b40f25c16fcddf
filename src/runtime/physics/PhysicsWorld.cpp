/*
 * Bridges the node tree and a Box2D world: a fixed step carries node changes into bodies, fixtures
 * and joints, steps Box2D, writes the new poses back and then sends the reports. Colliders hang
 * their fixtures on the nearest body above them or on a static body of their own, and wheel joints
 * wait until both their bodies exist. Tree stamps, a membership counter and bitwise copies of
 * matrices and poses decide what can be skipped, so code that adds, removes or moves something
 * must keep them current, or stale poses and pointers get used.
 */
#include "runtime/physics/PhysicsWorld.h"

#include "runtime/core/Node.h"
#include "runtime/io/Settings.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/ConvexDecompose.h"
#include "runtime/physics/PhysicsDebugDraw.h"
#include "runtime/physics/PhysicsMath.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/physics/WheelJoint2D.h"
#include "runtime/render/RenderServer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <SDL_log.h>

namespace rt {

using detail::FrameOf;
using detail::FromB2;
using detail::InFrame;
using detail::Near;
using detail::SameBits;
using detail::ToB2;

namespace {

// BuildFixtures stores the collider in the fixture's user data; a fixture without one gives null.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

// A body's pose as the bridge writes it to the node: position and angle, bit for bit.
void KeepPose(float (&pose)[3], const b2Body& body) {
    pose[0] = body.GetPosition().x;
    pose[1] = body.GetPosition().y;
    pose[2] = body.GetAngle();
}

// Compares bytes, not values, so 0 and -0 count as different poses.
bool SamePose(const float (&pose)[3], const b2Body& body) {
    float now[3];
    KeepPose(now, body);
    return std::memcmp(pose, now, sizeof(now)) == 0;
}

// remainder(degrees, 360): within a half turn that is the angle itself, exactly, so the call
// (a division and a fmod) is needed only past it.
float DegreesInTurn(float degrees) {
    // 270 degrees comes out as -90, while 90 is returned untouched.
    return std::fabs(degrees) <= 180.0f ? degrees : std::remainder(degrees, 360.0f);
}

// A root has depth 0 and its child 1, so sorting by depth puts parents before children.
int Depth(const Node* node) {
    int depth = 0;
    for (const Node* n = node->Parent(); n != nullptr; n = n->Parent()) {
        ++depth;
    }
    return depth;
}

// "../Body", "Car/Body" (an ancestor by name), "Body" (below the node or any ancestor).
Node* ResolvePath(Node* from, std::string_view path) {
    if (path == ".." || path.starts_with("../")) {
        Node* current = from;
        while (path == ".." || path.starts_with("../")) {
            current = current != nullptr ? current->Parent() : nullptr;
            // Drops "../" and goes on; a bare ".." leaves an empty path, which means the node
            // reached. "../../Body" climbs two levels and then looks for "Body" from there.
            path = path.size() > 2 ? path.substr(3) : std::string_view();
        }
        if (current == nullptr) {
            return nullptr;
        }
        return path.empty() ? current : current->Find(path);
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Starts at the node itself and climbs, so the nearest match wins. With "Car/Body", each level
    // first tries the whole path below it; a level that is itself named Car then tries "Body".
    for (Node* a = from; a != nullptr; a = a->Parent()) {
        if (Node* found = a->Find(path)) {
            return found;
        }
        if (a->name == first) {
            if (rest.empty()) {
                return a;
            }
            if (Node* found = a->Find(rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

// Box2D's calls into the world while it steps: a contact begins (its velocity of approach is
// kept for the enter report), pair filtering, and things destroyed together with a body.
class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& owner_) : owner(owner_) {}

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // Triggers are told only which collider they overlap, so no velocity is kept for them.
        if (fa->IsSensor() || fb->IsSensor()) {
            return;
        }
        const Collider2D* ca = ColliderOf(fa);
        const Collider2D* cb = ColliderOf(fb);
        if (ca == nullptr || cb == nullptr) {
            return;
        }
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const int count = contact->GetManifold()->pointCount;
        // Stands in when the manifold has no points.
        b2Vec2 point = fa->GetBody()->GetWorldCenter();
        if (count > 0) {
            point = count == 2 ? 0.5f * (manifold.points[0] + manifold.points[1]) : manifold.points[0];
        }
        // Sides are ordered by collider id, so the sign does not depend on which fixture Box2D
        // calls A. With ids 7 and 3 the sides swap, and v is the velocity of 7 minus that of 3.
        const bool swap = ca->id > cb->id;
        const b2Body* low = swap ? fb->GetBody() : fa->GetBody();
        const b2Body* high = swap ? fa->GetBody() : fb->GetBody();
        const b2Vec2 v = high->GetLinearVelocityFromWorldPoint(point) - low->GetLinearVelocityFromWorldPoint(point);
        owner.approach.emplace_back(Key(ca->id, cb->id), FromB2(v));
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        // Box2D's own filter bits decide first; the layer and pair rules can only forbid more. A
        // fixture without a collider is left to that first answer.
        if (!b2ContactFilter::ShouldCollide(fa, fb)) {
            return false;
        }
        const Collider2D* ca = ColliderOf(fa);
        const Collider2D* cb = ColliderOf(fb);
        return ca == nullptr || cb == nullptr || owner.ShouldCollide(ca, cb);
    }

    // Everything is taken apart by hand before its body goes; these only guard against leaks
    // of a pointer.
    void SayGoodbye(b2Joint* joint) override {
        // The position locks carry no user data, so they are passed over here.
        if (auto* wheel = reinterpret_cast<WheelJoint2D*>(joint->GetUserData().pointer)) {
            wheel->joint = nullptr;
        }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* collider = ColliderOf(fixture)) {
            std::erase(collider->fixtures, fixture);
        }
    }

private:
    PhysicsWorld& owner;
};

PhysicsWorld::PhysicsWorld(Scene& scene_) : scene(scene_) {
    world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    listener = std::make_unique<Listener>(*this);
    // One object serves all three roles. Without the contact filter, ignored layers and pairs
    // would have no effect.
    world->SetContactListener(listener.get());
    world->SetContactFilter(listener.get());
    world->SetDestructionListener(listener.get());
    // Stay reports come every step while touching, and moved triggers must find resting cars.
    world->SetAllowSleeping(false);
    b2BodyDef groundDef;
    // A static body without shapes, used as the fixed side of position locks and of wheel joints
    // that name no chassis.
    ground = world->CreateBody(&groundDef);
    if (Settings::Get("physics_debug") == "1") {
        SetDebugDraw(true);
    }
}

PhysicsWorld::~PhysicsWorld() {
    // The debug drawing holds a reference to this world, so it leaves the render server first.
    SetDebugDraw(false);
    // Components may outlive the world. Box2D frees its objects together with the world, so here
    // the pointers are only cleared, not destroyed one by one.
    for (Rigidbody2D* rb : bodies) {
        rb->world = nullptr;
        rb->body = nullptr;
        rb->lock = nullptr;
    }
    for (Collider2D* c : colliders) {
        c->world = nullptr;
        c->attached = nullptr;
        c->ownBody = nullptr;
        c->fixtureBody = nullptr;
        c->fixtures.clear();
    }
    for (WheelJoint2D* j : joints) {
        j->world = nullptr;
        j->joint = nullptr;
    }
    // No goodbye should reach a component while the world is being torn down.
    world->SetDestructionListener(nullptr);
    world.reset();
}

Vec2 PhysicsWorld::Gravity() const {
    return FromB2(world->GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 value) {
    world->SetGravity(ToB2(value));
}

void PhysicsWorld::SetDebugDraw(bool on) {
    if (on && debugDraw == nullptr) {
        debugDraw = std::make_unique<PhysicsDebugDraw>(*this);
        scene.System<RenderServer>().Add(debugDraw.get());
    } else if (!on && debugDraw != nullptr) {
        // Only looks for a server here, since there may be none left when the destructor calls
        // this.
        if (RenderServer* server = scene.FindSystem<RenderServer>()) {
            server->Remove(debugDraw.get());
        }
        debugDraw.reset();
    }
}

// ---------------------------------------------------------------------------------------------
// the step

void PhysicsWorld::FixedStep(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps;
    // SyncFromNodes divides by dt.
    if (!(dt > 0.0f)) {
        return;
    }
    SyncFromNodes(dt);
    stepping = true;
    world->Step(dt, velocityIterations, positionIterations);
    stepping = false;
    // A move to a target borrows the body's velocity for one step. The velocity from before is put
    // back, or the body would fly on past its target.
    for (Rigidbody2D* rb : bodies) {
        if (rb->hasMove) {
            rb->body->SetLinearVelocity(ToB2(rb->velocityBeforeMove));
            rb->hasMove = false;
        }
        if (rb->hasMoveRotation) {
            rb->body->SetAngularVelocity(rb->angularVelocityBeforeMove * kDegToRad);
            rb->hasMoveRotation = false;
        }
    }
    // Nodes are written before the reports go out, so listeners see the poses of this step.
    WriteToNodes();
    SendReports();
}

// Works in a fixed order: attachment, bodies, colliders, joints. Colliders are compared with body
// poses set just before, and joints read masses that a rebuilt collider may have changed.
void PhysicsWorld::SyncFromNodes(float dt) {
    // A collider follows the nearest body above it, also after SetParent. That only changes
    // with the tree or with the bodies and colliders in the world; a body destroyed but not yet
    // freed sends its colliders looking again.
    const uint64_t stamp = scene.HierarchyStamp();
    if (!attachedKnown || attachedStamp != stamp || attachedChanges != membershipChanges) {
        attachedKnown = true;
        attachedStamp = stamp;
        attachedChanges = membershipChanges;
        for (size_t i = 0; i < colliders.size(); ++i) {
            Attach(*colliders[i]);
        }
    } else {
        for (size_t i = 0; i < colliders.size(); ++i) {
            if (colliders[i]->parentBody != nullptr && colliders[i]->parentBody->IsDestroyed()) {
                Attach(*colliders[i]);
            }
        }
    }

    // Node moves made by the game are teleports.
    for (Rigidbody2D* rb : bodies) {
        const Affine2 m = rb->GetNode()->WorldMatrix();
        // The strict test marks a difference of a single bit, which makes the colliders and joints
        // below look closer. Only a difference beyond the tolerance of Near sets the body's pose,
        // so float noise from the write-back does not teleport it.
        rb->moved = !SameBits(m, rb->lastWorld) || !SamePose(rb->lastFrame, *rb->body);
        if (rb->moved && !Near(m, rb->lastWorld)) {
            const b2Transform frame = FrameOf(m);
            rb->body->SetTransform(frame.p, frame.q.GetAngle());
            rb->lastWorld = m;
            // The lock is pinned to a point in the world and would pull the body back to where it
            // was.
            RebuildLock(*rb);
        }
        if (rb->hasMove) {
            rb->velocityBeforeMove = FromB2(rb->body->GetLinearVelocity());
            // The velocity that covers the distance in exactly this step: 0.1 units with dt = 0.02
            // gives 5 units per second.
            rb->body->SetLinearVelocity((1.0f / dt) * (ToB2(rb->moveTarget) - rb->body->GetPosition()));
        }
        if (rb->hasMoveRotation) {
            rb->angularVelocityBeforeMove = rb->body->GetAngularVelocity() * kRadToDeg;
            // Takes the shorter way round. From 170 to -170 degrees the difference is -340, which
            // the remainder turns into +20.
            const float turn = std::remainder(rb->moveAngle * kDegToRad - rb->body->GetAngle(), 2.0f * kPi);
            rb->body->SetAngularVelocity(turn / dt);
        }
    }

    const uint64_t parents = scene.ParentStamp();
    for (Collider2D* c : colliders) {
        if (c->fixtureBody == nullptr) {
            continue;
        }
        // On its body's node, or below it with nothing between them changed since the last
        // look, and the body's node moved only by the world: node and body agree to float
        // noise, so the shapes in the body are as they were built (and headless, nobody else
        // needs the matrix of a car's part).
        uint64_t chain = 0;
        const bool onBody = c->ownBody == nullptr && c->attached != nullptr;
        if (onBody) {
            const Node* bodyNode = c->attached->GetNode();
            for (const Node* n = c->GetNode(); n != bodyNode && n != nullptr; n = n->Parent()) {
                // Adds up the change counts of the nodes from the collider up to its body's node.
                // That node itself is left out, since the moved flag covers it.
                chain += n->LocalChanges();
            }
            // The parent stamp is needed beside the sum: after a change of parents, other nodes
            // could add up to the same number.
            const bool chainKept = c->GetNode() == bodyNode ||
                                   (c->chainBody == c->attached && c->chainStamp == parents && c->chainChanges == chain);
            if (!c->attached->moved && chainKept) {
                continue;
            }
        }
        const Affine2 m = c->GetNode()->WorldMatrix();
        // A static collider whose matrix has the same bits needs nothing. Building or destroying
        // its fixtures clears synced, which forces a new look.
        if (c->ownBody != nullptr && c->synced && SameBits(m, c->syncedWorld)) {
            continue;
        }
        if (c->ownBody != nullptr) {
            const b2Transform frame = FrameOf(m);
            const b2Transform& now = c->ownBody->GetTransform();
            // The turn is compared by cosine and sine, so angles a full turn apart count as equal.
            if (!Near(frame.p, now.p) || !Near(b2Vec2(frame.q.c, frame.q.s), b2Vec2(now.q.c, now.q.s), 1e-5f)) {
                c->ownBody->SetTransform(frame.p, frame.q.GetAngle());
            }
        }
        // Scale, mirroring or a child node's own move changed the shape in its body.
        if (!Near(InFrame(c->fixtureBody->GetTransform(), m), c->builtRelative)) {
            RebuildCollider(*c);
        }
        if (onBody) {
            // Noted only after the shapes have been checked against the matrix, so that the next
            // step may skip them.
            c->chainChanges = chain;
            c->chainStamp = parents;
            c->chainBody = c->attached;
        }
        if (c->ownBody != nullptr) {
            c->syncedWorld = m;
            c->synced = true;
        }
    }

    // A joint is looked at again only when a body of it was moved from outside or something
    // it is made from changed; the world's own writes keep node and body together to float
    // noise, far inside what the look would take for a change.
    for (WheelJoint2D* j : joints) {
        if (JointHolds(*j, stamp)) {
            b2Joint* w = j->joint;
            // JointHolds does not look at masses, but the spring is worked out from them, so a
            // changed mass means new spring values on the same joint.
            if (w->GetBodyA()->GetMass() != j->springMassA || w->GetBodyB()->GetMass() != j->springMassB) {
                UpdateJoint(*j);
            }
            continue;
        }
        BuildJoint(*j, true);
        // A joint that could not be built is not held, so the next step tries again.
        j->held = j->joint != nullptr;
        j->heldStamp = stamp;
    }
}

void PhysicsWorld::WriteToNodes() {
    // Parents first: a wheel under its car is placed after the car has moved. The order only
    // changes with the tree or the list of bodies; static bodies are passed over in it.
    const uint64_t stamp = scene.HierarchyStamp();
    std::vector<std::pair<int, Rigidbody2D*>>& order = writeOrder;
    // AddBody and RemoveBody clear writeOrderKnown, so the list holds no body that has left the
    // world.
    if (!writeOrderKnown || writeOrderStamp != stamp) {
        order.clear();
        for (Rigidbody2D* rb : bodies) {
            order.emplace_back(Depth(rb->GetNode()), rb);
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        writeOrderStamp = stamp;
        writeOrderKnown = true;
    }
    for (const auto& [depth, rb] : order) {
        const b2Body* body = rb->body;
        if (body->GetType() == b2_staticBody) {
            continue;
        }
        Node* node = rb->GetNode();
        // A body that did not move, on a node nothing has marked since the last write, would
        // write what is there.
        if (node->WorldKnown() && SamePose(rb->lastFrame, *body) && SameBits(node->WorldMatrix(), rb->lastWorld)) {
            continue;
        }
        node->SetPose(FromB2(body->GetPosition()), DegreesInTurn(body->GetAngle() * kRadToDeg));
    }
    // Read back from the node, not worked out from the body, since the matrix can differ from the
    // pose by float noise. Compared with anything else, the next step would take that noise for a
    // move.
    for (Rigidbody2D* rb : bodies) {
        rb->lastWorld = rb->GetNode()->WorldMatrix();
        KeepPose(rb->lastFrame, *rb->body);
    }
}

// ---------------------------------------------------------------------------------------------
// bodies

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.body != nullptr) {
        return;
    }
    const Affine2 m = rb.GetNode()->WorldMatrix();
    const b2Transform frame = FrameOf(m);
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = frame.p;
    def.angle = frame.q.GetAngle();
    // RemoveBody stores the velocities in these fields, so a body that leaves and comes back goes
    // on at the speed it had.
    def.linearVelocity = ToB2(rb.startVelocity);
    def.angularVelocity = rb.startAngularVelocity * kDegToRad;
    def.linearDamping = rb.linearDamping;
    def.angularDamping = rb.angularDamping;
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = (rb.constraints & kFreezeRotation) != 0;
    def.bullet = rb.continuous;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.world = this;
    rb.body = world->CreateBody(&def);
    rb.lastWorld = m;
    KeepPose(rb.lastFrame, *rb.body);
    bodies.push_back(&rb);
    // The new body must get its place in the parents-first order, and the counter makes the next
    // step go through the attachments again.
    writeOrderKnown = false;
    ++membershipChanges;

    // Only colliders on its node or below can belong to it; the rest wait for the next step's
    // pass, as they would if no body had come. (A new shot no longer walks every collider.)
    const Node* bodyNode = rb.GetNode();
    for (size_t i = 0; i < colliders.size(); ++i) {
        // Climbs from the collider to see whether the new body's node is on its way up. Attach
        // then decides, since another body may be nearer.
        const Node* n = colliders[i]->GetNode();
        while (n != nullptr && n != bodyNode) {
            n = n->Parent();
        }
        if (n != nullptr) {
            Attach(*colliders[i]);
        }
    }
    // Needed even when nothing was attached, since a body without colliders still has to get its
    // own mass. The lock comes after it because it is pinned to the centre of mass.
    ApplyMass(rb);
    RebuildLock(rb);
    // Joints that were waiting for this body can be made now.
    for (WheelJoint2D* j : joints) {
        BuildJoint(*j);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (rb.body == nullptr) {
        rb.world = nullptr;
        return;
    }
    // Kept for AddBody, and read before the Box2D body is gone.
    rb.startVelocity = FromB2(rb.body->GetLinearVelocity());
    rb.startAngularVelocity = rb.body->GetAngularVelocity() * kRadToDeg;
    // Joints go before the body. DestroyBody would free them too, but nothing would then clear the
    // lock pointer.
    DestroyJointsOf(rb.body);
    if (rb.lock != nullptr) {
        world->DestroyJoint(rb.lock);
        rb.lock = nullptr;
    }
    // Its colliders wait for a body; the next step gives them the next one up, or a static one.
    for (Collider2D* c : colliders) {
        if (c->fixtureBody == rb.body) {
            DestroyFixtures(*c);
            c->fixtureBody = nullptr;
            c->attached = nullptr;
        }
    }
    world->DestroyBody(rb.body);
    rb.body = nullptr;
    rb.world = nullptr;
    rb.hasMove = false;
    rb.hasMoveRotation = false;
    std::erase(bodies, &rb);
    writeOrderKnown = false;
    ++membershipChanges;
}

// Sets the mass of a dynamic body from its fixtures' densities or from its own mass setting. It
// must run after any change of fixtures, because that moves the centre and the inertia.
void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb.body;
    if (body == nullptr || body->GetType() != b2_dynamicBody) {
        return;
    }
    body->ResetMassData();
    if (!rb.useAutoMass) {
        // The colliders give the centre and the spread of the mass; the body its amount.
        float shapeMass = 0.0f;
        for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2MassData md;
            f->GetMassData(&md);
            shapeMass += md.mass;
        }
        // Box2D takes a mass of zero or less as 1, so a tiny positive one is used instead.
        const float mass = std::max(rb.mass, 1e-4f);
        b2MassData data;
        body->GetMassData(&data);
        if (shapeMass > 0.0f) {
            // With an unchanged shape the inertia grows in step with the mass: shapes weighing 2
            // on a body set to 6 give three times the inertia.
            data.I *= mass / shapeMass;
        } else {
            // With no mass in the shapes, or no shapes at all, the centre is the body's origin.
            data.center.SetZero();
            data.I = 0.5f * mass;   // a disc of radius 1
        }
        data.mass = mass;
        body->SetMassData(&data);
    }
    // The centre of mass may have moved, and the lock is pinned to it.
    if (rb.lock != nullptr) {
        RebuildLock(rb);
    }
}

void PhysicsWorld::ApplyConstraints(Rigidbody2D& rb) {
    if (rb.body == nullptr) {
        return;
    }
    const bool fixed = (rb.constraints & kFreezeRotation) != 0;
    // Setting the flag costs a new mass calculation, so it is done only on a change.
    if (rb.body->IsFixedRotation() != fixed) {
        rb.body->SetFixedRotation(fixed);   // resets the mass data
        ApplyMass(rb);
    }
    // ApplyMass renews only a lock that exists; a newly frozen axis gets its lock here, and a
    // freed one loses it.
    RebuildLock(rb);
}

// Replaces the lock instead of adjusting it, since its anchors are set when it is made. Bodies
// that are not dynamic get none.
void PhysicsWorld::RebuildLock(Rigidbody2D& rb) {
    if (rb.lock != nullptr) {
        world->DestroyJoint(rb.lock);
        rb.lock = nullptr;
    }
    const uint32_t axes = rb.constraints & kFreezePosition;
    if (rb.body == nullptr || axes == 0 || rb.body->GetType() != b2_dynamicBody) {
        return;
    }
    const b2Vec2 centre = rb.body->GetWorldCenter();
    // With both axes frozen the centre is pinned to one point, and the body can still turn about
    // it. Freezing the rotation is left to the fixed rotation flag.
    if (axes == kFreezePosition) {
        b2RevoluteJointDef def;
        def.Initialize(ground, rb.body, centre);
        rb.lock = world->CreateJoint(&def);
        return;
    }
    // A wheel joint without spring or motor: a point on a line, turning freely.
    b2WheelJointDef def;
    // The joint's axis is the direction that stays free: freezing x gives (0, 1), so the body can
    // only slide up and down.
    def.Initialize(ground, rb.body, centre, axes == kFreezePositionX ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
    rb.lock = world->CreateJoint(&def);
}

// ---------------------------------------------------------------------------------------------
// colliders

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.world == this) {
        return;
    }
    c.world = this;
    // An id of 0 means none yet. Once given it stays with the collider, also when it leaves and
    // returns, so ignored pairs go on applying to it.
    if (c.id == 0) {
        c.id = nextColliderId++;
    }
    colliders.push_back(&c);
    ++membershipChanges;
    Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool sendExits) {
    if (c.world != this) {
        return;
    }
    Detach(c);
    std::erase(colliders, &c);
    c.world = nullptr;
    ++membershipChanges;
    if (sendExits) {
        EndPairsOf(c);
    } else {
        // With no exits to send, the pairs are simply dropped, so that no entry keeps a pointer to
        // this collider.
        std::erase_if(touching, [&c](const auto& entry) { return entry.second.a == &c || entry.second.b == &c; });
        ++pairsEnded;
    }
}

// Looks up the nearest body and keeps the answer in the collider. Null is a valid answer, which is
// why bodyKnown is stored separately.
Rigidbody2D* PhysicsWorld::BodyAbove(Collider2D& c) const {
    // Bodies come and go, and nodes change parents, only with a new stamp; one destroyed but not
    // yet freed is passed over by the walk, so it sends the collider looking again.
    const uint64_t stamp = scene.HierarchyStamp();
    if (!c.bodyKnown || c.bodyStamp != stamp || (c.parentBody != nullptr && c.parentBody->IsDestroyed())) {
        c.parentBody = c.GetNode()->GetComponentInParent<Rigidbody2D>();
        c.bodyStamp = stamp;
        c.bodyKnown = true;
    }
    return c.parentBody;
}

// Leaves the collider in one of three states: fixtures on the body above it, no fixtures while
// that body is not in the world yet, or fixtures on a static body of its own when there is none
// above.
void PhysicsWorld::Attach(Collider2D& c) {
    Rigidbody2D* rb = BodyAbove(c);
    if (rb != nullptr) {
        // Already in place. When both pointers are null the collider is still waiting for its
        // body, and there is nothing to do either.
        if (c.ownBody == nullptr && c.fixtureBody == rb->body && (rb->body == nullptr || c.attached == rb)) {
            return;
        }
        Detach(c);
        if (rb->body != nullptr) {
            c.attached = rb;
            c.fixtureBody = rb->body;
            BuildFixtures(c);
            // The new fixtures bring mass and may shift the centre.
            ApplyMass(*rb);
        }
        return;
    }
    // Has its static body already; SyncFromNodes keeps its pose up to date.
    if (c.ownBody != nullptr && c.fixtureBody == c.ownBody) {
        return;
    }
    Detach(c);
    const b2Transform frame = FrameOf(c.GetNode()->WorldMatrix());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = frame.p;
    def.angle = frame.q.GetAngle();
    c.ownBody = world->CreateBody(&def);
    c.fixtureBody = c.ownBody;
    BuildFixtures(c);
}

void PhysicsWorld::Detach(Collider2D& c) {
    // Remembered because the field is cleared below, while the body left behind needs its mass
    // worked out without these fixtures.
    Rigidbody2D* was = c.attached;
    // Comes before the static body is destroyed, since the fixtures are removed through it.
    DestroyFixtures(c);
    if (c.ownBody != nullptr) {
        world->DestroyBody(c.ownBody);
        c.ownBody = nullptr;
    }
    c.fixtureBody = nullptr;
    c.attached = nullptr;
    if (was != nullptr && was->body != nullptr) {
        ApplyMass(*was);
    }
}

void PhysicsWorld::RebuildCollider(Collider2D& c) {
    // A collider waiting for its body has nothing to rebuild; Attach builds its fixtures when the
    // body comes.
    if (c.fixtureBody == nullptr) {
        return;
    }
    DestroyFixtures(c);
    BuildFixtures(c);
    if (c.attached != nullptr) {
        ApplyMass(*c.attached);
    }
}

// Needs the body that holds the fixtures to be alive. With an empty list the body is not touched,
// so a waiting collider may come here too.
void PhysicsWorld::DestroyFixtures(Collider2D& c) {
    c.synced = false;
    for (b2Fixture* f : c.fixtures) {
        c.fixtureBody->DestroyFixture(f);
    }
    c.fixtures.clear();
}

// Makes the Box2D fixtures from the collider's shapes in the space of fixtureBody, which must be
// set. The list must be empty beforehand, as new fixtures are only appended.
void PhysicsWorld::BuildFixtures(Collider2D& c) {
    c.synced = false;
    const Affine2 rel = InFrame(c.fixtureBody->GetTransform(), c.GetNode()->WorldMatrix());
    // Recorded so that SyncFromNodes can tell when the node's scale or its place in the body has
    // changed.
    c.builtRelative = rel;
    std::vector<ColliderShape>& shapes = shapeScratch;
    shapes.clear();
    c.Shapes(shapes);
    // A circle cannot become an ellipse, so its radius follows the larger axis: a scale of 2 by 3
    // turns a radius of 0.5 into 1.5.
    const float axisScale = std::max(std::hypot(rel.a, rel.c), std::hypot(rel.b, rel.d));

    b2FixtureDef def;
    def.friction = std::max(0.0f, c.friction);
    def.restitution = Clamp01(c.bounciness);
    // A trigger adds no mass to its body.
    def.density = c.isTrigger ? 0.0f : std::max(0.0f, c.density);
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);

    for (const ColliderShape& shape : shapes) {
        switch (shape.kind) {
            case ColliderShape::Kind::Circle: {
                if (shape.points.empty()) break;
                b2CircleShape circle;
                circle.m_p = ToB2(rel.Apply(shape.points[0]));
                circle.m_radius = shape.radius * axisScale;
                // The negated test also drops a radius that is NaN.
                if (!(circle.m_radius >= b2_linearSlop)) break;
                // CreateFixture copies the shape, so one on the stack is enough.
                def.shape = &circle;
                c.fixtures.push_back(c.fixtureBody->CreateFixture(&def));
                break;
            }
            case ColliderShape::Kind::Polygon: {
                std::vector<Vec2>& corners = cornerScratch;
                corners.clear();
                for (const Vec2& p : shape.points) {
                    corners.push_back(rel.Apply(p));
                }
                // Box2D merges corners nearer than half a slop and needs a real area: weld
                // first so that what it gets is always a valid hull.
                std::vector<Vec2>& hull = hullScratch;
                // Mirroring turns the corners clockwise; the hull brings them back to the
                // counter-clockwise order that the area test below expects.
                ConvexHull(corners, hull);
                std::vector<Vec2>& welded = weldScratch;
                welded.clear();
                for (const Vec2& p : hull) {
                    if (welded.empty() || Vec2::Distance(welded.back(), p) >= b2_linearSlop) {
                        welded.push_back(p);
                    }
                }
                // The last corner and the first are neighbours too, and the loop above does not
                // compare them.
                if (welded.size() > 2 && Vec2::Distance(welded.back(), welded.front()) < b2_linearSlop) {
                    welded.pop_back();
                }
                // Polygons that are too thin or have too many corners get no fixture. SignedArea2
                // is twice the area, so the limit is an area of 5e-6.
                if (welded.size() < 3 || welded.size() > static_cast<size_t>(b2_maxPolygonVertices) ||
                    SignedArea2(welded) < 1e-5f) {
                    break;
                }
                b2Vec2 points[b2_maxPolygonVertices];
                for (size_t i = 0; i < welded.size(); ++i) {
                    points[i] = ToB2(welded[i]);
                }
                b2PolygonShape polygon;
                polygon.Set(points, static_cast<int32>(welded.size()));
                def.shape = &polygon;
                c.fixtures.push_back(c.fixtureBody->CreateFixture(&def));
                break;
            }
            case ColliderShape::Kind::Edge: {
                if (shape.points.size() < 2) break;
                const Vec2 a = rel.Apply(shape.points[0]);
                const Vec2 b = rel.Apply(shape.points[1]);
                // An edge squeezed to almost nothing, for example by a tiny scale, is left out.
                if (Vec2::Distance(a, b) < b2_linearSlop) break;
                b2EdgeShape edge;
                edge.SetTwoSided(ToB2(a), ToB2(b));
                def.shape = &edge;
                c.fixtures.push_back(c.fixtureBody->CreateFixture(&def));
                break;
            }
        }
    }
    // Also true when there were shapes but each was too small to build.
    c.builtEmpty = c.fixtures.empty();
}

// ---------------------------------------------------------------------------------------------
// joints

void PhysicsWorld::AddJoint(WheelJoint2D& j) {
    if (j.world == this) {
        return;
    }
    j.world = this;
    joints.push_back(&j);
    // May leave the joint unmade when a body is missing; AddBody and each step try again.
    BuildJoint(j);
}

void PhysicsWorld::RemoveJoint(WheelJoint2D& j) {
    if (j.world != this) {
        return;
    }
    DestroyJoint(j);
    std::erase(joints, &j);
    j.world = nullptr;
}

void PhysicsWorld::DestroyJoint(WheelJoint2D& j) {
    // Makes the next step look at the joint again instead of taking it as unchanged.
    j.held = false;
    if (j.joint != nullptr) {
        world->DestroyJoint(j.joint);
        j.joint = nullptr;
    }
}

// The wheel joints stay in the list, so they are built again once both bodies are back.
void PhysicsWorld::DestroyJointsOf(b2Body* body) {
    for (WheelJoint2D* j : joints) {
        if (j->joint != nullptr && (j->joint->GetBodyA() == body || j->joint->GetBodyB() == body)) {
            DestroyJoint(*j);
        }
    }
}

// A cheap test whether last step's look still holds. It fails after any change of the tree, of the
// suspension angle or of either body, and the caller then goes through BuildJoint.
bool PhysicsWorld::JointHolds(const WheelJoint2D& j, uint64_t stamp) const {
    if (!j.held || j.joint == nullptr || j.heldStamp != stamp || !SameBits(j.axisAngle, j.suspension.angle)) {
        return false;
    }
    const Rigidbody2D* wheel = j.wheelBody;
    // A body moved from outside may have shifted the anchor or the axis, even though the Box2D
    // body is the same.
    if (wheel == nullptr || wheel->IsDestroyed() || wheel->moved || wheel->body != j.joint->GetBodyB()) {
        return false;
    }
    const Rigidbody2D* chassis = j.connectedBody.Get();
    if (chassis == nullptr) {
        // With no chassis the joint holds only if it never asked for one and hangs on the ground.
        // A chassis that has gone away makes it fail.
        return !j.pathResolved && !j.hasConnectedBody && j.joint->GetBodyA() == ground;
    }
    return !chassis->moved && chassis->body == j.joint->GetBodyA();
}

// Brings the joint in line with its settings and bodies: keeps one that still matches, replaces
// one that does not, and removes it when something it needs is missing.
void PhysicsWorld::BuildJoint(WheelJoint2D& j, bool complain) {
    j.held = false;
    Node* node = j.GetNode();
    const auto problem = [this, &j, node, complain](const char* what) {
        // Logs once, not on every step; reported is cleared when both bodies have been found.
        if (complain && !j.reported) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "wheel joint on %s: %s", node->Path().c_str(), what);
            j.reported = true;
        }
        DestroyJoint(j);
    };

    // The wheel's body, kept like a collider's (see BodyAbove).
    const uint64_t stamp = scene.HierarchyStamp();
    if (!j.wheelKnown || j.wheelStamp != stamp || (j.wheelBody != nullptr && j.wheelBody->IsDestroyed())) {
        j.wheelBody = node->GetComponent<Rigidbody2D>();
        j.wheelStamp = stamp;
        j.wheelKnown = true;
    }
    Rigidbody2D* wheel = j.wheelBody;
    if (wheel == nullptr) {
        problem("its node has no Rigidbody2D");
        return;
    }
    if (!j.connectedBodyPath.empty() && !j.pathResolved) {
        // Resolved once and then kept as a reference. A failed search leaves pathResolved unset,
        // so the path is tried again next time.
        Node* target = ResolvePath(node, j.connectedBodyPath);
        Rigidbody2D* body = target != nullptr ? target->GetComponent<Rigidbody2D>() : nullptr;
        if (body == nullptr) {
            problem(target == nullptr ? "connected body path not found" : "connected body node has no Rigidbody2D");
            return;
        }
        j.connectedBody.Reset(body);
        j.pathResolved = true;
    }
    Rigidbody2D* chassis = j.connectedBody.Get();
    // Tells a joint whose chassis is gone, which must wait, from one that never named any and is
    // tied to the ground.
    const bool wantsBody = j.pathResolved || j.hasConnectedBody;
    if (chassis == wheel) {
        problem("connected to its own body");
        return;
    }
    if ((wantsBody && chassis == nullptr) || wheel->body == nullptr || (chassis != nullptr && chassis->body == nullptr)) {
        DestroyJoint(j);   // waits for both bodies
        return;
    }
    j.reported = false;

    b2Body* bodyA = chassis != nullptr ? chassis->body : ground;
    b2Body* bodyB = wheel->body;
    const Node* chassisNode = chassis != nullptr ? chassis->GetNode() : nullptr;
    const Vec2 anchorWorld = node->TransformPoint(j.anchor);
    // Worked out once, from the poses at that moment, and kept. Doing it again at a rebuild would
    // make the wheel's current, perhaps compressed, position its new rest position.
    if (j.autoConfigureConnectedAnchor && !j.connectedAnchorKnown) {
        j.connectedAnchor = chassisNode != nullptr ? chassisNode->InverseTransformPoint(anchorWorld) : anchorWorld;
        j.connectedAnchorKnown = true;
    }
    const Vec2 connectedWorld = chassisNode != nullptr ? chassisNode->TransformPoint(j.connectedAnchor) : j.connectedAnchor;
    if (!j.axisKnown || !SameBits(j.axisAngle, j.suspension.angle)) {
        const float angle = j.suspension.angle * kDegToRad;
        j.axisLocal = Vec2{std::cos(angle), std::sin(angle)};
        j.axisAngle = j.suspension.angle;
        j.axisKnown = true;
    }
    const Vec2 axisLocal = j.axisLocal;
    // The axis is given in the chassis' space and turns with it; scale would change its length, so
    // it is normalized.
    Vec2 axisWorld = chassisNode != nullptr ? chassisNode->WorldMatrix().ApplyVector(axisLocal).Normalized() : axisLocal;
    // A chassis scaled to zero leaves no direction, so the unturned axis is used.
    if (axisWorld.LengthSquared() == 0.0f) {
        axisWorld = axisLocal;
    }
    // Local values come from the Box2D bodies, not from the nodes, because body space knows no
    // scale.
    const b2Vec2 localA = bodyA->GetLocalPoint(ToB2(connectedWorld));
    const b2Vec2 localB = bodyB->GetLocalPoint(ToB2(anchorWorld));
    const b2Vec2 axisA = bodyA->GetLocalVector(ToB2(axisWorld));

    // A joint that still matches is kept, since a new one would lose the impulses Box2D carries
    // over from step to step.
    if (j.joint != nullptr) {
        auto* w = static_cast<b2WheelJoint*>(j.joint);
        if (w->GetBodyA() == bodyA && w->GetBodyB() == bodyB && Near(w->GetLocalAnchorA(), localA) &&
            Near(w->GetLocalAnchorB(), localB) && Near(w->GetLocalAxisA(), axisA) &&
            w->GetCollideConnected() == j.enableCollision) {
            if (bodyA->GetMass() != j.springMassA || bodyB->GetMass() != j.springMassB) {
                UpdateJoint(j);
            }
            return;
        }
        DestroyJoint(j);
    }
    b2WheelJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = localA;
    def.localAnchorB = localB;
    def.localAxisA = axisA;
    def.collideConnected = j.enableCollision;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.joint = world->CreateJoint(&def);
    // The definition leaves motor and spring at their defaults; they are filled in here.
    UpdateJoint(j);
}

// Passes motor and suspension settings to the existing joint without rebuilding it.
void PhysicsWorld::UpdateJoint(WheelJoint2D& j) {
    if (j.joint == nullptr) {
        return;
    }
    auto* w = static_cast<b2WheelJoint*>(j.joint);
    // Remembered because the stiffness below depends on them; a later difference calls for this
    // method again.
    j.springMassA = w->GetBodyA()->GetMass();
    j.springMassB = w->GetBodyB()->GetMass();
    w->EnableMotor(j.useMotor);
    w->SetMaxMotorTorque(std::max(0.0f, j.motor.maxMotorTorque));
    // Box2D drives the wheel (body B) counter-clockwise for a positive speed; ours rolls right.
    w->SetMotorSpeed(-j.motor.motorSpeed * kDegToRad);
    if (j.suspension.frequency > 0.0f) {
        float stiffness = 0.0f;
        float damping = 0.0f;
        // Turns a frequency in hertz into a stiffness for this pair of masses. Masses 4 and 1 act
        // as 4 * 1 / (4 + 1) = 0.8, and at 2 Hz the stiffness is 0.8 * (2 * pi * 2)^2, about 126.
        b2LinearStiffness(stiffness, damping, j.suspension.frequency, std::max(0.0f, j.suspension.dampingRatio),
                          w->GetBodyA(), w->GetBodyB());
        // Clears the limit left over from a time when the suspension was rigid.
        w->EnableLimit(false);
        w->SetStiffness(stiffness);
        w->SetDamping(damping);
    } else {
        // A frequency of zero means no spring: limits of 0 and 0 hold the wheel at its anchor
        // along the axis.
        w->SetStiffness(0.0f);
        w->SetDamping(0.0f);
        w->SetLimits(0.0f, 0.0f);
        w->EnableLimit(true);
    }
}

// ---------------------------------------------------------------------------------------------
// destruction and filtering

void PhysicsWorld::OnComponentDestroyed(Component* component) {
    if (auto* c = component->As<Collider2D>()) {
        // No exits are sent while the whole scene is being cleared.
        RemoveCollider(*c, !scene.Clearing());
        const uint32_t id = c->id;
        std::erase_if(ignoredPairs, [id](uint64_t key) {
            // A key packs two ids into its upper and lower 32 bits, and either may be the one that
            // is gone.
            return static_cast<uint32_t>(key >> 32) == id || static_cast<uint32_t>(key) == id;
        });
    } else if (auto* rb = component->As<Rigidbody2D>()) {
        if (rb->world == this) {
            RemoveBody(*rb);
        }
        // An exit still to come names no body that is gone.
        for (auto& [key, pair] : touching) {
            if (pair.bodyA == rb) pair.bodyA = nullptr;
            if (pair.bodyB == rb) pair.bodyB = nullptr;
        }
    } else if (auto* j = component->As<WheelJoint2D>()) {
        RemoveJoint(*j);
    }
}

bool PhysicsWorld::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
    // The mask keeps the index within the 32 layers, so layer 33 counts as 1.
    const int la = a->GetNode()->layer & 31;
    const int lb = b->GetNode()->layer & 31;
    if ((ignoredLayers[la] >> lb) & 1u) {
        return false;
    }
    return ignoredPairs.empty() || ignoredPairs.count(Key(a->id, b->id)) == 0;
}

// Sets or clears the bit on both sides, so the order of the layers does not matter: for 3 and 5,
// entry 3 changes bit 5 and entry 5 changes bit 3.
void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    const int a = layerA & 31;
    const int b = layerB & 31;
    if (ignore) {
        ignoredLayers[a] |= 1u << b;
        ignoredLayers[b] |= 1u << a;
    } else {
        ignoredLayers[a] &= ~(1u << b);
        ignoredLayers[b] &= ~(1u << a);
    }
    // Box2D filters a pair when its contact is made; refiltering makes it ask again, so the change
    // also reaches pairs that already overlap.
    for (Collider2D* c : colliders) {
        for (b2Fixture* f : c->fixtures) {
            f->Refilter();
        }
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return ((ignoredLayers[layerA & 31] >> (layerB & 31)) & 1u) != 0;
}

void PhysicsWorld::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (a == nullptr || b == nullptr || a == b) {
        return;
    }
    // Ids are given out here as well, so a pair can be ignored before either collider enters the
    // world.
    if (a->id == 0) a->id = nextColliderId++;
    if (b->id == 0) b->id = nextColliderId++;
    if (ignore) {
        ignoredPairs.insert(Key(a->id, b->id));
    } else {
        ignoredPairs.erase(Key(a->id, b->id));
    }
    // A contact belongs to both fixtures, so refiltering one side is enough.
    for (b2Fixture* f : a->fixtures) {
        f->Refilter();
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const {
    // A collider without an id cannot be in an ignored pair.
    if (a == nullptr || b == nullptr || a->id == 0 || b->id == 0) {
        return false;
    }
    return ignoredPairs.count(Key(a->id, b->id)) != 0;
}

// Answers from the recorded pairs and does not query Box2D.
bool PhysicsWorld::Touching(const Collider2D* a, const Collider2D* b) const {
    if (a == nullptr || b == nullptr || a->id == 0 || b->id == 0) {
        return false;
    }
    return FindPair(touching, Key(a->id, b->id)) != nullptr;
}

} // namespace rt
