#pragma once

#include "game/battle/weapons/ContactWeapon.h"
#include "runtime/core/Handle.h"

namespace rt {
class AudioSource;
class Node;
} // namespace rt

// A spinning blade on the front mount: true damage (defence ignored) at first touch of the fight
// and then once per 0.2 s of contact, a small lift on every hit.
struct SpinnerDef {
    const char* hitEffect = "HitEffect_10004";   // "Effect" folder
    float hitInterval = 0.2f;                    // s of contact between hits
    float spinPerFrame = 100.0f;                 // degrees clockwise, every frame (fixed 60 fps)
    float liftY = 3.0f;                          // impulse, AddForce(0, y)
};

class SpinnerWeapon : public ContactWeapon {
public:
    explicit SpinnerWeapon(const SpinnerDef& def) : def(def), moveTime(def.hitInterval) {}

    void Init(bool isPlayer, int attack);
    void ChangeGame() override;
    void EndGame() override;

    void Update() override;
private:
    void Touch(rt::Collider2D* other) override;
    void Parted() override;

    const SpinnerDef def;
    int attack = 0;
    rt::Handle<rt::Node> obj;   // hit effect, under the mount node (the blade turns)
    float moveTime;             // s since the last hit
    rt::Handle<rt::AudioSource> attackAudio;
};

class Weapon_10004 : public SpinnerWeapon {
public:
    Weapon_10004() : SpinnerWeapon(SpinnerDef{}) {}
};

class Weapon_30004 : public SpinnerWeapon {
public:
    Weapon_30004() : SpinnerWeapon(SpinnerDef{.hitEffect = "HitEffect_30004"}) {}
};
