#pragma once

#include "game/battle/FightMember.h"
#include "game/data/WeaponConfig.h"
#include "runtime/core/Handle.h"

#include <vector>

namespace rt {
class Animator;
class AudioSource;
} // namespace rt

// Rear-mount gadgets that strengthen their own car on a cool-down from their config row: heal
// (70001), attack up (70002), defence up (70003), or one of the three at random (10008).
// value is the percent strength from mounting; the buff runs as the row's attributes say.
enum class BuffCast { Heal, AttackUp, DefenseUp };

struct BuffGadgetDef {
    int id = 70002;
    BuffCast cast = BuffCast::AttackUp;
    const char* animChild = "buff";   // plays "isPlay" for a second on each cast
    bool firstAtOnce = true;          // false: the first cast after one full cool-down
};

class BuffGadget : public FightMember {
public:
    static constexpr float PlayTime = 1.0f;   // s the animation flag stays up

    explicit BuffGadget(const BuffGadgetDef& def) : def(def) {}

    void Init(bool isPlayer, float attack);
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void Update() override;

    float Cd() const { return cd; }

private:
    void Cast();

    const BuffGadgetDef def;
    float cd = 0.0f;     // s between casts
    float time = 0.0f;   // s on the cool-down clock
    float value = 0.0f;
    BuffAttributes attributes;
    rt::Handle<rt::Animator> animator;
    rt::Handle<rt::AudioSource> source;
};

class Weapon_70001 : public BuffGadget {
public:
    Weapon_70001()
        : BuffGadget(BuffGadgetDef{.id = 70001, .cast = BuffCast::Heal, .animChild = "70001", .firstAtOnce = false}) {}
};

class Weapon_70002 : public BuffGadget {
public:
    Weapon_70002() : BuffGadget(BuffGadgetDef{}) {}
};

class Weapon_70003 : public BuffGadget {
public:
    Weapon_70003() : BuffGadget(BuffGadgetDef{.id = 70003, .cast = BuffCast::DefenseUp}) {}
};

// The random buff: heal, attack up or defence up, never a heal as the first cast of a fight.
class Weapon_10008 : public FightMember {
public:
    static constexpr int Id = 10008;

    void Init(bool isPlayer, float attack);
    void ChangeGame() override;
    void EndGame() override;

    void Update() override;

    // The kind of the next cast: 0 heal, 1 attack up, 2 defence up.
    int DrawKind();

private:
    float cd = 0.0f;
    float time = 0.0f;
    float value = 0.0f;
    bool isFirst = true;
    std::vector<BuffAttributes> buffAttributes;
    rt::Handle<rt::AudioSource> source;
};
