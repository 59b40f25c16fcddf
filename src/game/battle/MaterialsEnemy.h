#pragma once

#include "game/battle/BonusEnemyHooks.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyDriver.h"
#include "game/battle/FightMember.h"
#include "runtime/core/Handle.h"
#include "runtime/physics/WheelJoint2D.h"

#include <string>

namespace rt {
class Node;
class Rigidbody2D;
}

// The enemy of a coin or material gate (cars 20001, 20002): unarmed, it drives straight at the
// player and its hood blows off once its health first drops to 70 percent.
class MaterialsEnemy : public FightMember, public IEnemyDriver, public IHoodExplode {
public:
    static constexpr float DriveSpeed = 500.0f;      // degrees/s
    static constexpr float FrequencyRatio = 0.9f;    // Hz per unit of extra weight
    static constexpr float ShadowScaleX = 1.5f;
    static constexpr float EffectLife = 2.0f;        // seconds the hood blast stays
    static constexpr float HoodSoundVolume = 0.3f;
    static constexpr int CashCar = 20001;
    static constexpr int MaterialCar = 20002;

    rt::Handle<rt::WheelJoint2D> leftWhell;    // on "TyreL"
    rt::Handle<rt::WheelJoint2D> rightWhell;   // on "TyreR"
    rt::JointMotor2D jmLeft;
    rt::JointMotor2D jmRight;
    rt::Handle<rt::Node> player;
    rt::Handle<rt::Node> shadow;
    rt::Handle<rt::Rigidbody2D> rig;
    EnemyForm form = EnemyForm::idle;
    int carID = 0;
    float weight = 0.0f;
    float weightDiff = 0.0f;
    float afterArrangeFrequency = 0.0f;
    float frequencyRatio = FrequencyRatio;
    float speed = DriveSpeed;
    rt::Handle<rt::Node> hood;   // the child "Hood"
    std::string effect;          // "Effect"/effect blows the hood off

    // "materialblast" for car 20002, "Cashblast" for any other (20001).
    static const char* EffectName(int carId);

    void Init(const CheckPoin& poin, rt::Node* shadowNode) override;
    void HoodExplode() override;
    void ChangeGame() override;
    void EndGame() override;
    void Die();
    void ArrangeCarWheelFrequency();
    void Move();
    void SetPlayer();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void SetMotorSpeeds(float degreesPerSecond);
    void FollowShadow();

    bool started = false;
};
