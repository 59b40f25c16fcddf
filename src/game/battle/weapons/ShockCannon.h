#pragma once

#include "game/battle/FightMember.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <memory>

namespace rt {
class Animator;
class AudioSource;
class Template;
} // namespace rt

// Weapon 70005, a rear shock cannon: it hums through the fight, and every cool-down opens a
// 0.2 s firing window and then fires a 25-unit ray along its right axis. Only tags count on the
// ray: the first collider of the rival's tag takes true damage, walls shield nothing. Every shot
// shakes the camera and kicks the cars, whether it found a target or not.
class Weapon_70005 : public FightMember {
public:
    static constexpr int Id = 70005;
    static constexpr float FireWindow = 0.2f;   // s from "IsAttack" to the shot
    static constexpr float Range = 25.0f;       // units
    static constexpr float Recoil = 40.0f;      // AddForce(x) on the cars
    static constexpr float BeamLife = 0.25f;    // s the ray stays drawn

    void Init(bool isPlayer, float attack);
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void Update() override;

    int Shots() const { return shots; }

private:
    void Fire();
    void Shake() const;
    // Draws the shot's ray from the cannon to `end` (world) for BeamLife seconds.
    void ShowBeam(rt::Vec2 end) const;

    float cd = 0.0f;
    float time = 0.0f;      // s into the firing window
    float atkTime = 0.0f;   // s on the cool-down clock
    float value = 0.0f;
    bool isTime = false;    // the firing window is open
    bool isAtk = false;     // a shot is being resolved
    int shots = 0;
    rt::Handle<rt::Animator> animator;   // on "buff"
    std::shared_ptr<rt::Template> effect;   // "Effect"/"70005_Hit"
    std::shared_ptr<rt::Template> beam;     // "Effect"/"70005_Beam"
    rt::Handle<rt::AudioSource> source;      // the charge hum
    rt::Handle<rt::AudioSource> bulletAudio; // the hit
};
