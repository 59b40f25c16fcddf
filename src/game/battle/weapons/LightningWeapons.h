#pragma once

#include "game/battle/FightMember.h"
#include "runtime/core/Handle.h"

namespace rt {
class AudioSource;
class Node;
} // namespace rt

// A tesla weapon that strikes the rival directly, without a projectile: a burst of 3 or 4
// strikes 0.2 s apart begins 1 s after the fight starts and then every 2 to 3 s. Each strike
// draws a bolt from its strike point to the rival and shows a spark on it.
class LightningWeapon : public FightMember {
public:
    void Init(bool isPlayer, int attack);
    void ChangeGame() override;
    void EndGame() override;

    void Update() override;

    float attackCd = 1.0f;         // s to the next burst
    float attackInterval = 0.2f;   // s to the next strike of the burst
    int attackCount = 0;           // strikes left in the burst
    bool isCreate = false;         // a burst runs
    bool isAttack = false;         // the fight runs

protected:
    virtual void BindSound() = 0;
    virtual void OnChangeGame() {}
    virtual void OnEndGame() {}
    // The bolt and the spark of one strike.
    virtual void ShowStrike(rt::Node* rival) = 0;
    void Strike();

    int attack = 0;
    rt::Handle<rt::Node> target;
    rt::Handle<rt::AudioSource> attackAudio;
};

// The roof tesla coil: its glow "Cannonbarrel/Lighting" shows while the fight runs; bolts leave "Pos".
class Weapon_60007 : public LightningWeapon {
public:
    void Awake() override;
protected:
    void BindSound() override;
    void OnChangeGame() override;
    void OnEndGame() override;
    void ShowStrike(rt::Node* rival) override;
private:
    rt::Handle<rt::Node> lighting;
    rt::Handle<rt::Node> pos;
};

// Boss 30006's own coil: sounds on the boss weapon source, bolts leave the weapon node and the
// spark stands in the scene at the rival's position.
class Weapon_30006 : public LightningWeapon {
protected:
    void BindSound() override;
    void ShowStrike(rt::Node* rival) override;
};
