#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

#include <cstdint>

class b2Body;
class b2Joint;

namespace rt {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: spread over the next physics step (N). Impulse: a change of momentum at once (N·s).
enum class ForceMode2D { Force, Impulse };

// Bit flags of Rigidbody2D::Constraints().
enum RigidbodyConstraints2D : uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezeRotation = 1u << 2,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A Box2D body that moves its node. It takes the node's world pose when it is enabled and
// writes its pose back after every physics step; moving the node (or calling SetPosition)
// teleports it. Colliders on the node and on child nodes without a body of their own belong to
// it. Angles are degrees, counter-clockwise positive.
//
// Template properties:
//   "bodyType":        "Dynamic" | "Kinematic" | "Static"           (default "Dynamic")
//   "mass":            kg, used unless useAutoMass                  (default 1)
//   "useAutoMass":     bool, mass from the colliders' densities     (default false)
//   "gravityScale":    number                                       (default 1)
//   "linearDamping":   1/s                                          (default 0)
//   "angularDamping":  1/s                                          (default 0.05)
//   "freezeRotation":  bool                                         (default false)
//   "constraints":     ["FreezePositionX", "FreezePositionY", "FreezeRotation"]
//   "simulated":       bool, false takes it out of the world        (default true)
//   "continuous":      bool, swept collision for fast bodies        (default false)
//   "velocity":        [x, y] units/s at start                      (default [0, 0])
//   "angularVelocity": degrees/s at start                           (default 0)
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    void Load(const Props& props) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    RigidbodyType2D BodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D value);
    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool value) { SetBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    float Mass() const;                        // kg
    void SetMass(float kg);
    bool UseAutoMass() const { return useAutoMass; }
    void SetUseAutoMass(bool value);
    float Inertia() const;                     // kg·units², about the centre of mass
    Vec2 WorldCenterOfMass() const;

    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float value);
    float LinearDamping() const { return linearDamping; }
    void SetLinearDamping(float value);
    float AngularDamping() const { return angularDamping; }
    void SetAngularDamping(float value);

    Vec2 Velocity() const;                     // units/s
    void SetVelocity(Vec2 value);
    float AngularVelocity() const;             // degrees/s
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    // Dynamic bodies only; nothing happens while the body is out of the world.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);   // N·m, or N·m·s

    bool FreezeRotation() const { return (constraints & kFreezeRotation) != 0; }
    void SetFreezeRotation(bool value);
    uint32_t Constraints() const { return constraints; }
    void SetConstraints(uint32_t value);

    bool Simulated() const { return simulated; }
    void SetSimulated(bool value);
    bool Continuous() const { return continuous; }
    void SetContinuous(bool value);

    // World pose of the body (of the node while out of the world).
    Vec2 Position() const;
    float Rotation() const;
    // Teleports body and node.
    void SetPosition(Vec2 world);
    void SetRotation(float degrees);
    // Kinematic: arrives there at the end of the next physics step, pushing what is in the way.
    // Other body types teleport.
    void MovePosition(Vec2 world);
    void MoveRotation(float degrees);

    // In the world now (enabled, active and simulated).
    bool InWorld() const { return body != nullptr; }
    b2Body* Body() const { return body; }

private:
    friend class PhysicsWorld;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;
    bool useAutoMass = false;
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    uint32_t constraints = kConstraintsNone;
    bool simulated = true;
    bool continuous = false;
    Vec2 startVelocity;              // applied when the body enters the world
    float startAngularVelocity = 0;  // degrees/s

    // Kept by the physics world.
    PhysicsWorld* world = nullptr;
    b2Body* body = nullptr;
    b2Joint* lock = nullptr;         // holds frozen position axes
    Affine2 lastWorld;               // node matrix after the last sync; a change is a teleport
    float lastFrame[3] = {};         // the body's position and angle (radians) then, bit for bit
    bool moved = true;               // node or body moved by someone else since then
    bool hasMove = false;
    bool hasMoveRotation = false;
    Vec2 moveTarget;
    float moveAngle = 0.0f;          // degrees
    Vec2 velocityBeforeMove;         // restored after a kinematic move's step
    float angularVelocityBeforeMove = 0.0f;
};

} // namespace rt
