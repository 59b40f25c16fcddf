#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/Component.h"

#include <string>

// On the stage row's transition overlay: at one second into "Transition_start" (Event_0) the
// player is taken to the stage's boss gate and the boss fight is launched behind the overlay,
// which then plays "Transition_end".
class UIStageAnim : public rt::Component, public rt::AnimationEventReceiver {
public:
    void OnAnimationEvent(const std::string& function, const std::string& argument) override;

    void Event_0();
    void Event_1();
};
