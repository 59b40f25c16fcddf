/*
 * Implements four barrel guns on a common base that keeps the side, the attack, the rival and the
 * sounds. Awake finds the parts, Init sets the side and binds the sounds, and ChangeGame sets the
 * rival and starts the animator. Three of the guns use the animator's speed as their on/off switch
 * through Running, while Weapon_60003 uses isGame. Each Update then aims, runs its own timer and
 * gives every shot it makes a bullet component carrying the side and attack.
 */
#include "game/battle/weapons/BarrelGuns.h"

#include "game/battle/weapons/Projectiles.h"
#include "game/battle/weapons/RangedKit.h"
#include "game/battle/weapons/WeaponKit.h"
#include "game/data/ConfigManager.h"
#include "game/services/AudioManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"

RT_REGISTER_COMPONENT(Weapon_10009);
RT_REGISTER_COMPONENT(Weapon_60001);
RT_REGISTER_COMPONENT(Weapon_60003);
RT_REGISTER_COMPONENT(Weapon_60005);

namespace {

constexpr int kRoofDepth = 6;   // the roof weapon's ancestor outside the car

rt::Animator* FrozenAnimator(rt::Node* node) {
    rt::Animator* a = node != nullptr ? node->GetComponent<rt::Animator>() : nullptr;
    RangedKit::SetSpeed(a, 0.0f);
    return a;
}

} // namespace

// ---- shared

void BarrelGun::Init(bool isPlayerSide, int attackValue) {
    isPlayer = isPlayerSide;
    attack = attackValue;
    // Comes last because the guns' BindSounds read isPlayer to choose the sound source.
    BindSounds();
}

void BarrelGun::ChangeGame() {
    // Besides starting the animation, this is what makes Running true; a speed change from
    // elsewhere would also stop the gun.
    RangedKit::SetSpeed(animator.Get(), 1.0f);
    rival.Reset(WeaponKit::Rival(isPlayer));
    OnChangeGame();
}

void BarrelGun::EndGame() {
    RangedKit::SetSpeed(animator.Get(), 0.0f);
    OnEndGame();
}

bool BarrelGun::Running() const {
    // The exact comparison holds because ChangeGame sets 1.0f itself. At any other speed the
    // timers stand still and nothing is fired.
    return RangedKit::Speed(animator.Get()) == 1.0f;
}

rt::Node* BarrelGun::Shoot(const char* name) {
    rt::Node* shot = RangedKit::Fire(name, firePoint.Get(), GetNode(), kRoofDepth);
    // The sound plays even when no shot was made; callers must check the returned node before
    // adding a bullet.
    WeaponKit::PlayFromStart(attackAudio.Get());
    return shot;
}

// ---- 10009

void Weapon_10009::Awake() {
    animator.Reset(FrozenAnimator(GetNode()));
    // The whole weapon turns here, while the other guns turn only their "Barrel" child.
    barrel.Reset(GetNode());
    firePoint.Reset(GetNode()->Find("BulletPos"));
}

void Weapon_10009::BindSounds() {
    attackAudio.Reset(WeaponKit::Bind(RangedKit::RoofSource(isPlayer), AudioPanel::dudio_10009_ATK, 0.3f, false));
    AudioManager* audio = AudioManager::Initial();
    // The hit sound belongs to the side being hit, so the player's gun registers it as the enemy's
    // hit sound and the enemy's gun as the player's.
    if (isPlayer) {
        bulletAudio.Reset(audio->AddCombatSound(AudioSourcePanel::EnemyHitSound, AudioPanel::dudio_10009_Hit, 0.3f, false));
        audio->SetEnemyHit(bulletAudio.Get());
    } else {
        bulletAudio.Reset(audio->AddCombatSound(AudioSourcePanel::PlayerHitSound, AudioPanel::dudio_10009_Hit, 0.3f, false));
        audio->SetPlayerHit(bulletAudio.Get());
    }
}

void Weapon_10009::Update() {
    if (!Running()) {
        return;
    }
    RangedKit::Aim(barrel.Get(), rival.Get(), isPlayer);
    atkTime -= rt::Time::deltaTime;
    if (WeaponKit::Due(atkTime)) {
        if (rt::Node* shot = Shoot("Bullet_10009")) {
            shot->AddComponent<Bullet_10009>()->Init(isPlayer, attack);
        }
        // Set, not added to, so a late frame is not made up for: a timer caught at -0.01 still
        // restarts from 0.83.
        atkTime = 0.83f;
    }
}

// ---- 60001

void Weapon_60001::Awake() {
    barrel.Reset(GetNode()->Find("Barrel"));
    animator.Reset(FrozenAnimator(barrel.Get()));
    firePoint.Reset(GetNode()->Find("Barrel/BulletPos"));
}

void Weapon_60001::BindSounds() {
    attackAudio.Reset(WeaponKit::Bind(RangedKit::RoofSource(isPlayer), AudioPanel::ATK_60001, 0.1f, false));
}

void Weapon_60001::Update() {
    if (!Running()) {
        return;
    }
    animtorTime -= rt::Time::deltaTime;
    // The shot leaves 0.1 s before the cycle ends, about 0.475 s into the 0.575 s. The condition
    // stays true for that last 0.1 s, so isLaunch limits it to one shot until the timer restarts.
    if (WeaponKit::Due(animtorTime - 0.1f) && isLaunch) {
        isLaunch = false;
        if (rt::Node* shot = Shoot("Bullet_60001")) {
            shot->AddComponent<Bullet_60001>()->Init(isPlayer, attack);
        }
        // Aiming only after the shot keeps the barrel still for the rest of the cycle; each shot
        // leaves at the angle set after the one before.
        RangedKit::Aim(barrel.Get(), rival.Get(), isPlayer);
    }
    if (WeaponKit::Due(animtorTime)) {
        animtorTime = 0.575f;
        isLaunch = true;
    }
}

// ---- 60003

void Weapon_60003::Awake() {
    barrel.Reset(GetNode()->Find("Barrel"));
    // The speed is left alone here, since this gun's attack is driven by the "IsATK" flag.
    animator.Reset(barrel.Get() != nullptr ? barrel.Get()->GetComponent<rt::Animator>() : nullptr);
    if (rt::Animator* a = animator.Get()) {
        a->SetBool("IsATK", false);
    }
    firePoint.Reset(GetNode()->Find("Barrel/BulletPos"));
}

void Weapon_60003::BindSounds() {
    attackAudio.Reset(WeaponKit::Bind(RangedKit::RoofSource(isPlayer), AudioPanel::ATK_60003, 0.3f, false));
}

void Weapon_60003::Update() {
    if (!isGame) {
        return;
    }
    RangedKit::Aim(barrel.Get(), rival.Get(), isPlayer);
    // Keeps counting during the 0.36 s wind-up, so shots come about 3 s apart, not 3.36.
    attackTime += rt::Time::deltaTime;
    if (attackTime >= 3.0f) {
        attackTime = 0.0f;
        isATK = true;
    }
    if (!isATK) {
        return;
    }
    if (rt::Animator* a = animator.Get()) {
        a->SetBool("IsATK", true);
    }
    animtorTime += rt::Time::deltaTime;
    if (animtorTime >= 0.36f) {
        if (rt::Node* shot = RangedKit::Fire("Bullet_60003", firePoint.Get(), GetNode(), kRoofDepth)) {
            shot->AddComponent<Bullet_60003>()->Init(isPlayer, attack);
        }
        isATK = false;
        animtorTime = 0.0f;
        WeaponKit::PlayFromStart(attackAudio.Get());
        if (rt::Animator* a = animator.Get()) {
            a->SetBool("IsATK", false);
        }
    }
}

void Weapon_60003::OnEndGame() {
    isGame = false;
    // Drops a wind-up in progress, so it does not carry on if isGame is set again.
    isATK = false;
    if (rt::Animator* a = animator.Get()) {
        a->SetBool("IsATK", false);
    }
}

// ---- 60005

void Weapon_60005::Awake() {
    barrel.Reset(GetNode()->Find("Barrel"));
    animator.Reset(FrozenAnimator(barrel.Get()));
    firePoint.Reset(GetNode()->Find("Barrel/BulletPos"));
}

void Weapon_60005::BindSounds() {
    attackAudio.Reset(WeaponKit::Bind(RangedKit::RoofSource(isPlayer), AudioPanel::ATK_60005, 0.1f, false));
    AudioManager* audio = AudioManager::Initial();
    if (isPlayer) {
        bulletAudio.Reset(audio->AddCombatSound(AudioSourcePanel::EnemyHitSound, AudioPanel::dudio_60005_Hit, 0.3f, false));
        audio->SetEnemyHit(bulletAudio.Get());
    } else {
        bulletAudio.Reset(audio->AddCombatSound(AudioSourcePanel::PlayerHitSound, AudioPanel::dudio_60005_Hit, 0.3f, false));
        audio->SetPlayerHit(bulletAudio.Get());
    }
}

void Weapon_60005::OnChangeGame() {
    // The whole table is walked: a repeated id takes its last row.
    for (const Weapon& row : ConfigManager::Initial()->ConfigWeapon.weapon) {
        // Rows without attributes are passed over, so they do not clear a value already found:
        // rows holding 5, nothing and 8 end with 8.
        if (row._id == 60005 && !row.specialAttributes.empty()) {
            special = row.specialAttributes[0];
        }
    }
}

void Weapon_60005::Update() {
    if (!Running()) {
        return;
    }
    RangedKit::Aim(barrel.Get(), rival.Get(), isPlayer);
    time -= rt::Time::deltaTime;
    if (WeaponKit::Due(time)) {
        if (rt::Node* shot = Shoot("Bullet_60005")) {
            shot->AddComponent<Bullet_60005>()->Init(isPlayer, attack, special);
        }
        if (rt::Node* flash = WeaponKit::MakeEffect("AttackEffect_60005", firePoint.Get(), true)) {
            // The flash lasts longer than the 1.325 s reload, so two can be present at once; each
            // has its own timed removal.
            GetScene()->Destroy(flash, 2.0f);
        }
        time = 1.325f;
    }
}
