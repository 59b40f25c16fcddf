/*
 * Aims a barrel at the rival, launches projectiles and tests whether the rival is in front and
 * near enough. The functions keep no state; a missing barrel, rival or animator gives a neutral
 * result. A shot passes through Fire, which lines a copy up with the firing point, and then
 * Detach, which hangs it outside the car.
 */
#include "game/battle/weapons/RangedKit.h"

#include "game/app/ResourcesManager.h"
#include "game/battle/ICarBody.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"

#include <algorithm>
#include <cmath>

namespace RangedKit {

AudioSourcePanel RoofSource(bool isPlayer) {
    return isPlayer ? AudioSourcePanel::PlayerRoofSound : AudioSourcePanel::EnemyRoofSound;
}

float AimAngle(const rt::Node* barrel, const rt::Node* rival, bool isPlayer) {
    if (barrel == nullptr || rival == nullptr) {
        return 0.0f;
    }
    // Enemy example: barrel at (10, 0) and rival at (0, 2) give d = (10, -2), an angle of about
    // -11.3. As d.x is above 0 it is negated, so the mirrored barrel rises by 11.3 degrees.
    rt::Vec2 d = isPlayer ? rival->Position() - barrel->Position() : barrel->Position() - rival->Position();
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= 0.0f) {
        return 0.0f;
    }
    d = rt::Vec2{d.x / length, d.y / length};
    const float a = std::atan2(d.y, d.x) * 57.29578f;
    const bool keep = (isPlayer && d.x > 0.0f) || (!isPlayer && d.x <= 0.0f);
    return std::clamp(keep ? a : -a, kAimMin, kAimMax);
}

void Aim(rt::Node* barrel, const rt::Node* rival, bool isPlayer) {
    if (barrel == nullptr || rival == nullptr) {
        return;
    }
    barrel->SetLocalEuler(rt::Vec3(0.0f, 0.0f, AimAngle(barrel, rival, isPlayer)));
}

void Detach(rt::Node* node, rt::Node* weapon, int depth) {
    if (node == nullptr) {
        return;
    }
    rt::Node* target = weapon;
    for (int i = 0; i < depth && target != nullptr; ++i) {
        target = target->Parent();
    }
    // A shallower tree than the arena's would leave the shot inside the car and make it move
    // with it; keep climbing until no car is above.
    while (target != nullptr && target->GetComponentInParent<ICarBody>() != nullptr) {
        target = target->Parent();
    }
    // Reparenting keeps position and plane angle but not a mirror above, so the flight direction
    // is put back explicitly: a shot from the mirrored enemy car must still fly toward the player.
    const rt::Vec2 right = node->Right();
    // The right axis must be read before this call, since leaving a mirrored parent can change it.
    node->SetParent(target, true);
    const float angle = std::atan2(right.y, right.x) * 57.29578f;
    node->SetLocalEuler(rt::Vec3(0.0f, 0.0f, 0.0f));
    node->SetAngle(angle);
    const rt::Vec2 now = node->Right();
    // For unit vectors this is the cosine of the angle between them, so 0.99 tolerates about 8
    // degrees before the half turn about y is applied.
    if (now.x * right.x + now.y * right.y < 0.99f) {
        node->SetLocalEuler(rt::Vec3(0.0f, 180.0f, 0.0f));
        node->SetAngle(angle);
    }
}

rt::Node* Fire(const std::string& name, rt::Node* firePoint, rt::Node* weapon, int depth) {
    if (firePoint == nullptr || firePoint->GetScene() == nullptr) {
        return nullptr;
    }
    const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Weapon", name);
    if (model == nullptr) {
        return nullptr;
    }
    rt::Node* shot = model->Instantiate(*firePoint->GetScene(), firePoint);
    // Keeps the template's own z. The pose must be set before Detach, which takes the flight
    // direction from the shot's current right axis.
    shot->SetLocalPosition(rt::Vec3(0.0f, 0.0f, shot->LocalPosition().z));
    shot->SetLocalEuler(rt::Vec3(0.0f, 0.0f, 0.0f));
    Detach(shot, weapon, depth);
    return shot;
}

bool InReach(const rt::Node* weapon, const rt::Node* rival, float reach) {
    if (weapon == nullptr || rival == nullptr) {
        return false;
    }
    const rt::Vec2 to = rival->Position() - weapon->Position();
    const rt::Vec2 right = weapon->Right();
    if (right.x * to.x + right.y * to.y <= 0.0f) {
        return false;
    }
    // Comparing squares avoids a root: with reach 5, an offset of (3, 4) gives 25 <= 25 and still
    // counts.
    return to.x * to.x + to.y * to.y <= reach * reach;
}

float Speed(const rt::Animator* animator) {
    return animator != nullptr ? animator->speed : 0.0f;
}

void SetSpeed(rt::Animator* animator, float speed) {
    if (animator != nullptr) {
        animator->speed = speed;
    }
}

} // namespace RangedKit
