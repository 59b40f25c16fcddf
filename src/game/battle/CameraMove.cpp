/*
 * Moves the main camera between three states held in isCamera and isCombat: resting, opening move
 * and following. Launch starts the opening move; Update glides and zooms until the size reaches
 * MaxSize, then sends ChangeGame and follows the cars' midpoint, while LateUpdate sets the size
 * from their distance. CloseCombat stops the following where it is, and Restoration also puts back
 * the home view that Start saved.
 */
#include "game/battle/CameraMove.h"

#include "game/app/MessageManage.h"
#include "game/battle/CombatManager.h"
#include "game/ui/UIManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderServer.h"

#include <cmath>

RT_REGISTER_COMPONENT(CameraMove);

namespace {

// A target within one step is returned itself, so the camera lands exactly on it without
// overshooting; at 60 frames per second a step is 20 / 60, about 0.33 units.
rt::Vec3 MoveTowards(const rt::Vec3& from, const rt::Vec3& to, float maxStep) {
    const rt::Vec3 delta = to - from;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    if (length <= maxStep || length == 0.0f) {
        return to;
    }
    return from + delta * (maxStep / length);
}

} // namespace

CameraMove* CameraMove::Find() {
    rt::Scene* scene = rt::Scene::Current();
    if (scene == nullptr) {
        return nullptr;
    }
    const rt::Camera* camera = scene->System<rt::RenderServer>().MainCamera();
    return camera != nullptr ? camera->GetNode()->GetComponent<CameraMove>() : nullptr;
}

float CameraMove::FollowSize(float distance, float minSize, float maxSize) {
    // With the default limits, 7 apart gives 13 - (10 - 7) = 10; 3 apart gives 6, raised to 8; 12
    // apart gives 15, cut to 13.
    return rt::Clamp(maxSize - (10.0f - distance), minSize, maxSize);
}

void CameraMove::Init() {
    const CombatManager* combat = CombatManager::Initial();
    Launch(combat->GetPlayer(), combat->GetEnemy());
}

void CameraMove::Launch(rt::Node* playerCar, rt::Node* enemyCar) {
    player.Reset(playerCar);
    enemy.Reset(enemyCar);
    isCamera = true;
    isCombat = false;   // a new opening move replaces any following left over
    const rt::Vec3& here = GetNode()->LocalPosition();
    // Only x is aimed at. The target is fixed here; the cars' later movement is taken up once
    // following begins.
    pos = rt::Vec3(CarsMidX(), here.y, here.z);
    UIManager::Initial()->UIOpenPanel(UIPanel::UIEtch);
}

void CameraMove::CloseCombat() {
    isCombat = false;
}

void CameraMove::Restoration() {
    isCamera = false;
    // Also stop following: the home view must stay put even if the fight never closed.
    isCombat = false;
    if (main != nullptr) {
        main->orthographicSize = orgsize;
    }
    GetNode()->SetLocalPosition(orgsizePos);
}

void CameraMove::Awake() {
    main = GetNode()->GetComponent<rt::Camera>();
}

void CameraMove::Start() {
    if (main != nullptr) {
        // Must be read before the first launch changes the size, since Restoration returns to it.
        orgsize = main->orthographicSize;
    }
    orgsizePos = GetNode()->LocalPosition();
    MessageManage* bus = MessageManage::Initial();
    bus->Logon(MessageEnum::Camera, this, &CameraMove::Restoration);
    bus->Logon(MessageEnum::CloseCombat, this, &CameraMove::CloseCombat);
    registered = true;
}

void CameraMove::Update() {
    if (isCamera && main != nullptr) {
        rt::Node* node = GetNode();
        node->SetLocalPosition(MoveTowards(node->LocalPosition(), pos, kApproachSpeed * rt::Time::deltaTime));
        main->orthographicSize += kZoomPerSecond * rt::Time::deltaTime;
        // Launch copied the camera's own y into pos, so the size is what ends the move; from size
        // 4 that takes (13 - 4) / 9 = 1 s.
        if (main->orthographicSize >= MaxSize && node->LocalPosition().y == pos.y) {
            main->orthographicSize = MaxSize;
            // Both flags are switched before the send, so it happens once per launch and a
            // listener that stops the camera is not overruled afterwards.
            isCamera = false;
            isCombat = true;
            MessageManage::Initial()->Send(MessageEnum::ChangeGame);   // the fight starts now
        }
    }
    if (isCombat) {
        const rt::Vec3& here = GetNode()->LocalPosition();
        pos = rt::Vec3(CarsMidX(), here.y, here.z);
        GetNode()->SetLocalPosition(pos);
    }
}

void CameraMove::LateUpdate() {
    if (!isCombat || main == nullptr) {
        return;
    }
    const rt::Node* p = player.Get();
    const rt::Node* e = enemy.Get();
    if (p == nullptr || e == nullptr) {
        return;   // a car already removed: keep the last size
    }
    main->orthographicSize = FollowSize(rt::Vec2::Distance(p->Position(), e->Position()), MaiSize, MaxSize);
}

void CameraMove::OnDestroy() {
    if (!registered) {
        return;
    }
    MessageManage* bus = MessageManage::Initial();
    bus->Remove(MessageEnum::Camera, this, &CameraMove::Restoration);
    bus->Remove(MessageEnum::CloseCombat, this, &CameraMove::CloseCombat);
}

float CameraMove::CarsMidX() const {
    const rt::Node* p = player.Get();
    const rt::Node* e = enemy.Get();
    if (p != nullptr && e != nullptr) {
        return (p->Position().x + e->Position().x) * 0.5f;
    }
    if (p != nullptr) {
        return p->Position().x;
    }
    if (e != nullptr) {
        return e->Position().x;
    }
    return GetNode()->LocalPosition().x;
}
