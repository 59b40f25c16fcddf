#pragma once

#include "game/battle/FightMember.h"
#include "game/data/PropertyType.h"
#include "game/save/PlayerData.h"
#include "runtime/core/Handle.h"
#include "runtime/physics/CollisionListener.h"
#include "runtime/physics/WheelJoint2D.h"

#include <vector>

namespace rt {
class Animator;
class Node;
class Rigidbody2D;
}
class WheelCollider;
struct Property;

// The player's two-wheeled car driver: mounts the fitted weapons, reads the car's stats, drives
// the wheel motors from the drive control and keeps the ground shadow under the car.
//
// Driving (every frame while isGesture): holding a direction ramps the motors along
// e(t) = (t - 1)^5 + 1, t growing by RampStep a frame, to -LeftRamp (left) or +RightRamp (right)
// degrees/s, and pushes the body sideways while the ground sensor touches something, until the
// motors pass (speed * 1.25) * 100. Letting go stops the motors at once.
class Player : public FightMember, public rt::CollisionListener {
public:
    static constexpr float RampStep = 0.02f;       // ramp time per frame
    static constexpr float LeftRamp = 1200.0f;     // degrees/s at the top of the left ramp
    static constexpr float RightRamp = 1000.0f;    // degrees/s at the top of the right ramp
    static constexpr float StartSpeed = 700.0f;    // speed stat until the table is read
    static constexpr float SuspensionPerWeight = 0.91f;   // Hz per unit of upgraded weight

    rt::Node* one = nullptr;     // "MountPoint/One", front
    rt::Node* two = nullptr;     // "MountPoint/Two", roof
    rt::Node* three = nullptr;   // "MountPoint/Three", rear
    rt::Handle<rt::Node> enemy;
    rt::Handle<rt::WheelJoint2D> leftWhell;    // on "TyreL"
    rt::Handle<rt::WheelJoint2D> rightWhell;   // on "TyreR"
    rt::JointMotor2D jmLeft;
    rt::JointMotor2D jmRight;
    rt::Handle<rt::Rigidbody2D> rig;
    rt::Handle<rt::Node> shadow;
    bool isGesture = false;
    float speed = StartSpeed;
    float weight = 0.0f;
    float weightOri = 0.0f;
    float speedOffset = 0.0f;
    rt::Handle<rt::Animator> animator;   // on the car
    rt::Handle<rt::Animator> anim;       // on "MountPoint"
    rt::Handle<WheelCollider> wheel;
    std::vector<PlayerProperty> playerProperty;
    bool iSLeft = false;
    bool iSRight = false;
    float t_left = 0.0f;
    float t_right = 0.0f;

    // The ramp's easing: 0 at 0, 1 at 1.
    static float Ease(float t);

    void Init(rt::Node* shadowNode, bool isPlay);
    void GetCarProperty();
    void ChangeGame() override;
    void CloseMove();
    void EndGame() override { CloseMove(); }
    void Die();
    void Move();
    void SetPlayer();
    void OnTouchEnd();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const rt::Collision2D& collision) override;
    void OnCollisionStay2D(const rt::Collision2D& collision) override;

protected:
    // The three-wheeled car differs in these.
    virtual bool ReadsInputOnlyWhileDriving() const { return false; }
    virtual float RampCap() const { return -1.0f; }   // <= 0: no cap
    virtual void ScaleSpeed() {}
    // The upgrade rung of the player's own level of that property; null without either.
    const Property* OwnPropertyRow(PropertyType type) const;
    virtual void ApplyCarBonuses();
    virtual void FindWheels();
    // Every motor's working copy with its joint, in a fixed order.
    virtual std::vector<std::pair<rt::JointMotor2D*, rt::WheelJoint2D*>> Motors();

    void SetMotorSpeeds(float degreesPerSecond);
    void WriteMotors();
    void FollowShadow();
    void ReadInput();

private:
    bool started = false;
    float baseFrequency = -1.0f;   // Hz, the template's suspension; < 0 until first read
};
