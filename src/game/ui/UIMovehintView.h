#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

namespace rt {
class Button;
} // namespace rt

// A card that shows how to drive (drag the stick left or right). Nothing in the game opens it;
// it is kept so that every panel has a screen, and it closes on its button or the back key.
class UIMovehintView : public UIBase {
public:
    UIMovehintView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return LayerType; }

    void Awake() override;
    void Start() override;

    void Close();

    rt::Handle<rt::Button> close_Btn;   // "Reality/Dynamic/Close_Btn"
};
