/*
 * Turns the drive control into motor speeds and body pushes for the player's car, and loads the
 * car's stats into its physics. Awake caches the joints and body that Init and Start rely on;
 * Start copies the motors, registers for messages and reads the stats. ChangeGame sets isGesture,
 * after which Move, run from Update, changes the working motor copies and writes them to the
 * joints, until CloseMove clears the flag. Wheel loops go through the virtual Motors(), so a
 * subclass with more wheels reuses them.
 */
#include "game/battle/Player.h"

#include "game/app/MessageManage.h"
#include "game/app/PlatformTools.h"
#include "game/battle/CarCombat.h"
#include "game/battle/CarEffects.h"
#include "game/battle/CarWeapons.h"
#include "game/battle/DriveInput.h"
#include "game/battle/WheelCollider.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/data/PropertyManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Rigidbody2D.h"

#include <cmath>

RT_REGISTER_COMPONENT(Player);

namespace {

// A collision without another node is no rival, and the null test comes first because the tag is
// read from that node.
bool IsRival(const rt::Collision2D& collision) {
    const rt::Node* other = collision.OtherNode();
    return other != nullptr && (other->tag == "Enemy" || other->tag == "Wheel");
}

} // namespace

float Player::Ease(float t) {
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}

void Player::Awake() {
    rt::Node* car = GetNode();
    one = car->Find("MountPoint/One");
    two = car->Find("MountPoint/Two");
    three = car->Find("MountPoint/Three");
    rig.Reset(car->GetComponent<rt::Rigidbody2D>());
    animator.Reset(car->GetComponent<rt::Animator>());
    if (rt::Node* mountPoint = car->Find("MountPoint")) {
        anim.Reset(mountPoint->GetComponent<rt::Animator>());
    }
    wheel.Reset(car->GetComponentInChildren<WheelCollider>(true));
    FindWheels();
}

void Player::FindWheels() {
    rt::Node* car = GetNode();
    if (rt::Node* tyre = car->Find("TyreL")) leftWhell.Reset(tyre->GetComponent<rt::WheelJoint2D>());
    if (rt::Node* tyre = car->Find("TyreR")) rightWhell.Reset(tyre->GetComponent<rt::WheelJoint2D>());
}

// Points into this object's own motor copies. A joint is null where its wheel was not found, so
// callers test it before use.
std::vector<std::pair<rt::JointMotor2D*, rt::WheelJoint2D*>> Player::Motors() {
    return {{&jmLeft, leftWhell.Get()}, {&jmRight, rightWhell.Get()}};
}

void Player::Init(rt::Node* shadowNode, bool isPlay) {
    SetPlayer();
    const int carId = PlayerDataManager::Initial()->GetSelectCar();
    if (const PlayerHoldCar* held = PlayerDataManager::Initial()->GetCarAll(carId)) {
        CarWeapons::MountPlayer(GetNode(), held->weapons);
    }
    isGesture = false;
    // GetCarProperty, run from Start, replaces this mass with the upgraded weight once it finds
    // the car's row.
    if (rig) {
        rig->SetMass(static_cast<float>(ItemManager::Initial()->GetWeight(carId)));
    }
    shadow.Reset(shadowNode);
    if (shadowNode != nullptr) {
        shadowNode->SetLocalScale({0.85f, 1.0f, 1.0f});
        FollowShadow();
    }
    if (isPlay) {
        if (animator) animator->SetBool("IsSelect", true);
        if (anim) anim->SetBool("IsSelect", true);
        AudioManager::Initial()->Transformation();
    }
}

void Player::Start() {
    // The motors' torques come from the template and never change.
    for (auto [motor, joint] : Motors()) {
        if (joint != nullptr) *motor = joint->Motor();
    }
    MessageManage& bus = *MessageManage::Initial();
    JoinFight();
    bus.Logon(MessageEnum::PlayerDie, this, &Player::Die);
    bus.Logon(MessageEnum::PropertyChange, this, &Player::GetCarProperty);
    started = true;
    GetCarProperty();
}

void Player::OnDestroy() {
    // A car destroyed before Start has registered nothing, so there is nothing to take back.
    if (!started) {
        return;
    }
    MessageManage& bus = *MessageManage::Initial();
    FightMember::OnDestroy();
    bus.Remove(MessageEnum::PlayerDie, this, &Player::Die);
    bus.Remove(MessageEnum::PropertyChange, this, &Player::GetCarProperty);
}

const Property* Player::OwnPropertyRow(PropertyType type) const {
    for (const PlayerProperty& p : playerProperty) {
        if (p.propertyType == static_cast<int>(type)) {
            return PropertyManager::GetPropertyRow(type, p.propertylevel);
        }
    }
    return nullptr;
}

void Player::GetCarProperty() {
    const CarAll* car = ItemManager::Initial()->GetCarAll(PlayerDataManager::Initial()->GetSelectCar());
    // Without a table row the stats, mass and springs stay as they were.
    if (car == nullptr) {
        return;
    }
    speed = static_cast<float>(car->speed);
    weight = weightOri = static_cast<float>(car->weight);
    playerProperty = PlayerDataManager::Initial()->GetProperty();
    // upgradeValue is a percentage: 120 turns a table weight of 100 into 120, while weightOri
    // stays 100 for the suspension below.
    if (const Property* row = OwnPropertyRow(PropertyType::Weight)) {
        weight = weight * static_cast<float>(row->upgradeValue) / 100.0f;
    }
    // Runs on the speed just reset from the table, so repeated calls do not compound the scaling,
    // and before speedOffset, which must follow the scaled speed.
    ScaleSpeed();
    speedOffset = speed - 10.0f;
    if (rig) {
        rig->SetMass(weight);
    }
    if (!leftWhell) {
        return;
    }
    // Measured from the template's own frequency each time: re-reading the stats after an
    // upgrade must not stiffen the springs again on top of the last setting.
    rt::JointSuspension2D suspension = leftWhell->Suspension();
    if (baseFrequency < 0.0f) {
        baseFrequency = suspension.frequency;
    }
    // With weight 120 and weightOri 100 the springs gain 20 * 0.91 = 18.2 Hz over the template.
    // The left wheel's suspension then goes to each joint found.
    suspension.frequency = baseFrequency + (weight - weightOri) * SuspensionPerWeight;
    for (auto [motor, joint] : Motors()) {
        (void)motor;
        if (joint != nullptr) joint->SetSuspension(suspension);
    }
}

void Player::ChangeGame() {
    ApplyCarBonuses();
    isGesture = true;
    SetPlayer();
}

void Player::ApplyCarBonuses() {
    CarCombat::ApplyBonuses(true, ItemManager::Initial()->GetCarAll(PlayerDataManager::Initial()->GetSelectCar()));
}

void Player::CloseMove() {
    isGesture = false;
    if (rig) {
        rig->SetVelocity({0.0f, 0.0f});
    }
    // Move no longer writes the motors once isGesture is false, so the stop has to be written here
    // or the joints would keep their last speed.
    SetMotorSpeeds(0.0f);
    WriteMotors();
}

void Player::Die() {
    CarEffects::Die(GetNode(), shadow.Get());
}

void Player::SetPlayer() {
    enemy.Reset(CarCombat::GetEnemy());
}

void Player::OnTouchEnd() {
    iSLeft = false;
    iSRight = false;
}

void Player::Update() {
    Move();
}

void Player::ReadInput() {
    switch (DriveInput::Current()) {
    case DriveDirection::left:
        iSLeft = true;
        iSRight = false;
        break;
    case DriveDirection::right:
        iSRight = true;
        iSLeft = false;
        break;
    case DriveDirection::none:
        OnTouchEnd();
        break;
    }
}

void Player::Move() {
    // While the game is paused (an ad shows) no physics step runs: pushes would pile up in the
    // body's velocity and the ramp would run on.
    if (rt::Time::deltaTime <= 0.0f) {
        return;
    }
    // The base driver reads the control before the fight too, so a direction already held is known
    // on the first driving frame.
    if (!ReadsInputOnlyWhileDriving() || isGesture) {
        ReadInput();
    }
    if (isGesture) {
        const float cap = RampCap();
        const float limit = (speed + 0.25f * speed) * 100.0f;
        const bool grounded = wheel && wheel->isConnectGround;
        if (iSLeft) {
            // Clearing the opposite ramp makes a change of direction start again from the bottom
            // of the curve.
            t_right = 0.0f;
            t_left += RampStep;
            if (cap > 0.0f && t_left > cap) t_left = cap;
            // Compares the speed set earlier, before this frame's step. jmLeft can stand for the
            // other motors because SetMotorSpeeds gives them all one value.
            if (jmLeft.motorSpeed > -limit) {
                SetMotorSpeeds(-LeftRamp * Ease(t_left));
                if (grounded && rig) {
                    // speedOffset is speed - 10, so the push comes to speed / 10: a speed of 50
                    // gives 40 / 10 + 1 = 5, here to the left, once per frame.
                    rig->AddForce({-(speedOffset / 10.0f) - 1.0f, 0.0f}, rt::ForceMode2D::Impulse);
                }
            }
        } else if (iSRight) {
            t_left = 0.0f;
            t_right += RampStep;
            if (cap > 0.0f && t_right > cap) t_right = cap;
            if (jmLeft.motorSpeed < limit) {
                SetMotorSpeeds(RightRamp * Ease(t_right));
                if (grounded && rig) {
                    rig->AddForce({speedOffset / 10.0f + 1.0f, 0.0f}, rt::ForceMode2D::Impulse);
                }
            }
        } else {
            SetMotorSpeeds(0.0f);
            t_left = 0.0f;
            t_right = 0.0f;
        }
        WriteMotors();
    }
    FollowShadow();
}

void Player::SetMotorSpeeds(float degreesPerSecond) {
    for (auto [motor, joint] : Motors()) {
        (void)joint;
        motor->motorSpeed = degreesPerSecond;
    }
}

void Player::WriteMotors() {
    for (auto [motor, joint] : Motors()) {
        if (joint != nullptr) joint->SetMotor(*motor);
    }
}

// Only x follows the car; the shadow keeps its own height when the car leaves the ground.
void Player::FollowShadow() {
    if (!shadow) {
        return;
    }
    rt::Vec2 world = shadow->Position();
    world.x = GetNode()->Position().x;
    shadow->SetPosition(world);
}

void Player::OnCollisionEnter2D(const rt::Collision2D& collision) {
    if (IsRival(collision)) {
        PlatformTools::VibrateShortHeavy();
    }
}

void Player::OnCollisionStay2D(const rt::Collision2D& collision) {
    if (IsRival(collision)) {
        PlatformTools::VibrateShortLight();
    }
}
