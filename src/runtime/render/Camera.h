#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

namespace rt {

// An orthographic camera looking down -z at its node's position.
class Camera : public Component {
public:
    float orthographicSize = 10.0f;          // half the view height, world units
    Color backgroundColor{0.12f, 0.14f, 0.2f, 1.0f};

    void Load(const Props& props) override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace rt
