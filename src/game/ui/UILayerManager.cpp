/*
 * Looks up the layer roots once, at construction, so a canvas that is missing then leaves the map
 * empty and every later Set returns without moving the screen.
 */
#include "game/ui/UILayerManager.h"

#include "game/ui/UIManager.h"

UILayerManager::UILayerManager() {
    rt::Node* canvas = UIManager::Initial()->M_Canvas();
    if (canvas == nullptr) {
        return;
    }
    for (int i = 0; i < kUILayerCount && i < canvas->ChildCount(); ++i) {
        m_Layer[static_cast<UILayer>(i)] = rt::Handle<rt::Node>(canvas->GetChild(i));
    }
}

void UILayerManager::Set(rt::Node* clone, UILayer layer, bool isLayer) {
    const auto it = m_Layer.find(layer);
    if (clone == nullptr || it == m_Layer.end() || it->second.Get() == nullptr) {
        return;
    }
    clone->SetParent(it->second.Get(), isLayer);
    clone->SetAsLastSibling();
}
