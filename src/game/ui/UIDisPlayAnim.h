#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <string>

// The hub's transition overlay. Its "Transition_start" clip carries an "Event_0" cue at the
// moment the overlay is closed: the fight behind it (a bonus round or the world boss) opens
// then, and "Transition_end" uncovers it.
class UIDisPlayAnim : public rt::Component, public rt::AnimationEventReceiver {
public:
    static constexpr const char* EndState = "Transition_end";

    void Awake() override;
    void OnAnimationEvent(const std::string& function, const std::string& argument) override;

    void Event_0(const std::string& argument);

private:
    rt::Handle<rt::Animator> anim;
};
