/*
 * Fires a tag-filtered ray on a repeating cool-down and applies its damage, recoil, sound and
 * visuals. Update runs two clocks: atkTime counts the cool-down and opens the firing window, and
 * time counts that window until Fire is called. Fire looks for the rival along the ray, draws the
 * beam to the hit or to full range, then handles a miss, a hit enemy or a hit player. EndGame
 * closes the window and returns the animation to idle; Awake uses it to set the same starting
 * state.
 */
#include "game/battle/weapons/ShockCannon.h"

#include "game/app/ResourcesManager.h"
#include "game/battle/CombatManager.h"
#include "game/battle/ICarBody.h"
#include "game/battle/ShakeCamera.h"
#include "game/battle/weapons/BoltLine.h"
#include "game/battle/weapons/WeaponKit.h"
#include "game/data/ItemManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/Template.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderServer.h"

#include <string>

RT_REGISTER_COMPONENT(Weapon_70005);

namespace {
constexpr float kEnemyHitLife = 1.0f;    // s the impact stays on a hit enemy
constexpr float kPlayerHitLife = 0.5f;   // s on a hit player
} // namespace

void Weapon_70005::Awake() {
    if (rt::Node* child = GetNode()->Find("buff")) {
        animator.Reset(child->GetComponent<rt::Animator>());
    }
    // Both templates are loaded once and kept for all shots. Either may be null: the shot then
    // goes without its beam or impact, and the damage is unaffected.
    effect = ResourcesManager::Initial()->LoadRes<rt::Template>("Effect", "70005_Hit");
    beam = ResourcesManager::Initial()->LoadRes<rt::Template>("Effect", "70005_Beam");
    EndGame();
}

void Weapon_70005::Init(bool isPlayerSide, float attack) {
    isPlayer = isPlayerSide;
    value = attack;
    // Without a row cd keeps its earlier value, 0 at first; the cool-down is then due on every
    // update and the firing window alone paces the shots.
    if (const BuffWeapon* row = ItemManager::Initial()->GetBuffWeapon(Id)) {
        cd = row->cd;
    }
    isGame = false;
    isAtk = false;
}

void Weapon_70005::ChangeGame() {
    isGame = true;
    if (rt::Animator* a = animator.Get()) {
        a->SetBool("IsWait", true);
    }
    // The hum is bound without looping, so it relies on Update calling Play again and again. The
    // hit sound comes from the rival's side.
    source.Reset(WeaponKit::Bind(WeaponKit::RearSource(isPlayer), AudioPanel::dudio_70005_ATk, 0.2f, false));
    bulletAudio.Reset(WeaponKit::Bind(WeaponKit::RearHitSource(isPlayer), AudioPanel::dudio_70005_Hit, 0.3f, false));
}

void Weapon_70005::EndGame() {
    isGame = false;
    isTime = false;
    // Drops a half-finished firing window, so no shot is carried into the next fight; atkTime is
    // left as it stands.
    time = 0.0f;
    if (rt::Animator* a = animator.Get()) {
        a->SetBool("IsAttack", false);
        a->SetBool("IsWait", false);
    }
    isAtk = false;
}

void Weapon_70005::Update() {
    if (!isGame) {
        return;
    }
    atkTime += rt::Time::deltaTime;
    if (cd <= atkTime) {
        // The cool-down restarts when the window opens, not when the shot leaves, so the window
        // does not lengthen the cycle. With cd = 2 the windows open at about 2 s and 4 s, and each
        // shot follows about 0.2 s later.
        atkTime = 0.0f;
        if (rt::Animator* a = animator.Get()) {
            a->SetBool("IsAttack", true);
        }
        isTime = true;
    } else if (!isTime) {
        WeaponKit::Play(source.Get());
        return;
    }
    // Also reached in the frame that opens the window, so that frame's time already counts toward
    // it.
    time += rt::Time::deltaTime;
    if (time >= FireWindow) {
        isAtk = true;
        isTime = false;
        time = 0.0f;
        if (rt::Animator* a = animator.Get()) {
            a->SetBool("IsAttack", false);
        }
        // The hum stops for the shot; isAtk is false again by the check below, which plays it anew
        // in the same frame.
        WeaponKit::Stop(source.Get());
        Fire();
        isAtk = false;
    }
    if (!isAtk) {
        WeaponKit::Play(source.Get());
    }
}

void Weapon_70005::ShowBeam(rt::Vec2 end) const {
    if (beam == nullptr) {
        return;
    }
    // Created without a parent, so the beam stays where it was fired while the car moves on.
    rt::Node* ray = beam->Instantiate(*GetScene(), nullptr);
    const rt::Vec2 start = GetNode()->Position();
    ray->SetPosition(start);
    for (BoltLine* line : ray->GetComponentsInChildren<BoltLine>()) {
        // The ray node already stands at start, so the end point is passed as an offset: from (2,
        // 1) to (9, 1) it is (7, 0).
        line->SetPosition(1, end - start);
    }
    GetScene()->Destroy(ray, BeamLife);
}

void Weapon_70005::Fire() {
    ++shots;
    rt::Scene* scene = GetScene();
    rt::Node* target = nullptr;
    const std::string rivalTag = WeaponKit::RivalTag(isPlayer);
    // End point of a miss: a cannon at (2, 1) facing along +x draws its beam to (27, 1).
    rt::Vec2 end = GetNode()->Position() + GetNode()->Right() * Range;
    for (const rt::RaycastHit2D& hit :
         scene->System<rt::PhysicsWorld>().RayCastAll(GetNode()->Position(), GetNode()->Right(), Range)) {
        rt::Node* node = hit.collider != nullptr ? hit.collider->GetNode() : nullptr;
        if (node != nullptr && node->tag == rivalTag) {
            target = node;
            end = hit.point;
            break;
        }
    }
    ShowBeam(end);
    ICarBody* playerCar = WeaponKit::Body(true);
    ICarBody* enemyCar = WeaponKit::Body(false);
    // The cast drops the fraction, so an attack of 12.9 deals 12.
    const int damage = static_cast<int>(value);
    if (target == nullptr) {
        Shake();
        if (playerCar != nullptr) playerCar->AddForce(Recoil);
        WeaponKit::PlayFromStart(bulletAudio.Get());
        return;
    }
    // Parented to the target so that the impact moves with what was hit.
    rt::Node* impact = effect != nullptr ? effect->Instantiate(*scene, target) : nullptr;
    // The loop accepts only the rival's tag, which is either "Enemy" or "Player", so the else
    // branch is always a hit player.
    if (target->tag == "Enemy") {
        if (enemyCar != nullptr) enemyCar->AddForce(-Recoil);
        Shake();
        if (playerCar != nullptr) playerCar->AddForce(Recoil);
        WeaponKit::PlayFromStart(bulletAudio.Get());
        if (impact != nullptr) {
            impact->SetLocalEuler(rt::Vec3{0.0f, 0.0f, 0.0f});
            scene->Destroy(impact, kEnemyHitLife);
        }
        CombatManager::Initial()->EnemyTrueDamage(damage, TheInjuryType::Remote);
    } else {
        if (playerCar != nullptr) playerCar->AddForce(Recoil);
        Shake();
        if (enemyCar != nullptr) enemyCar->AddForce(Recoil);
        WeaponKit::PlayFromStart(bulletAudio.Get());
        if (impact != nullptr) {
            impact->SetLocalEuler(rt::Vec3{0.0f, 90.0f, 0.0f});
            scene->Destroy(impact, kPlayerHitLife);
        }
        CombatManager::Initial()->PlayerTrueDamage(damage, TheInjuryType::Remote);
    }
}

void Weapon_70005::Shake() const {
    const rt::Camera* camera = GetScene()->System<rt::RenderServer>().MainCamera();
    if (camera == nullptr) {
        return;
    }
    // Enabling the component is all that happens here; a camera without it gives no shake, and the
    // shot goes on.
    if (Shake70005* shake = camera->GetNode()->GetComponent<Shake70005>()) {
        shake->SetEnabled(true);
    }
}
