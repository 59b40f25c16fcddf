/*
 * Finds a component's scene and switches the component on or off, telling the scene only when its
 * node is active in the hierarchy.
 */
#include "runtime/core/Component.h"

#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"

namespace rt {

Scene* Component::GetScene() const {
    return node != nullptr ? node->GetScene() : nullptr;
}

void Component::SetEnabled(bool value) {
    if (enabled == value || destroyed) {
        return;
    }
    // Stored first, so IsActiveAndEnabled() gives the new answer during the scene call below.
    enabled = value;
    if (node == nullptr || !node->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        node->GetScene()->Activate(this);
    } else {
        node->GetScene()->Deactivate(this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && node != nullptr && node->ActiveInHierarchy();
}

void Component::Load(const Props& /*props*/) {}

} // namespace rt
