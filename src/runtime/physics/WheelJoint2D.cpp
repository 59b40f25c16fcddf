/*
 * Holds the settings of a wheel suspension and hands them to the physics world, which makes and
 * keeps the Box2D joint. OnEnable registers the component there. While `world` is set, changes to
 * the bodies, anchors, collision or axis go through BuildJoint, and motor and spring values
 * through UpdateJoint. With `world` null the setters only store, which lets Load call them before
 * there is a joint.
 */
#include "runtime/physics/WheelJoint2D.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/Props.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

namespace rt {

RT_REGISTER_COMPONENT(WheelJoint2D);

WheelJoint2D::~WheelJoint2D() {
    // `world` is null for a wheel that was never enabled, so there is nothing to take out.
    // OnDisable and OnDestroy make the same test.
    if (world != nullptr) {
        world->RemoveJoint(*this);
    }
}

void WheelJoint2D::Load(const Props& props) {
    SetConnectedBodyPath(props.String("connectedBody", connectedBodyPath));
    // Has to come before the anchors: the flag decides whether a connectedAnchor is accepted
    // below, and SetConnectedAnchor drops its value while the flag is true.
    SetAutoConfigureConnectedAnchor(props.Bool("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor));
    SetAnchor(props.Vector2("anchor", anchor));
    if (props.Has("connectedAnchor")) {
        if (autoConfigureConnectedAnchor) {
            props.Bad("connectedAnchor", "no connectedAnchor while autoConfigureConnectedAnchor is true");
        } else {
            SetConnectedAnchor(props.Vector2("connectedAnchor", connectedAnchor));
        }
    }
    SetEnableCollision(props.Bool("enableCollision", enableCollision));

    const Props motorProps = props.Child("motor");
    // Edited as a copy so that a bad torque can fall back: with 10000 stored, -5 is reported and
    // 10000 stays.
    JointMotor2D m = motor;
    m.motorSpeed = motorProps.Float("motorSpeed", m.motorSpeed);
    m.maxMotorTorque = motorProps.Float("maxMotorTorque", m.maxMotorTorque);
    if (m.maxMotorTorque < 0.0f) {
        motorProps.Bad("maxMotorTorque", "a number >= 0");
        m.maxMotorTorque = motor.maxMotorTorque;
    }
    // Assigned directly because SetMotor would also switch the motor on. SetUseMotor then passes
    // both on if the joint is already in a world.
    motor = m;
    SetUseMotor(props.Bool("useMotor", useMotor));

    const Props springProps = props.Child("suspension");
    JointSuspension2D s = suspension;
    s.dampingRatio = springProps.Float("dampingRatio", s.dampingRatio);
    s.frequency = springProps.Float("frequency", s.frequency);
    s.angle = springProps.Float("angle", s.angle);
    if (s.dampingRatio < 0.0f) {
        springProps.Bad("dampingRatio", "a number >= 0");
        s.dampingRatio = suspension.dampingRatio;
    }
    SetSuspension(s);
}

void WheelJoint2D::OnEnable() {
    GetScene()->System<PhysicsWorld>().AddJoint(*this);
}

void WheelJoint2D::OnDisable() {
    if (world != nullptr) {
        world->RemoveJoint(*this);
    }
}

void WheelJoint2D::OnDestroy() {
    if (world != nullptr) {
        world->RemoveJoint(*this);
    }
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody.Reset(body);
    connectedBodyPath.clear();
    pathResolved = false;
    // Kept apart from the handle: null given here means the world, while a body that was given and
    // is no longer there means no joint.
    hasConnectedBody = body != nullptr;
    if (autoConfigureConnectedAnchor) {
        connectedAnchorKnown = false;
    }
    if (world != nullptr) {
        world->BuildJoint(*this);
    }
}

void WheelJoint2D::SetConnectedBodyPath(const std::string& path) {
    // A path that has not resolved yet goes through again even when unchanged, which gives it
    // another try. An empty path equal to the stored one returns early, so a Load without the key
    // keeps a body given through SetConnectedBody.
    if (path == connectedBodyPath && (pathResolved || path.empty())) {
        return;
    }
    connectedBodyPath = path;
    connectedBody.Reset();
    pathResolved = false;
    hasConnectedBody = false;
    reported = false;
    if (autoConfigureConnectedAnchor) {
        connectedAnchorKnown = false;
    }
    if (world != nullptr) {
        world->BuildJoint(*this);
    }
}

void WheelJoint2D::SetAnchor(Vec2 value) {
    anchor = value;
    // The derived point belonged to the old anchor, so it has to be worked out again. A point
    // placed by hand stays.
    if (autoConfigureConnectedAnchor) {
        connectedAnchorKnown = false;
    }
    if (world != nullptr) {
        world->BuildJoint(*this);
    }
}

void WheelJoint2D::SetConnectedAnchor(Vec2 value) {
    if (autoConfigureConnectedAnchor) {
        return;
    }
    connectedAnchor = value;
    connectedAnchorKnown = true;
    if (world != nullptr) {
        world->BuildJoint(*this);
    }
}

void WheelJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
    // Only the switch from off to on forgets the point; setting true again keeps the one already
    // derived. Switching off leaves the derived point in place as the starting value for one set
    // by hand.
    if (value && !autoConfigureConnectedAnchor) {
        connectedAnchorKnown = false;
    }
    autoConfigureConnectedAnchor = value;
    if (world != nullptr) {
        world->BuildJoint(*this);
    }
}

void WheelJoint2D::SetEnableCollision(bool value) {
    enableCollision = value;
    if (world != nullptr) {
        world->BuildJoint(*this);
    }
}

void WheelJoint2D::SetUseMotor(bool value) {
    useMotor = value;
    if (world != nullptr) {
        world->UpdateJoint(*this);
    }
}

void WheelJoint2D::SetMotor(const JointMotor2D& value) {
    motor = value;
    // A negative limit becomes 0 here, unlike in Load, which reports it and keeps the former
    // value.
    if (motor.maxMotorTorque < 0.0f) {
        motor.maxMotorTorque = 0.0f;
    }
    useMotor = true;
    if (world != nullptr) {
        world->UpdateJoint(*this);
    }
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& value) {
    // Box2D fixes a wheel joint's axis when the joint is created, so a new angle needs a rebuild.
    // Damping and frequency can change on the living joint.
    const bool axisMoved = value.angle != suspension.angle;
    suspension = value;
    if (world != nullptr) {
        if (axisMoved) {
            world->BuildJoint(*this);
        } else {
            world->UpdateJoint(*this);
        }
    }
}

float WheelJoint2D::JointSpeed() const {
    // Box2D counts counter-clockwise as positive in radians, the motor clockwise in degrees: -2
    // rad/s reads as about 115 degrees/s.
    return joint != nullptr ? -static_cast<const b2WheelJoint*>(joint)->GetJointAngularSpeed() * kRadToDeg : 0.0f;
}

float WheelJoint2D::JointTranslation() const {
    return joint != nullptr ? static_cast<const b2WheelJoint*>(joint)->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::MotorTorque() const {
    // Box2D gets the torque by multiplying the step's impulse by the inverse step time, so a step
    // of 0 must not reach the division. With a step of 0.02 s the factor is 50.
    if (joint == nullptr || Time::fixedDeltaTime <= 0.0f) {
        return 0.0f;
    }
    return -static_cast<const b2WheelJoint*>(joint)->GetMotorTorque(1.0f / Time::fixedDeltaTime);
}

} // namespace rt
