#pragma once

#include "game/battle/bosses/BossDriver.h"
#include "runtime/core/Handle.h"

namespace rt {
class Animator;
class AudioSource;
}

// The fixed scorpion tower. Besides its mounted weapons it stings: after every 4 s of rest it
// raises the sting for 3.5 s, and from 1.7 s to 2.9 s into that it strikes a player within 4
// units every 0.2 s as ranged damage. Its sting damage is the 11001 entry's level on that
// weapon's ladder; the entry itself is not mounted.
class EnemyBoos_30001 : public BossDriver {
public:
    static constexpr int StingWeapon = 11001;
    static constexpr float RestTime = 4.0f;          // s between attacks
    static constexpr float StingFrom = 1.7f;         // s into the attack
    static constexpr float StingTo = 2.9f;
    static constexpr float SoundEnd = 3.0f;
    static constexpr float AttackEnd = 3.5f;
    static constexpr float StingInterval = 0.2f;     // s between stings
    static constexpr float StingReach = 4.0f;        // units, boss to player
    static constexpr float SoundVolume = 0.2f;

    int attack = 0;
    rt::Handle<rt::Animator> animator;
    rt::Handle<rt::AudioSource> attackAudio;
    bool isAtk = false;
    float atkTime = 0.0f;
    float atkInterval = 0.0f;
    float stingOutTime = 0.0f;

    EnemyBoos_30001() : BossDriver("Explosion_car") {}

    void Init(const CheckPoin& poin, rt::Node* shadowNode) override;
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void Update() override;

private:
    void Sting();
};
