/*
 * Alternates between two timed phases, with isAtk choosing which clock runs: atkInterval during
 * rest, atkTime during the attack. Init reads the sting's damage from the entries, ChangeGame
 * opens Update and takes the player, and EndGame closes it. Within the attack a third clock,
 * stingOutTime, spaces the strikes.
 */
#include "game/battle/bosses/EnemyBoos_30001.h"

#include "game/battle/CombatManager.h"
#include "game/battle/bosses/BossWeapons.h"
#include "game/data/ItemManager.h"
#include "game/services/AudioManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"

RT_REGISTER_COMPONENT(EnemyBoos_30001);

void EnemyBoos_30001::Awake() {
    rt::Node* boss = GetNode();
    one = boss->Find("MountPoint/One");
    two = boss->Find("MountPoint/Two");
    three = boss->Find("MountPoint/Three");
    animator.Reset(boss->GetComponent<rt::Animator>());
    if (animator) {
        // Holds the pose until ChangeGame sets the speed to 1.
        animator->speed = 0.0f;
        animator->SetBool("atk", false);
    }
    attackAudio.Reset(AudioManager::Initial()->AddCombatSound(AudioSourcePanel::EnemyRoofSound, AudioPanel::ATK_30001,
                                                              SoundVolume, false));
}

void EnemyBoos_30001::Init(const CheckPoin& poin, rt::Node* shadowNode) {
    for (const EW& entry : poin.ew) {
        if (entry.weaponID == StingWeapon) {
            // Without a ladder row the sting stays at 0, which the damage model lifts to 1.
            const WeaponUpgrade* row = ItemManager::Initial()->GetWeaponUpgrade(StingWeapon, entry.attack);
            attack = row != nullptr ? row->upgradeAttack : 0;
            continue;
        }
        BossWeapons::TurnRound(BossWeapons::Mount(GetNode(), BossMountDef{}, entry).weapon);
    }
    GetNode()->tag = "Enemy";
    PlaceShadow(shadowNode, false);
}

void EnemyBoos_30001::ChangeGame() {
    if (animator) animator->speed = 1.0f;
    isGame = true;
    TakePlayer();
}

void EnemyBoos_30001::EndGame() {
    isGame = false;
    // The speed stays at 1, so the animator can still act on the cleared flag.
    if (animator) animator->SetBool("atk", false);
}

void EnemyBoos_30001::Update() {
    if (!isGame) {
        return;
    }
    const float dt = rt::Time::deltaTime;
    if (!isAtk) {
        atkInterval += dt;
        if (atkInterval >= RestTime) {
            atkInterval = 0.0f;
            // Full, so the first sting can land in the window's first frame.
            stingOutTime = StingInterval;
            if (animator) animator->SetBool("atk", true);
            isAtk = true;
        }
        // The attack clock starts on the next frame, so atkTime counts none of the rest.
        return;
    }
    atkTime += dt;
    if (atkTime >= StingFrom && atkTime <= StingTo) {
        if (attackAudio && !attackAudio->IsPlaying()) attackAudio->Play();
        stingOutTime += dt;
        // The clock restarts at 0 instead of keeping the excess, so long frames space the strikes
        // out: at 0.15 s a frame, one lands every 0.3 s.
        if (stingOutTime >= StingInterval) {
            Sting();
            stingOutTime = 0.0f;
        }
    }
    if (atkTime >= SoundEnd && attackAudio) {
        attackAudio->Stop();
    }
    if (atkTime >= AttackEnd) {
        if (attackAudio) attackAudio->Stop();
        if (animator) animator->SetBool("atk", false);
        // Each phase clears its own clock as it ends; one full cycle is 4.0 + 3.5 = 7.5 s, plus
        // frame overshoot.
        atkTime = 0.0f;
        isAtk = false;
    }
}

void EnemyBoos_30001::Sting() {
    // The timers, sound and animation run on without a player; only the strike is skipped.
    if (!player) {
        return;
    }
    const rt::Vec2 a = GetNode()->Position();
    const rt::Vec2 b = player->Position();
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // Squares are compared, so no root is needed: offsets of 3 and 2 give 13, within 16, and hit;
    // 3 and 3 give 18 and miss.
    if (dx * dx + dy * dy <= StingReach * StingReach) {
        CombatManager::Initial()->PlayerReduceHP(attack, TheInjuryType::Remote, false, 0.0f);
    }
}
