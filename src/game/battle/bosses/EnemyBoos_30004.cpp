/*
 * Prepares a wheeled boss on top of Enemy: Init sets its mass, weapons, shadow and tags and leaves
 * it idle, and StartDriving later switches it to move.
 */
#include "game/battle/bosses/EnemyBoos_30004.h"

#include "game/battle/bosses/BossWeapons.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/physics/Rigidbody2D.h"

RT_REGISTER_COMPONENT(EnemyBoos_30004);

void EnemyBoos_30004::Init(const CheckPoin& poin, rt::Node* shadowNode) {
    rt::Node* boss = GetNode();
    carID = poin.carID;
    weight = static_cast<float>(poin.weight);
    if (rig) rig->SetMass(weight);
    for (const EW& entry : poin.ew) {
        if (BossWeapons::Slot(entry.weaponPoint) == 0) {
            // Only the ladder changes: the model placed is still entry.weaponID, while
            // entry.attack picks the level on 10004.
            BossWeapons::Mount(boss, BossMountDef{}, entry, FrontLadder);
            continue;
        }
        const BossWeapon placed = BossWeapons::Mount(boss, BossMountDef{}, entry);
        if (placed.fromTemplate) {
            BossWeapons::TurnRound(placed.weapon);
        }
    }
    form = EnemyForm::idle;
    boss->tag = "Enemy";
    shadow.Reset(shadowNode);
    if (shadowNode != nullptr) {
        shadowNode->SetLocalScale({ShadowScaleX, 1.0f, 1.0f});
        FollowShadow();
    }
    for (auto [motor, joint] : Motors()) {
        (void)motor;
        // The wheel nodes get their own tag, so a test for "Enemy" on a wheel's node does not
        // match.
        if (joint != nullptr) joint->GetNode()->tag = "Wheel";
    }
}

void EnemyBoos_30004::StartDriving() {
    form = EnemyForm::move;
    SetPlayer();
    isGame = true;
}
