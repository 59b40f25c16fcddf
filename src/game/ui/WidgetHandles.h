#pragma once

#include "game/app/ResourcesManager.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Node.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <string>

// Small helpers the screens share for widgets they hold by checked handle: a widget missing
// from a template is null and every helper then does nothing.

template <typename T>
rt::Handle<T> ComponentAt(rt::Node* node) {
    return rt::Handle<T>(node != nullptr ? node->GetComponent<T>() : nullptr);
}

inline void SetActive(const rt::Handle<rt::Node>& node, bool value) {
    if (rt::Node* n = node.Get()) {
        n->SetActive(value);
    }
}

inline void SetText(const rt::Handle<rt::Text>& text, const std::string& value) {
    if (rt::Text* t = text.Get()) {
        t->SetText(value);
    }
}

inline void SetSprite(const rt::Handle<rt::Image>& image, const char* folder, const std::string& name) {
    if (rt::Image* i = image.Get()) {
        i->SetSprite(ResourcesManager::Initial()->LoadRes<rt::Sprite>(folder, name));
    }
}
