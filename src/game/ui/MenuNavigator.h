#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <vector>

namespace rt {
class Node;
} // namespace rt

// A gamepad works the menus: the d-pad or stick moves a highlight between the buttons a finger
// could press on the top-most layer that has any (home, hub and stage map count as one layer),
// and A presses the highlighted one, through the same hit test as a finger. B is the back key
// (UIManager::Back). In a fight the pad drives the car, so there is nothing to move between.
// At the end of a scrolled list a further press scrolls it. The highlight is a frame on the top
// layer, over the button; a pointer press hides it.
class MenuNavigator : public rt::Component {
public:
    void Update() override;
    void LateUpdate() override;

    // The button highlighted now; null when none.
    rt::Node* Highlighted() const { return target.Get(); }

private:
    // The buttons that would take a tap now, from the top-most layer that has any.
    std::vector<rt::Node*> Candidates() const;
    void Mark(rt::Node* node);
    void ScrollAt(rt::Node& node, float steps);
    rt::Node* Frame();

    rt::Handle<rt::Node> target;
    rt::Handle<rt::Node> frame;
};
