/*
 * Holds the settings of a rigid body and passes them on to Box2D while a body exists. Without one,
 * the fields, the start velocities and the node's own pose answer the getters; with one, velocity
 * and pose are read from Box2D. OnEnable and SetSimulated add the body through PhysicsWorld, and
 * disabling, destroying or switching off simulation removes it. Angles are in degrees on this side
 * and in radians in Box2D, so they are converted on the way through.
 */
#include "runtime/physics/Rigidbody2D.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Props.h"
#include "runtime/physics/PhysicsMath.h"
#include "runtime/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace rt {

using detail::FromB2;
using detail::ToB2;

RT_REGISTER_COMPONENT(Rigidbody2D);

Rigidbody2D::~Rigidbody2D() {
    if (world != nullptr) {
        world->RemoveBody(*this);
    }
}

namespace {

// A template's values for a body, read for its first instance and copied after.
struct BodyValues {
    // Load fills this by position, so the order here must match its list; two floats swapped would
    // still compile.
    RigidbodyType2D bodyType;
    float mass;
    bool useAutoMass;
    float gravityScale, linearDamping, angularDamping;
    uint32_t constraints;
    bool simulated, continuous;
    Vec2 velocity;
    float angularVelocity;
};

} // namespace

void Rigidbody2D::Load(const Props& props) {
    // Copies go through the setters too, so a body that already exists receives the values as
    // well. Parsing and its complaints are skipped.
    if (const auto* kept = props.Recall<BodyValues>()) {
        SetBodyType(kept->bodyType);
        SetMass(kept->mass);
        SetUseAutoMass(kept->useAutoMass);
        SetGravityScale(kept->gravityScale);
        SetLinearDamping(kept->linearDamping);
        SetAngularDamping(kept->angularDamping);
        // Constraints must be set before the angular velocity, because SetAngularVelocity asks
        // FreezeRotation().
        SetConstraints(kept->constraints);
        SetSimulated(kept->simulated);
        SetContinuous(kept->continuous);
        SetVelocity(kept->velocity);
        SetAngularVelocity(kept->angularVelocity);
        return;
    }
    // A missing type leaves the present one without a word; an unknown name leaves it too but is
    // reported.
    const std::string type = props.String("bodyType", "");
    if (type == "Dynamic") {
        SetBodyType(RigidbodyType2D::Dynamic);
    } else if (type == "Kinematic") {
        SetBodyType(RigidbodyType2D::Kinematic);
    } else if (type == "Static") {
        SetBodyType(RigidbodyType2D::Static);
    } else if (!type.empty()) {
        props.Bad("bodyType", "\"Dynamic\", \"Kinematic\" or \"Static\"");
    }
    // The present mass is the default, so a missing entry changes nothing. Zero, negative and NaN
    // are reported and the old mass stays.
    const float kg = props.Float("mass", mass);
    if (kg > 0.0f) {
        SetMass(kg);
    } else {
        props.Bad("mass", "a number above 0");
    }
    SetUseAutoMass(props.Bool("useAutoMass", useAutoMass));
    SetGravityScale(props.Float("gravityScale", gravityScale));
    SetLinearDamping(props.Float("linearDamping", linearDamping));
    SetAngularDamping(props.Float("angularDamping", angularDamping));

    uint32_t flags = constraints;
    // A given list replaces the present flags rather than adding to them, so an empty list clears
    // them all.
    if (props.Has("constraints")) {
        flags = kConstraintsNone;
        for (const std::string& name : props.Strings("constraints")) {
            if (name == "FreezePositionX") flags |= kFreezePositionX;
            else if (name == "FreezePositionY") flags |= kFreezePositionY;
            else if (name == "FreezeRotation") flags |= kFreezeRotation;
            else props.Bad("constraints", "\"FreezePositionX\", \"FreezePositionY\" or \"FreezeRotation\"");
        }
    }
    // The single switch has the last word over the list, and when missing it defaults to what the
    // list gave. A list with "FreezeRotation" beside "freezeRotation": false ends up free to
    // rotate.
    if (props.Bool("freezeRotation", (flags & kFreezeRotation) != 0)) {
        flags |= kFreezeRotation;
    } else {
        flags &= ~static_cast<uint32_t>(kFreezeRotation);
    }
    SetConstraints(flags);
    SetSimulated(props.Bool("simulated", simulated));
    SetContinuous(props.Bool("continuous", continuous));
    SetVelocity(props.Vector2("velocity", Velocity()));
    SetAngularVelocity(props.Float("angularVelocity", AngularVelocity()));
    // Taken from the fields after the setters ran, so the corrected values are remembered: a
    // linear damping of -1 is kept as 0.
    props.Remember(BodyValues{bodyType, mass, useAutoMass, gravityScale, linearDamping, angularDamping, constraints,
                              simulated, continuous, Velocity(), AngularVelocity()});
}

void Rigidbody2D::OnEnable() {
    // With simulation off nothing is added here; SetSimulated(true) does it later if the component
    // is still active.
    if (simulated) {
        GetScene()->System<PhysicsWorld>().AddBody(*this);
    }
}

void Rigidbody2D::OnDisable() {
    if (world != nullptr) {
        world->RemoveBody(*this);
    }
}

void Rigidbody2D::OnDestroy() {
    if (world != nullptr) {
        world->RemoveBody(*this);
    }
}

// The type is stored even without a body. With one, Box2D's SetType works the mass out anew from
// the fixtures, so ApplyMass has to come after it.
void Rigidbody2D::SetBodyType(RigidbodyType2D value) {
    bodyType = value;
    if (body == nullptr) {
        return;
    }
    switch (value) {
        case RigidbodyType2D::Dynamic: body->SetType(b2_dynamicBody); break;
        case RigidbodyType2D::Kinematic: body->SetType(b2_kinematicBody); break;
        case RigidbodyType2D::Static: body->SetType(b2_staticBody); break;
    }
    world->ApplyConstraints(*this);
    world->ApplyMass(*this);
}

float Rigidbody2D::Mass() const {
    // Box2D gives static and kinematic bodies a mass of 0, so for those the stored mass is
    // returned instead.
    if (body != nullptr && body->GetType() == b2_dynamicBody) {
        return body->GetMass();
    }
    return mass;
}

void Rigidbody2D::SetMass(float kg) {
    // Written this way round so that NaN is refused as well; the previous mass stays.
    if (!(kg > 0.0f)) {
        return;
    }
    mass = kg;
    if (world != nullptr) {
        world->ApplyMass(*this);
    }
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass = value;
    if (world != nullptr) {
        world->ApplyMass(*this);
    }
}

float Rigidbody2D::Inertia() const {
    // Box2D gives inertia about the body's origin; taking off mass times squared distance moves it
    // to the centre of mass. With 10 about the origin, mass 2 and the centre 1.5 away, that is 10
    // - 2 * 2.25 = 5.5.
    return body != nullptr ? body->GetInertia() - body->GetMass() * body->GetLocalCenter().LengthSquared() : 0.0f;
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
    return body != nullptr ? FromB2(body->GetWorldCenter()) : GetNode()->Position();
}

void Rigidbody2D::SetGravityScale(float value) {
    gravityScale = value;
    if (body != nullptr) body->SetGravityScale(value);
}

void Rigidbody2D::SetLinearDamping(float value) {
    linearDamping = value < 0.0f ? 0.0f : value;
    if (body != nullptr) body->SetLinearDamping(linearDamping);
}

void Rigidbody2D::SetAngularDamping(float value) {
    angularDamping = value < 0.0f ? 0.0f : value;
    if (body != nullptr) body->SetAngularDamping(angularDamping);
}

Vec2 Rigidbody2D::Velocity() const {
    return body != nullptr ? FromB2(body->GetLinearVelocity()) : startVelocity;
}

void Rigidbody2D::SetVelocity(Vec2 value) {
    // With a body the value goes to it alone, and `startVelocity` keeps what it had.
    if (body != nullptr) {
        body->SetLinearVelocity(ToB2(value));
    } else {
        startVelocity = value;
    }
}

float Rigidbody2D::AngularVelocity() const {
    return body != nullptr ? body->GetAngularVelocity() * kRadToDeg : startAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // The requested spin is dropped, not put aside: lifting the freeze later does not bring it
    // back.
    if (FreezeRotation()) {
        degreesPerSecond = 0.0f;   // Box2D would still integrate it
    }
    if (body != nullptr) {
        body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    } else {
        startAngularVelocity = degreesPerSecond;
    }
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
    // Includes the spin about the centre of mass. A body moving at (1, 0) and turning at 2 radians
    // per second has velocity (1, 6) at a point 3 units to the right of that centre.
    return body != nullptr ? FromB2(body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : Vec2{};
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Only dynamic bodies respond to pushes. A push given before the body exists is lost, not
    // saved up.
    if (body == nullptr || body->GetType() != b2_dynamicBody) {
        return;
    }
    // An impulse changes velocity at once, while a force acts over the coming step. On mass 2, an
    // impulse of 6 adds 3 units per second; a force of 6 over a 0.02 second step adds 0.06. The
    // `true` wakes a sleeping body.
    if (mode == ForceMode2D::Impulse) {
        body->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        body->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (body == nullptr || body->GetType() != b2_dynamicBody) {
        return;
    }
    // Away from the centre of mass the push also turns the body: (0, 4) applied 0.5 to the right
    // of it gives a torque of 2.
    if (mode == ForceMode2D::Impulse) {
        body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    } else {
        body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (body == nullptr || body->GetType() != b2_dynamicBody) {
        return;
    }
    // Positive values turn counter-clockwise.
    if (mode == ForceMode2D::Impulse) {
        body->ApplyAngularImpulse(torque, true);
    } else {
        body->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    SetConstraints(value ? (constraints | kFreezeRotation) : (constraints & ~static_cast<uint32_t>(kFreezeRotation)));
}

void Rigidbody2D::SetConstraints(uint32_t value) {
    // Bits outside the known constraints are dropped before they are stored.
    constraints = value & kFreezeAll;
    if (world != nullptr) {
        world->ApplyConstraints(*this);
    }
}

void Rigidbody2D::SetSimulated(bool value) {
    // Leaving early on an unchanged value keeps the body from being added a second time.
    if (simulated == value) {
        return;
    }
    simulated = value;
    if (!simulated && world != nullptr) {
        world->RemoveBody(*this);
    } else if (simulated && IsActiveAndEnabled()) {
        GetScene()->System<PhysicsWorld>().AddBody(*this);
    }
}

void Rigidbody2D::SetContinuous(bool value) {
    continuous = value;
    // A bullet is also swept against other moving bodies, not only static ones, at extra cost per
    // step.
    if (body != nullptr) body->SetBullet(value);
}

Vec2 Rigidbody2D::Position() const {
    return body != nullptr ? FromB2(body->GetPosition()) : GetNode()->Position();
}

float Rigidbody2D::Rotation() const {
    // Box2D does not wrap its angle, so a body that has made two full turns can read 720.
    return body != nullptr ? body->GetAngle() * kRadToDeg : GetNode()->Angle();
}

void Rigidbody2D::SetPosition(Vec2 world_) {
    GetNode()->SetPosition(world_);
    if (body != nullptr) {
        body->SetTransform(ToB2(world_), body->GetAngle());
        // Read after the node has moved, so `lastWorld` records the new pose and not the one just
        // left.
        lastWorld = GetNode()->WorldMatrix();
        world->ApplyConstraints(*this);
    }
}

void Rigidbody2D::SetRotation(float degrees) {
    GetNode()->SetAngle(degrees);
    if (body != nullptr) {
        body->SetTransform(body->GetPosition(), degrees * kDegToRad);
        lastWorld = GetNode()->WorldMatrix();
        world->ApplyConstraints(*this);
    }
}

void Rigidbody2D::MovePosition(Vec2 world_) {
    // A kinematic body is not moved here: the target is only noted, and a later call replaces it.
    // Other types, or no body at all, jump to the place at once.
    if (body != nullptr && body->GetType() == b2_kinematicBody) {
        hasMove = true;
        moveTarget = world_;
    } else {
        SetPosition(world_);
    }
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (body != nullptr && body->GetType() == b2_kinematicBody) {
        // Has its own flag apart from `hasMove`, so a turn can be asked for without a move, and
        // the other way round.
        hasMoveRotation = true;
        moveAngle = degrees;
    } else {
        SetRotation(degrees);
    }
}

} // namespace rt
