/*
 * Carries out the jump to a boss fight while the transition overlay hides the screen. The animator
 * hands an event name to OnAnimationEvent, which picks the handler. Event_0 moves the player to
 * the stage's boss gate, broadcasts the messages that set the fight up, opens the combat screen
 * and then plays the overlay's end state. The gate has to change before the messages go out,
 * because the stage row redraws itself from the player's gate.
 */
#include "game/ui/UIStageAnim.h"

#include "game/app/MessageManage.h"
#include "game/battle/CameraMove.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStageModel.h"
#include "game/ui/UIStageView.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"

#include <cstdio>
#include <SDL_log.h>

RT_REGISTER_COMPONENT(UIStageAnim);

void UIStageAnim::OnAnimationEvent(const std::string& function, const std::string& /*argument*/) {
    if (function == "Event_0") {
        Event_0();
    } else if (function == "Event_1") {
        Event_1();
    }
}

void UIStageAnim::Event_0() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    const int bossGate = UIStageModel::BossGateOfStage(player->GetGate().stage);
    rt::Animator* animator = GetNode()->GetComponent<rt::Animator>();
    if (bossGate == 0) {
        // A stage without a boss gate has nowhere to jump to: stay, and open the overlay again.
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "UIStage: stage %d has no boss gate; no jump", player->GetGate().stage);
        if (animator != nullptr) {
            animator->Play(UIStageView::EndState);
        }
        MessageManage::Initial()->Send(MessageEnum::gateOrStageChange);
        return;
    }
    // Called while the player still stands at the gate being left; NextGate then replaces it.
    player->SaveBeyondGateNum();
    player->NextGate(bossGate);

    MessageManage* bus = MessageManage::Initial();
    // The order matters: UIStageView redraws on gateOrStageChange, and that redraw kills running
    // slides, so UIStageMoveOut has to follow it.
    for (MessageEnum message : {MessageEnum::CancelInteractable, MessageEnum::BossChallenge,
                                MessageEnum::gateOrStageChange, MessageEnum::ChangePos, MessageEnum::UIStageMoveOut,
                                MessageEnum::CreatePlayer, MessageEnum::CreateSceneInfo, MessageEnum::EnterRefit,
                                MessageEnum::BGMove}) {
        bus->Send(message);
    }

    UIManager::Initial()->UIOpenPanel(UIPanel::UICombat);
    if (CameraMove* camera = CameraMove::Find()) {
        camera->Init();
    }
    AudioManager* audio = AudioManager::Initial();
    audio->GradienSswitch();
    audio->Transition();

    if (animator != nullptr) {
        animator->Play(UIStageView::EndState);
    }
}

void UIStageAnim::Event_1() {
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "UIStageAnim: Event_1");
}
