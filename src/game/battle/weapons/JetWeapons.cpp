/*
 * Deals short-range damage on timers instead of through projectiles, and swings a nozzle. For the
 * jets, Init stores side and damage and binds the sound, then ChangeGame looks up the rival and
 * sets the animator to speed 1. Update reads that speed as its running flag, so EndGame halts
 * animation and damage together by setting it to 0. Both jets count down with the frame time, test
 * the reach and share Burn for the blow. The nozzle keeps its own isGame flag and shares no state
 * with the jets.
 */
#include "game/battle/weapons/JetWeapons.h"

#include "game/battle/ICarBody.h"
#include "game/battle/weapons/RangedKit.h"
#include "game/battle/weapons/WeaponKit.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"

RT_REGISTER_COMPONENT(Weapon_60004);
RT_REGISTER_COMPONENT(Weapon_11001);
RT_REGISTER_COMPONENT(Weapon_Drill_11001);

namespace {

// The jets' push: the enemy forward and up, the player back and up.
void Burn(bool isPlayer, int attack) {
    WeaponKit::ReduceHP(isPlayer, attack, TheInjuryType::Remote);
    // Without a rival body the damage above still counts and only the push is dropped.
    if (ICarBody* body = WeaponKit::RivalBody(isPlayer)) {
        body->DrillAddForce(isPlayer ? 10.0f : -10.0f, 10.0f);
    }
}

} // namespace

// ---- 60004

void Weapon_60004::Awake() {
    barrel.Reset(GetNode()->Find("Barrel"));
    if (rt::Node* b = barrel.Get()) {
        animator.Reset(b->GetComponent<rt::Animator>());
    }
    RangedKit::SetSpeed(animator.Get(), 0.0f);
    firePoint.Reset(GetNode()->Find("Barrel/BulletPos"));
}

void Weapon_60004::Init(bool isPlayerSide, int attackValue) {
    isPlayer = isPlayerSide;
    attack = attackValue;
    attackAudio.Reset(WeaponKit::Bind(RangedKit::RoofSource(isPlayer), AudioPanel::ATK_60004, 0.4f, true));
}

void Weapon_60004::ChangeGame() {
    RangedKit::SetSpeed(animator.Get(), 1.0f);
    target.Reset(WeaponKit::Rival(isPlayer));
    if (effect.Get() == nullptr) {
        effect.Reset(WeaponKit::MakeEffect("HitEffect_60004", firePoint.Get(), true));
    }
    WeaponKit::Play(attackAudio.Get());
    if (hitEffect.Get() == nullptr) {
        hitEffect.Reset(WeaponKit::MakeEffect("60004Hit", target.Get(), false));
    }
}

void Weapon_60004::EndGame() {
    // The looping jet sound ends with the fight's sounds when the result shows.
    RangedKit::SetSpeed(animator.Get(), 0.0f);
    WeaponKit::Show(effect, false);
    WeaponKit::Show(hitEffect, false);
}

void Weapon_60004::Update() {
    if (RangedKit::Speed(animator.Get()) != 1.0f) {
        return;
    }
    animtorTime -= rt::Time::deltaTime;
    if (WeaponKit::Due(animtorTime) && isLaunch) {
        isLaunch = false;
        if (RangedKit::InReach(GetNode(), target.Get(), kReach)) {
            Burn(isPlayer, attack);
            WeaponKit::Show(hitEffect, true);
        } else {
            // Reach is tested only when a tick is due, so the impact can linger for about 0.2 s
            // after the rival has left.
            WeaponKit::Show(hitEffect, false);
        }
    }
    // Re-arms in the same frame as the burn. The timer is set, not added to, so a late frame's
    // overshoot does not carry into the next tick.
    if (WeaponKit::Due(animtorTime)) {
        animtorTime = 0.2f;
        isLaunch = true;
    }
    RangedKit::Aim(barrel.Get(), target.Get(), isPlayer);
}

// ---- 11001

void Weapon_11001::Awake() {
    animator.Reset(GetNode()->GetComponent<rt::Animator>());
    RangedKit::SetSpeed(animator.Get(), 0.0f);
}

void Weapon_11001::Init(bool isPlayerSide, int attackValue) {
    isPlayer = isPlayerSide;
    attack = attackValue;
    attackAudio.Reset(WeaponKit::Bind(RangedKit::RoofSource(isPlayer), AudioPanel::ATK_11001, 0.3f, true));
}

void Weapon_11001::ChangeGame() {
    RangedKit::SetSpeed(animator.Get(), 1.0f);
    target.Reset(WeaponKit::Rival(isPlayer));
}

void Weapon_11001::EndGame() {
    RangedKit::SetSpeed(animator.Get(), 0.0f);
}

void Weapon_11001::Update() {
    if (RangedKit::Speed(animator.Get()) != 1.0f) {
        return;
    }
    cdTime -= rt::Time::deltaTime;
    if (!isAtk) {
        if (cdTime > 0.0f) {
            return;
        }
        isAtk = true;
        // Starting at 0.4 makes a hit due in the burst's first frame. With the rival in reach
        // throughout, hits fall at about 0, 0.4, 0.8 and 1.2 s, four in a 1.3 s burst.
        atkTime = 0.4f;
        cdTime = 1.3f;
        WeaponKit::Play(attackAudio.Get());
    }
    atkTime += rt::Time::deltaTime;
    // Out of reach atkTime keeps growing, so the hit lands in the first frame of the burst that
    // finds the rival in reach.
    if (WeaponKit::Due(0.4f - atkTime) && RangedKit::InReach(GetNode(), target.Get(), kReach)) {
        Burn(isPlayer, attack);
        atkTime = 0.0f;
    }
    if (cdTime <= 0.0f) {
        isAtk = false;
        cdTime = 1.0f;
        WeaponKit::Stop(attackAudio.Get());
    }
}

// ---- the nozzle sway

void Weapon_Drill_11001::Start() {
    num = rt::Random::Range(-22.0f, 7.0f);
    p = -7.0f;
    JoinFight();
}

void Weapon_Drill_11001::Update() {
    if (!isGame) {
        return;
    }
    const float step = kTurnSpeed * rt::Time::deltaTime;
    if (p < num) {
        // The step is cut off at num so that p lands on it exactly, which the equality test below
        // needs. At 0.02 s a frame the step is 0.3 degrees: from -7.1 towards -7 it stops at -7
        // instead of passing to -6.8.
        p = p + step < num ? p + step : num;
    } else if (p > num) {
        p = p - step > num ? p - step : num;
    }
    // A target of exactly 0 would never count as reached by the sign tests alone.
    if ((num > 0.0f && num <= p) || (num < 0.0f && num >= p) || num == p) {
        num = rt::Random::Range(-22.0f, 7.0f);
    }
    GetNode()->SetLocalEuler(rt::Vec3(0.0f, 0.0f, p));
}
