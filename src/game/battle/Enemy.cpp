/*
 * Drives an enemy car with wheel motors. Awake finds the wheels and body, Init applies the gate
 * row and the shadow, and Start copies the joints' motors, joins the fight and tunes the
 * suspension. ChangeGame then picks the target and schedules the start; once isGame is set, Update
 * steers each frame until EndGame stops the motors. The loops over wheels go through the virtual
 * Motors, so a derived car changes them all by overriding it.
 */
#include "game/battle/Enemy.h"

#include "game/app/MessageManage.h"
#include "game/battle/CarCombat.h"
#include "game/battle/CarEffects.h"
#include "game/battle/CarWeapons.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ItemManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/physics/Rigidbody2D.h"

RT_REGISTER_COMPONENT(Enemy);

int Enemy::Direction(float enemyX, float playerX) {
    // Equal positions count as right of the player, so the result is never 0. An enemy at 12.2 and
    // a player at 2.2 give -1.
    return enemyX >= playerX ? -1 : 1;
}

void Enemy::Awake() {
    rt::Node* car = GetNode();
    one = car->Find("MountPoint/One");
    two = car->Find("MountPoint/Two");
    three = car->Find("MountPoint/Three");
    rig.Reset(car->GetComponent<rt::Rigidbody2D>());
    FindWheels();
}

void Enemy::FindWheels() {
    rt::Node* car = GetNode();
    if (rt::Node* tyre = car->Find("TyreL")) leftWhell.Reset(tyre->GetComponent<rt::WheelJoint2D>());
    if (rt::Node* tyre = car->Find("TyreR")) rightWhell.Reset(tyre->GetComponent<rt::WheelJoint2D>());
}

std::vector<std::pair<rt::JointMotor2D*, rt::WheelJoint2D*>> Enemy::Motors() {
    // The pointers lead to this object's own motor fields, so writes through them persist between
    // frames. A joint may be null if its wheel was not found, and callers must check it.
    return {{&jmLeft, leftWhell.Get()}, {&jmRight, rightWhell.Get()}};
}

void Enemy::Init(const CheckPoin& poin, rt::Node* shadowNode) {
    rt::Node* car = GetNode();
    // The current gate's row overrides these at start; until then the row built from stands.
    carID = poin.carID;
    weight = static_cast<float>(poin.weight);
    if (rig) rig->SetMass(weight);
    CarWeapons::MountEnemy(car, poin.ew);
    // Wheel anchors live in their nodes' own frames, so the joints follow the turn below as
    // drawn; the anchors need no mirroring by hand.
    car->SetLocalEuler({0.0f, 180.0f, 0.0f});
    form = EnemyForm::idle;
    if (rig) rig->SetMass(weight);
    shadow.Reset(shadowNode);
    if (shadowNode != nullptr) {
        shadowNode->SetLocalScale({ShadowScaleX, 1.0f, 1.0f});
        FollowShadow();
    }
    for (auto [motor, joint] : Motors()) {
        (void)motor;
        if (joint != nullptr) joint->GetNode()->tag = "Wheel";
    }
}

void Enemy::Start() {
    for (auto [motor, joint] : Motors()) {
        // SetMotorSpeeds changes only motorSpeed and writes the whole motor back, so the joint's
        // other motor settings have to be copied here first.
        if (joint != nullptr) *motor = joint->Motor();
    }
    MessageManage& bus = *MessageManage::Initial();
    JoinFight();
    bus.Logon(MessageEnum::EnemyDie, this, &Enemy::Die);
    started = true;
    ArrangeCarWheelFrequency();
}

void Enemy::OnDestroy() {
    // The handlers are logged on in Start, so a car destroyed before that has nothing to remove.
    if (!started) {
        return;
    }
    MessageManage& bus = *MessageManage::Initial();
    FightMember::OnDestroy();
    bus.Remove(MessageEnum::EnemyDie, this, &Enemy::Die);
}

bool Enemy::RideForGate(const rt::WheelJoint2D& reference, float ratio, GateRide& out) {
    const CheckPoin* row = CheckPointManager::Initial()->GetCheckPoin();
    if (row == nullptr) {
        return false;
    }
    out.carID = row->carID;
    out.weight = static_cast<float>(row->weight);
    out.weightDiff = out.weight - static_cast<float>(ItemManager::Initial()->GetWeight(row->carID));
    out.suspension = reference.Suspension();
    // Example: a gate weight of 12 and a car weight of 10 differ by 2, which at ratio 0.9 adds 1.8
    // Hz; a base of 4 becomes 5.8. The other suspension values are kept from the reference.
    out.suspension.frequency += out.weightDiff * ratio;
    return true;
}

// The suspension follows the current gate's weight against the car's own: heavier gates ride
// stiffer, lighter ones softer.
void Enemy::ArrangeCarWheelFrequency() {
    GateRide ride;
    if (!leftWhell || !RideForGate(*leftWhell.Get(), frequencyRatio, ride)) {
        return;
    }
    carID = ride.carID;
    weight = ride.weight;
    weightDiff = ride.weightDiff;
    afterArrangeFrequency = ride.suspension.frequency;
    for (auto [motor, joint] : Motors()) {
        (void)motor;
        if (joint != nullptr) joint->SetSuspension(ride.suspension);
    }
}

void Enemy::ChangeGame() {
    StartDriving();
}

void Enemy::StartDriving() {
    // Uses the carID that ArrangeCarWheelFrequency took from the current gate, so Start has to run
    // before this.
    CarCombat::ApplyBonuses(false, ItemManager::Initial()->GetCarAll(carID));
    form = EnemyForm::move;
    SetPlayer();
    BeginGame(rt::Random::Range(StartDelayMin, StartDelayMax));
}

void Enemy::BeginGame(float time) {
    rt::Scene* scene = GetScene();
    if (scene == nullptr) {
        return;
    }
    // Drops an earlier pending start, so that at most one is waiting and beginTask refers to it.
    scene->GetScheduler().Cancel(beginTask);
    beginTask = scene->GetScheduler().After(this, time, [this] {
        beginTask = 0;
        isGame = true;
    });
}

void Enemy::EndGame() {
    if (beginTask != 0 && GetScene() != nullptr) {
        // A fight that ends inside the start delay never starts the motors.
        GetScene()->GetScheduler().Cancel(beginTask);
        beginTask = 0;
    }
    form = EnemyForm::idle;
    isGame = false;
    // Update stops calling Move once isGame is false, so without this the motors would keep their
    // last speed.
    SetMotorSpeeds(0.0f);
}

void Enemy::Die() {
    CarEffects::Die(GetNode(), shadow.Get());
}

void Enemy::SetPlayer() {
    player.Reset(CarCombat::GetPlayer());
}

void Enemy::Update() {
    if (isGame) {
        Move();
    }
}

void Enemy::Move() {
    // Stays 0 when the car is idle or has no player to chase, which holds the motors at 0.
    // Otherwise the speed is 800 or -800, with no slowing near the target.
    int d = 0;
    if (form == EnemyForm::move && player) {
        d = Direction(GetNode()->Position().x, player->Position().x);
    }
    SetMotorSpeeds(static_cast<float>(d) * speed);
}

void Enemy::FixedUpdate() {
    FollowShadow();
}

void Enemy::SetMotorSpeeds(float degreesPerSecond) {
    for (auto [motor, joint] : Motors()) {
        motor->motorSpeed = degreesPerSecond;
        if (joint != nullptr) joint->SetMotor(*motor);
    }
}

void Enemy::FollowShadow() {
    if (!shadow) {
        return;
    }
    rt::Vec2 world = shadow->Position();
    // Only x follows the car. The shadow keeps its own height, so it stays at ground level when
    // the car bounces or tips.
    world.x = GetNode()->Position().x;
    shadow->SetPosition(world);
}
