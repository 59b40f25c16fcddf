#pragma once

#include "game/ui/UILayer.h"
#include "runtime/core/Component.h"

#include <string>

namespace rt {
class Node;
}

// The contract between UIManager and every screen: the component on a screen template's root.
class UIBase : public rt::Component {
public:
    // The layer the screen is drawn in; a screen class sets its own when made, and a template
    // property "LayerType" (a layer name or number) wins over it.
    UILayer LayerType = UILayer::Permanent;

    // The screen's layer.
    virtual UILayer Ref();
    // One-time set-up of a newly made screen, before its first Show().
    virtual void Init() {}
    // Makes the screen visible and active; screens refresh their contents here, on every open.
    virtual void Show();
    // Destroys the screen's node: the screen is gone.
    virtual void Hide();
    // Deactivates the screen's node; it keeps its state and can be shown again.
    virtual void Freeze();

    void Load(const rt::Props& props) override;

protected:
    // The widget at `path` under the screen's root; a path the template lacks is null, with one
    // line on stderr naming the screen and the path.
    rt::Node* Widget(const std::string& path) const;
};
