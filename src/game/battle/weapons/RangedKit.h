#pragma once

#include "game/services/AudioSourcePanel.h"

#include <string>

namespace rt {
class Animator;
class Node;
} // namespace rt

// What the guns, launchers, jets and lightning weapons share beyond WeaponKit: the barrel's
// aim, firing a projectile free of the car, the reach test of the jets.
namespace RangedKit {

constexpr float kAimMax = 70.0f;    // degrees the barrel may turn up
constexpr float kAimMin = -30.0f;   // and down

// The roof source of a side.
AudioSourcePanel RoofSource(bool isPlayer);

// The local angle (degrees) that turns `barrel` toward `rival`, clamped to [kAimMin, kAimMax].
// The enemy's car is mirrored, so its guns measure from the rival to the barrel.
float AimAngle(const rt::Node* barrel, const rt::Node* rival, bool isPlayer);
// Sets the barrel's local rotation to AimAngle (the other two axes 0); nothing without a rival.
void Aim(rt::Node* barrel, const rt::Node* rival, bool isPlayer);

// A copy of "Model/Weapon"/name at firePoint with its pose, moved (keeping its world pose) to
// the weapon's ancestor `depth` levels up, or higher until it is outside the car, so that it
// flies free of the car. Null when the template or the firing point is missing.
rt::Node* Fire(const std::string& name, rt::Node* firePoint, rt::Node* weapon, int depth);
// Moves node to the weapon's ancestor as Fire does.
void Detach(rt::Node* node, rt::Node* weapon, int depth);

// The rival's root lies in front of the weapon (along its right axis) and at most `reach` away.
bool InReach(const rt::Node* weapon, const rt::Node* rival, float reach);

// Speed of an animator, 0 without one.
float Speed(const rt::Animator* animator);
void SetSpeed(rt::Animator* animator, float speed);

} // namespace RangedKit
