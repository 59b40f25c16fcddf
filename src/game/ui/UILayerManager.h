#pragma once

#include "game/app/Singleton.h"
#include "game/ui/UILayer.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Node.h"

#include <map>

// The seven layer roots: the i-th child of the canvas is the root of layer i.
class UILayerManager : public Singleton<UILayerManager> {
public:
    UILayerManager();

    std::map<UILayer, rt::Handle<rt::Node>> m_Layer;

    // Moves a screen's node under the layer's root as its last child (drawn over the screens
    // already there); with isLayer false it keeps its local placement.
    void Set(rt::Node* clone, UILayer layer, bool isLayer);
};
