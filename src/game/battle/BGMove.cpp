/*
 * Slides the arena's layers against the camera's x. Start collects the layers and puts them at
 * their home places, the BGMove message sets isMove, and from then on Update places them anew from
 * the camera node's x.
 */
#include "game/battle/BGMove.h"

#include "game/app/MessageManage.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderServer.h"

RT_REGISTER_COMPONENT(BGMove);

void BGMove::Move() {
    isMove = true;
}

void BGMove::Start() {
    if (const rt::Camera* camera = GetScene()->System<rt::RenderServer>().MainCamera()) {
        mainCamera.Reset(camera->GetNode());
    }
    trfList.clear();
    if (const rt::Node* layers = GetNode()->Find("BGMove")) {
        for (const auto& child : layers->Children()) {
            trfList.emplace_back(child.get());
        }
    }
    Place(kHomeCameraX);
    MessageManage::Initial()->Logon(MessageEnum::BGMove, this, &BGMove::Move);
    registered = true;
}

void BGMove::Update() {
    if (!isMove) {
        return;
    }
    if (const rt::Node* camera = mainCamera.Get()) {
        Place(camera->Position().x);
    }
}

void BGMove::OnDestroy() {
    // Only Start registers the listener, so a component destroyed before it has nothing to remove.
    if (registered) {
        MessageManage::Initial()->Remove(MessageEnum::BGMove, this, &BGMove::Move);
    }
}

void BGMove::Place(float cameraX) {
    for (size_t i = 0; i < trfList.size(); ++i) {
        if (rt::Node* layer = trfList[i].Get()) {
            const rt::Vec3& at = layer->LocalPosition();
            // The offset is absolute, not added up, so it cannot drift: with the camera at x 10,
            // layer 0 is at 0, layer 1 at -1 and layer 2 at -2.
            layer->SetLocalPosition(rt::Vec3(static_cast<float>(i) * kFactor * cameraX, at.y, at.z));
        }
    }
}
