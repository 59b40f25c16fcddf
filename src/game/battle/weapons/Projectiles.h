#pragma once

#include "game/data/WeaponConfig.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/physics/CollisionListener.h"

namespace rt {
class AudioSource;
class Node;
} // namespace rt

// A projectile kind: how fast it flies and where its hit effect comes from.
struct BulletDef {
    const char* hitEffect = "HitEffect_60001";   // name of the effect node or template
    bool effectFromFolder = false;   // made from "Effect" under the shot at its first frame (else its own child)
    float speed = 12.0f;             // units/s along the shot's right axis
    float lifetime = 3.0f;           // s
    float effectLife = 0.5f;         // s the shown hit effect stays
};

// A shot in flight: flies straight along its right axis, strikes the first rival car body its
// trigger enters (isEquip: "Enemy", else "Player"), ends at a wall, or after its lifetime. Its own
// side's car, wheels and anything untagged are passed through. The weapon attaches the class to
// a copy of the template of the same name and calls Init.
class Bullet : public rt::Component, public rt::CollisionListener {
public:
    explicit Bullet(const BulletDef& def) : def(def) {}

    void Init(bool isEquip, int attack);

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(rt::Collider2D* other) override;

    bool IsEquip() const { return isEquip; }
    int Attack() const { return attack; }
    bool Spent() const { return spent; }

protected:
    // A rival body was struck: damage, push, sound, extras. The default is the plain shot.
    virtual void Strike(rt::Node* struck);
    virtual void AtWall();
    // The rival's push (x, y) for this kind.
    virtual void Push();
    // Hit effect moved to the shot's parent, shown, destroyed after effectLife.
    void ShowHitEffect();
    void End();

    const BulletDef def;
    bool isEquip = false;
    int attack = 0;
    bool spent = false;   // struck already: later reports of the same step are ignored
    rt::Handle<rt::Node> hitEffect;
};

class Bullet_10009 : public Bullet {
public:
    Bullet_10009() : Bullet(BulletDef{"HitEffect_10009", true, 8.0f}) {}
protected:
    void Strike(rt::Node* struck) override;
};

class Bullet_60001 : public Bullet {
public:
    Bullet_60001() : Bullet(BulletDef{"HitEffect_60001", false, 12.0f}) {}
};

class Bullet_60002 : public Bullet {
public:
    Bullet_60002() : Bullet(BulletDef{"HitEffect_60002", false, 12.0f}) {}
protected:
    void Push() override;
};

class Bullet_60003 : public Bullet {
public:
    Bullet_60003() : Bullet(BulletDef{"HitEffect_60003", true, 8.0f}) {}
protected:
    void Push() override;
};

class Bullet_60005 : public Bullet {
public:
    Bullet_60005() : Bullet(BulletDef{"HitEffect_60005", false, 35.0f}) {}
    void Init(bool isEquip, int attack, const SpecialAttributes& special);
    // r in [1, 100); the special applies when special.probability >= r.
    bool Probability() const;
    float sheep = 35.0f;   // units/s
protected:
    void Strike(rt::Node* struck) override;
    void Push() override;
    SpecialAttributes special;
};

class Bullet_60006 : public Bullet {
public:
    Bullet_60006() : Bullet(BulletDef{"HitEffect_60006", true, 12.0f, 3.0f, 1.0f}) {}
    void Init(bool isEquip, int attack, const SpecialAttributes& special);
    bool Probability() const;
    void Start() override;
protected:
    void Strike(rt::Node* struck) override;
    void AtWall() override;
    void Push() override;
    // The effect is made where the shot is, at the hit.
    void MakeHitEffect();
    SpecialAttributes special;
};

class Bullet_70004 : public Bullet {
public:
    Bullet_70004() : Bullet(BulletDef{"70004_Hit", true, 12.0f, 3.0f, 1.0f}) {}
    // vaule is truncated to an integer; bulletAudio sounds the hit.
    void Init(bool isEquip, float vaule, rt::AudioSource* bulletAudio);
    void Start() override;
protected:
    void Strike(rt::Node* struck) override;
    void AtWall() override;
    void Push() override {}
    rt::Handle<rt::AudioSource> bulletAudio;
};

// The poison a 70004 shell leaves on the car it struck: 50 %, 30 % and 10 % of the shell's value
// at about 1, 2 and 3 s, then it removes its object.
class Buff_70004 : public rt::Component {
public:
    void Init(bool isEquip, int vaule);
    void Update() override;

    int Count() const { return count; }

private:
    bool isEquip = false;   // laid by the player's shell: the enemy is poisoned
    int vaule = 0;
    int count = 0;          // ticks done
    float time = 0.0f;      // s since the last tick
};

// On the shell 60003's hit effect: once shown it ends itself after 1.5 s and sounds once.
class HitEffect_60003 : public rt::Component {
public:
    void OnEnable() override;
private:
    bool shown = false;
};
