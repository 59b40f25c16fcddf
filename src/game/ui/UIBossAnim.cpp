/*
 * Rebuilds the boss fight when the overlay's animation fires "Event_0"; other event names are
 * ignored. Awake fetches the animator that Event_0 later needs to play the end state.
 */
#include "game/ui/UIBossAnim.h"

#include "game/app/MessageManage.h"
#include "game/battle/CameraMove.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"

RT_REGISTER_COMPONENT(UIBossAnim);

void UIBossAnim::Awake() {
    _anim.Reset(GetNode()->GetComponent<rt::Animator>());
    if (rt::Animator* anim = _anim.Get()) {
        for (const rt::AnimationClip& clip : anim->Clips()) {
            clips.push_back(clip.name);
        }
    }
}

void UIBossAnim::OnAnimationEvent(const std::string& function, const std::string& /*argument*/) {
    if (function == "Event_0") {
        Event_0();
    }
}

void UIBossAnim::Event_0() {
    // The messages for the player and the scene go out before the combat screen opens and the
    // camera starts.
    MessageManage::Initial()->Send(MessageEnum::CreatePlayer);
    MessageManage::Initial()->Send(MessageEnum::CreateSceneInfo);
    UIManager::Initial()->UIOpenPanel(UIPanel::UICombat);
    if (CameraMove* camera = CameraMove::Find()) {
        camera->Init();
    }
    if (AudioManager* audio = AudioManager::Initial()) {
        audio->GradienSswitch();
        audio->Transition();
    }
    // Played only after the rebuilding calls above, because this clip uncovers what they set up.
    if (rt::Animator* anim = _anim.Get()) {
        anim->Play(EndState);
    }
    UIManager::Initial()->UIFreezePanel(UIPanel::UIBossFail);
}
