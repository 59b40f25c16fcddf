#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <cstdint>
#include <string>

class b2Joint;

namespace rt {

class Node;
class PhysicsWorld;
class Rigidbody2D;

// Motor speed sign: positive turns the wheel clockwise on screen, which rolls the car toward
// world +x; negative rolls it toward -x. This holds for mirrored cars too (a car turned 180°
// about y that faces left still goes left with a negative speed), so a driver picks the sign
// from where it wants to go on screen.
struct JointMotor2D {
    float motorSpeed = 0.0f;          // degrees/s
    float maxMotorTorque = 10000.0f;  // N·m
};

// A spring along the suspension axis.
struct JointSuspension2D {
    float dampingRatio = 0.7f;        // 0 none, 1 critical
    float frequency = 2.0f;           // Hz; 0 or less makes the suspension rigid
    float angle = 90.0f;              // degrees, axis in the connected body's node frame (90: its up)
};

// A wheel on a suspension: sits on the wheel's node (which needs a Rigidbody2D) and holds it to
// the connected body, the chassis (none: the world). The wheel turns freely or by the motor and
// slides along the suspension axis against the spring.
//
// Anchors are in their nodes' local spaces, so they follow scale and mirroring: a car turned
// 180° about y keeps its wheels where they are drawn without any change to the anchors.
//
// Template properties:
//   "connectedBody": node path of the chassis: relative to the joint's node, to any of its
//                    ancestors (the template root among them), or naming an ancestor itself;
//                    ".." steps up. Empty: the world.                  (default "")
//   "anchor":        [x, y] on the wheel, its node's local units       (default [0, 0])
//   "connectedAnchor": [x, y] on the chassis, its node's local units; only read when
//                    autoConfigureConnectedAnchor is false
//   "autoConfigureConnectedAnchor": bool, the connected anchor is where the anchor is when
//                    the joint is first made                           (default true)
//   "enableCollision": bool, wheel and chassis collide                 (default false)
//   "useMotor":      bool                                              (default false)
//   "motor":         { "motorSpeed": degrees/s, "maxMotorTorque": N·m }
//   "suspension":    { "dampingRatio": number, "frequency": Hz, "angle": degrees }
class WheelJoint2D : public Component {
public:
    ~WheelJoint2D() override;

    void Load(const Props& props) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Rigidbody2D* ConnectedBody() const { return connectedBody.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    const std::string& ConnectedBodyPath() const { return connectedBodyPath; }
    void SetConnectedBodyPath(const std::string& path);

    Vec2 Anchor() const { return anchor; }
    void SetAnchor(Vec2 value);
    // While autoConfigureConnectedAnchor is true this is derived from the anchor and a value
    // written here is ignored; turn it off first to place the connected anchor by hand.
    Vec2 ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(Vec2 value);
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool value);
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool value);

    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool value);
    JointMotor2D Motor() const { return motor; }
    // Also turns the motor on.
    void SetMotor(const JointMotor2D& value);
    JointSuspension2D Suspension() const { return suspension; }
    void SetSuspension(const JointSuspension2D& value);

    // The wheel's turn relative to the chassis, degrees/s, with the motor's sign.
    float JointSpeed() const;
    // Along the suspension axis from the rest position, units.
    float JointTranslation() const;
    // The torque the motor applied in the last step, N·m.
    float MotorTorque() const;

    // Made in the world (both bodies present).
    bool InWorld() const { return joint != nullptr; }

private:
    friend class PhysicsWorld;

    Handle<Rigidbody2D> connectedBody;
    std::string connectedBodyPath;
    bool pathResolved = false;
    bool hasConnectedBody = false;          // a body was given: without it there is no joint
    Vec2 anchor;
    Vec2 connectedAnchor;
    bool connectedAnchorKnown = false;      // derived or written by hand
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;
    bool useMotor = false;
    JointMotor2D motor;
    JointSuspension2D suspension;

    // Kept by the physics world.
    PhysicsWorld* world = nullptr;
    b2Joint* joint = nullptr;
    // The bodies' masses (kg) the spring was last worked out for: the step redoes it only
    // when one changed, since every setting applies itself when set.
    float springMassA = -1.0f;
    float springMassB = -1.0f;
    bool reported = false;                  // a setup problem was printed once
    // The wheel's Rigidbody2D as of hierarchy stamp `wheelStamp`, and the suspension axis in
    // the chassis frame for `axisAngle`: the step looks at the joint every time.
    Rigidbody2D* wheelBody = nullptr;
    uint64_t wheelStamp = 0;
    bool wheelKnown = false;
    float axisAngle = 0.0f;
    Vec2 axisLocal;
    bool axisKnown = false;
    // The step found the joint in line with its bodies and settings, as of hierarchy stamp
    // `heldStamp`; it holds while neither body is moved but by the world itself.
    bool held = false;
    uint64_t heldStamp = 0;
};

} // namespace rt
