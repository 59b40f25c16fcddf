/*
 * Acts on the overlay animator's "Event_0" cue: the fight is opened first, then the audio
 * transition is requested and the end state played, so the uncovering starts with the fight
 * already entered.
 */
#include "game/ui/UIDisPlayAnim.h"

#include "game/battle/ActivityStart.h"
#include "game/services/AudioManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"

RT_REGISTER_COMPONENT(UIDisPlayAnim);

void UIDisPlayAnim::Awake() {
    anim.Reset(GetNode()->GetComponent<rt::Animator>());
}

void UIDisPlayAnim::OnAnimationEvent(const std::string& function, const std::string& argument) {
    // Cues with other names are ignored.
    if (function == "Event_0") {
        Event_0(argument);
    }
}

void UIDisPlayAnim::Event_0(const std::string& /*argument*/) {
    ActivityStart::EnterFight();   // the music cross-fades there
    if (AudioManager* audio = AudioManager::Initial()) {
        audio->Transition();
    }
    if (rt::Animator* a = anim.Get()) {
        a->Play(EndState);
    }
}
