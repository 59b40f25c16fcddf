/*
 * Builds the mech from an entry list that both public Init overloads pass to the shared one.
 * Entries on "four" arm a node already in the model, and the others go through BossWeapons. The
 * animation runs only between ChangeGame and EndGame.
 */
#include "game/battle/bosses/EnemyBoss_30006.h"

#include "game/battle/CarWeapons.h"
#include "game/battle/bosses/BossWeapons.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"

#include <string>

RT_REGISTER_COMPONENT(EnemyBoss_30006);

namespace {
const BossMountDef kMounts{"MountPoint/one", "MountPoint/two", "MountPoint/three"};
}

void EnemyBoss_30006::Awake() {
    rt::Node* boss = GetNode();
    one = boss->Find(kMounts.one);
    two = boss->Find(kMounts.two);
    three = boss->Find(kMounts.three);
    four = boss->Find("MountPoint/four");
    animator.Reset(boss->GetComponent<rt::Animator>());
    if (animator) animator->speed = 0.0f;
}

void EnemyBoss_30006::Init(const CheckPoin& poin, rt::Node* shadowNode) {
    Init(poin.ew, shadowNode);
}

void EnemyBoss_30006::Init(const WorldBoss& poin, rt::Node* shadowNode) {
    Init(poin.ew, shadowNode);
}

void EnemyBoss_30006::Init(const std::vector<EW>& ew, rt::Node* shadowNode) {
    for (const EW& entry : ew) {
        if (entry.weaponPoint == "four") {
            // Built into the model: no template, and the entry's attack is the damage itself.
            rt::Node* coil = four != nullptr ? four->Find(std::to_string(entry.weaponID)) : nullptr;
            if (coil != nullptr) {
                CarWeapons::Arm(coil, false, entry.weaponID, entry.attack);
            }
            continue;
        }
        BossWeapons::TurnRound(BossWeapons::Mount(GetNode(), kMounts, entry).weapon);
    }
    GetNode()->tag = "Enemy";
    PlaceShadow(shadowNode, true);
}

void EnemyBoss_30006::ChangeGame() {
    if (animator) animator->speed = 1.0f;
    isGame = true;
    TakePlayer();
}

void EnemyBoss_30006::EndGame() {
    if (animator) animator->speed = 0.0f;
    isGame = false;
}

void EnemyBoss_30006::FixedUpdate() {
    // Not gated by isGame, so the shadow also follows the boss's x outside the fight.
    FollowShadow();
}
