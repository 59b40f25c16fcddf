#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <vector>

namespace rt {
class Node;
} // namespace rt

// Parallax of an arena: the children of its child "BGMove" are layers, layer i sliding by
// i × −0.1 × the camera's x once the BGMove message arrives, so higher layers read as nearer.
class BGMove : public rt::Component {
public:
    std::vector<rt::Handle<rt::Node>> trfList;
    rt::Handle<rt::Node> mainCamera;
    bool isMove = false;

    static constexpr float kFactor = -0.1f;        // per layer, of the camera's x
    static constexpr float kHomeCameraX = 2.188565f;   // the home view's camera x (layers start there)

    void Move();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Place(float cameraX);
    bool registered = false;
};
