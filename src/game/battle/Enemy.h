#pragma once

#include "game/battle/EnemyDriver.h"
#include "game/battle/FightMember.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Scheduler.h"
#include "runtime/physics/WheelJoint2D.h"

#include <utility>
#include <vector>

namespace rt {
class Node;
class Rigidbody2D;
}

enum class EnemyForm {
    idle = 0,   // motors at 0
    move = 1,   // driving at the player
};

// The two-wheeled enemy driver of an ordinary gate: turned to face the player, it drives its
// motors at 800 degrees/s toward the player's x for the whole fight and lets its weapons do the
// rest. It starts 0.3 to 0.5 s after the fight does.
class Enemy : public FightMember, public IEnemyDriver {
public:
    static constexpr float DriveSpeed = 800.0f;        // degrees/s
    static constexpr float FrequencyRatio = 0.9f;      // Hz per unit of extra weight
    static constexpr float StartDelayMin = 0.3f;       // seconds
    static constexpr float StartDelayMax = 0.5f;       // seconds
    static constexpr float ShadowScaleX = 0.85f;

    rt::Handle<rt::WheelJoint2D> leftWhell;    // on "TyreL"
    rt::Handle<rt::WheelJoint2D> rightWhell;   // on "TyreR"
    rt::JointMotor2D jmLeft;
    rt::JointMotor2D jmRight;
    rt::Node* one = nullptr;
    rt::Node* two = nullptr;
    rt::Node* three = nullptr;
    rt::Handle<rt::Node> player;
    float speed = DriveSpeed;
    rt::Handle<rt::Node> shadow;
    rt::Handle<rt::Rigidbody2D> rig;
    int carID = 0;
    float weight = 0.0f;
    float weightDiff = 0.0f;
    float afterArrangeFrequency = 0.0f;
    float frequencyRatio = FrequencyRatio;
    EnemyForm form = EnemyForm::idle;

    // -1 when the enemy stands at or right of x, +1 when left of it.
    static int Direction(float enemyX, float playerX);

    // What the current gate's weight does to an enemy car's ride: the gate's and the car's own
    // weights, and the suspension of `reference` with its frequency raised by the difference
    // times `ratio` (heavier gates ride stiffer). False without a gate row.
    struct GateRide {
        int carID = 0;
        float weight = 0.0f;
        float weightDiff = 0.0f;
        rt::JointSuspension2D suspension;
    };
    static bool RideForGate(const rt::WheelJoint2D& reference, float ratio, GateRide& out);

    void Init(const CheckPoin& poin, rt::Node* shadowNode) override;
    void ArrangeCarWheelFrequency();
    void ChangeGame() override;
    void BeginGame(float time);
    void EndGame() override;
    void Die();
    void Move();
    void SetPlayer();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

protected:
    virtual void FindWheels();
    virtual std::vector<std::pair<rt::JointMotor2D*, rt::WheelJoint2D*>> Motors();
    // The two-wheeled car applies its own bonuses and waits a moment; others may not.
    virtual void StartDriving();
    void SetMotorSpeeds(float degreesPerSecond);
    void FollowShadow();

private:
    bool started = false;
    rt::Scheduler::TaskId beginTask = 0;
};
