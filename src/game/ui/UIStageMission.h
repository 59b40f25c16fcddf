#pragma once

#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class Button;
class Node;
class Text;
} // namespace rt

// The daily battle mission box both stage screens carry: hidden once the day's reward is taken,
// else the day's battles out of 30, or "Collect" with its button once they are reached.
struct UIStageMission {
    rt::Handle<rt::Node> mission;
    rt::Handle<rt::Text> criteria;
    rt::Handle<rt::Button> collect_Btn;

    // Takes the mission box ("…/Mission", with "Criteria" and "Collect_Btn" inside); null leaves it empty.
    void Find(rt::Node* box);
    void Show();
};
