/*
 * Gives screens their default behaviour: Show and Freeze switch the root node on and off, while
 * Hide destroys it. Load lets the template override the layer, and Widget finds children by path
 * and logs the ones that are missing.
 */
#include "game/ui/UIBase.h"

#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Props.h"

#include <cstdio>
#include <SDL_log.h>

UILayer UIBase::Ref() {
    return LayerType;
}

void UIBase::Show() {
    GetNode()->SetActive(true);
}

void UIBase::Hide() {
    GetScene()->Destroy(GetNode());
}

void UIBase::Freeze() {
    GetNode()->SetActive(false);
}

void UIBase::Load(const rt::Props& props) {
    if (!props.Has("LayerType")) {
        return;
    }
    const nlohmann::json& value = props.Raw()["LayerType"];
    // The range is checked before the cast, so LayerType cannot hold a value outside the enum.
    if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() < kUILayerCount) {
        LayerType = static_cast<UILayer>(value.get<int>());
        return;
    }
    if (value.is_string()) {
        for (int i = 0; i < kUILayerCount; ++i) {
            if (value.get<std::string>() == UILayerName(static_cast<UILayer>(i))) {
                LayerType = static_cast<UILayer>(i);
                return;
            }
        }
    }
    // Reached by a number out of range, an unknown name or another type; LayerType is still
    // unchanged.
    props.Bad("LayerType", "a layer name (\"Popup\") or number 0..6");
}

rt::Node* UIBase::Widget(const std::string& path) const {
    rt::Node* node = GetNode()->Find(path);
    if (node == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: the template has no %s", GetNode()->name.c_str(), path.c_str());
    }
    return node;
}
