#include "game/battle/MaterialsEnemy.h"

#include "game/app/MessageManage.h"
#include "game/battle/CarCombat.h"
#include "game/battle/CarEffects.h"
#include "game/services/AudioManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/physics/Rigidbody2D.h"

RT_REGISTER_COMPONENT(MaterialsEnemy);

const char* MaterialsEnemy::EffectName(int carId) {
    return carId == MaterialCar ? "materialblast" : "Cashblast";
}

void MaterialsEnemy::Awake() {
    rt::Node* car = GetNode();
    rig.Reset(car->GetComponent<rt::Rigidbody2D>());
    hood.Reset(car->Find("Hood"));
    if (rt::Node* tyre = car->Find("TyreL")) leftWhell.Reset(tyre->GetComponent<rt::WheelJoint2D>());
    if (rt::Node* tyre = car->Find("TyreR")) rightWhell.Reset(tyre->GetComponent<rt::WheelJoint2D>());
}

void MaterialsEnemy::Init(const CheckPoin& poin, rt::Node* shadowNode) {
    rt::Node* car = GetNode();
    carID = poin.carID;
    effect = EffectName(carID);
    weight = static_cast<float>(poin.weight);
    if (rig) rig->SetMass(weight);
    // No weapons: the row's weapon list is not read. The wheel anchors live in their nodes' own
    // frames, so the joints follow the turn as drawn.
    car->SetLocalEuler({0.0f, 180.0f, 0.0f});
    form = EnemyForm::idle;
    shadow.Reset(shadowNode);
    if (shadowNode != nullptr) {
        shadowNode->SetLocalScale({ShadowScaleX, 1.0f, 1.0f});
        FollowShadow();
    }
    for (rt::WheelJoint2D* joint : {leftWhell.Get(), rightWhell.Get()}) {
        if (joint != nullptr) joint->GetNode()->tag = "Wheel";
    }
}

void MaterialsEnemy::Start() {
    if (leftWhell) jmLeft = leftWhell->Motor();
    if (rightWhell) jmRight = rightWhell->Motor();
    MessageManage& bus = *MessageManage::Initial();
    JoinFight();
    bus.Logon(MessageEnum::EnemyDie, this, &MaterialsEnemy::Die);
    started = true;
    ArrangeCarWheelFrequency();
}

void MaterialsEnemy::OnDestroy() {
    if (!started) {
        return;
    }
    MessageManage& bus = *MessageManage::Initial();
    FightMember::OnDestroy();
    bus.Remove(MessageEnum::EnemyDie, this, &MaterialsEnemy::Die);
}

// As the two-wheeled enemy: the current gate's weight against the car's own sets the stiffness.
void MaterialsEnemy::ArrangeCarWheelFrequency() {
    Enemy::GateRide ride;
    if (!leftWhell || !Enemy::RideForGate(*leftWhell.Get(), frequencyRatio, ride)) {
        return;
    }
    carID = ride.carID;
    weight = ride.weight;
    weightDiff = ride.weightDiff;
    afterArrangeFrequency = ride.suspension.frequency;
    for (rt::WheelJoint2D* joint : {leftWhell.Get(), rightWhell.Get()}) {
        if (joint != nullptr) joint->SetSuspension(ride.suspension);
    }
}

void MaterialsEnemy::ChangeGame() {
    form = EnemyForm::move;
    SetPlayer();
    isGame = true;
}

// The motors keep their last speed: the car rolls on until it is removed.
void MaterialsEnemy::EndGame() {
    form = EnemyForm::idle;
    isGame = false;
}

void MaterialsEnemy::Die() {
    CarEffects::Die(GetNode(), shadow.Get());
}

void MaterialsEnemy::HoodExplode() {
    if (AudioManager* audio = AudioManager::Initial()) {
        rt::AudioSource* source =
            audio->AddCombatSound(AudioSourcePanel::EnemyFrontSound, AudioPanel::Cash_20001, HoodSoundVolume, false);
        if (source != nullptr) audio->PlaySound(source);
    }
    // Blown from where the hood sits, and kept on the car (PlayAt hangs it on the hood's parent)
    // so that it turns and moves with it.
    CarEffects::PlayAt(hood ? hood.Get() : GetNode(), effect, EffectLife);
    if (hood) {
        hood->SetActive(false);
    }
}

void MaterialsEnemy::SetPlayer() {
    player.Reset(CarCombat::GetPlayer());
}

void MaterialsEnemy::Update() {
    if (isGame) {
        Move();
    }
}

void MaterialsEnemy::Move() {
    int d = 0;
    if (form == EnemyForm::move && player) {
        d = Enemy::Direction(GetNode()->Position().x, player->Position().x);
    }
    SetMotorSpeeds(static_cast<float>(d) * speed);
}

// Every physics step, as for every enemy, so that it stays under a car still rolling after the
// fight's end.
void MaterialsEnemy::FixedUpdate() {
    FollowShadow();
}

void MaterialsEnemy::SetMotorSpeeds(float degreesPerSecond) {
    jmLeft.motorSpeed = degreesPerSecond;
    jmRight.motorSpeed = degreesPerSecond;
    if (leftWhell) leftWhell->SetMotor(jmLeft);
    if (rightWhell) rightWhell->SetMotor(jmRight);
}

void MaterialsEnemy::FollowShadow() {
    if (!shadow) {
        return;
    }
    rt::Vec2 world = shadow->Position();
    world.x = GetNode()->Position().x;
    shadow->SetPosition(world);
}
