#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <string>
#include <vector>

// The revive transition's overlay on the combat screen. One second into "Transition_start" (the
// screen adds that event) the boss fight is rebuilt behind the overlay, which then plays
// "Transition_end" to uncover it.
class UIBossAnim : public rt::Component, public rt::AnimationEventReceiver {
public:
    static constexpr const char* EndState = "Transition_end";

    rt::Handle<rt::Animator> _anim;
    std::vector<std::string> clips;   // the animator's clip names

    void Awake() override;
    void OnAnimationEvent(const std::string& function, const std::string& argument) override;

    // Rebuilds the lost boss fight: cars and arena, the combat screen, the camera's approach.
    void Event_0();
};
