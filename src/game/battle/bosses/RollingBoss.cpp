/*
 * Rolls a boss by setting its body's spin, while a separate gear arm copies its position. Awake
 * detaches the arm, Init tags and arms it, and Update moves it. As the arm is no longer the boss's
 * child, it must be destroyed explicitly, which DropGear does from both Die and OnDestroy.
 */
#include "game/battle/bosses/RollingBoss.h"

#include "game/battle/bosses/BossWeapons.h"
#include "game/battle/weapons/BossGearWeapons.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/physics/Rigidbody2D.h"

RT_REGISTER_COMPONENT(EnemyBoos_30002);
RT_REGISTER_COMPONENT(EnemyBoos_30005);

int RollingBoss::RollDirection(float bossX, float playerX) {
    // With the boss at 10, a player at 7 gives 1 and a player at 8 gives -1. There is no 0, so
    // near the target point the boss rocks back and forth.
    return playerX <= bossX - KeepOff ? 1 : -1;
}

void RollingBoss::Awake() {
    rt::Node* boss = GetNode();
    one = boss->Find("MountPoint/One");
    two = boss->Find("MountPoint/Two");
    three = boss->Find("MountPoint/Three");
    rig.Reset(boss->GetComponent<rt::Rigidbody2D>());
    // Has to come before Init, which turns the body by 180 degrees and looks for the arm in
    // gearWeapon.
    if (rt::Node* gear = boss->Find(def.gearWeapon)) {
        gear->SetParent(boss->Parent(), true);
        gearWeapon.Reset(gear);
    }
}

void RollingBoss::Init(const CheckPoin& poin, rt::Node* shadowNode) {
    rt::Node* boss = GetNode();
    attack = poin.attack;
    for (const EW& entry : poin.ew) {
        BossWeapons::Mount(boss, BossMountDef{}, entry);
    }
    // The weapons turn with the body, so they end up facing the player with it.
    boss->SetLocalEuler({0.0f, 180.0f, 0.0f});
    boss->tag = "Enemy";
    PlaceShadow(shadowNode, true);
    if (shadowNode != nullptr) {
        shadowNode->SetLocalScale({ShadowScaleX, 1.0f, 1.0f});
    }
    if (rt::Node* gear = gearWeapon.Get()) {
        gear->tag = "Enemy";
        rt::Component* weapon = gear->AddComponent(def.gearWeapon);
        // The component is created by name, so the cast checks its type; an arm of another type
        // gets no attack value.
        if (auto* arm = dynamic_cast<BossGearWeapon*>(weapon)) {
            arm->Init(attack);
        }
    }
}

void RollingBoss::ChangeGame() {
    TakePlayer();
    rt::Scene* scene = GetScene();
    if (scene == nullptr) {
        return;
    }
    // A repeated ChangeGame replaces the pending start, so two delays never run side by side.
    scene->GetScheduler().Cancel(beginTask);
    beginTask = scene->GetScheduler().After(this, StartDelay, [this] {
        // Marks the task as spent, so EndGame does not cancel an id that has already run.
        beginTask = 0;
        isGame = true;
    });
}

void RollingBoss::EndGame() {
    if (beginTask != 0 && GetScene() != nullptr) {
        // A fight over inside the start delay never starts the roll.
        GetScene()->GetScheduler().Cancel(beginTask);
        beginTask = 0;
    }
    isGame = false;
}

void RollingBoss::Die() {
    DropGear();
    BossDriver::Die();
}

void RollingBoss::Update() {
    FollowShadow();
    if (rt::Node* gear = gearWeapon.Get()) {
        // Local positions can be copied directly because the arm and the boss share a parent.
        gear->SetLocalPosition(GetNode()->LocalPosition());
    }
}

void RollingBoss::FixedUpdate() {
    if (!isGame || !rig || !player) {
        return;
    }
    const int d = RollDirection(GetNode()->Position().x, player->Position().x);
    rig->SetAngularVelocity(static_cast<float>(d) * RollSpeed);
}

void RollingBoss::OnDestroy() {
    DropGear();
    BossDriver::OnDestroy();
}

void RollingBoss::DropGear() {
    rt::Node* gear = gearWeapon.Get();
    if (gear != nullptr && GetScene() != nullptr && !gear->IsDestroyed()) {
        GetScene()->Destroy(gear);
    }
    // Die may already have dropped the arm when OnDestroy calls again; the empty handle makes the
    // second call do nothing.
    gearWeapon.Reset(nullptr);
}
