/*
 * Starts a bonus round in two calls. Start checks the cool-down, logs the event and sends the
 * messages; EnterFight then opens the combat screen and launches the camera. Start has to succeed
 * first, because the camera's Init takes the cars from CombatManager at that moment.
 */
#include "game/battle/ActivityStart.h"

#include "game/app/MessageManage.h"
#include "game/battle/CameraMove.h"
#include "game/save/InterestEnum.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"

std::string ActivityStart::Start() {
    PlayerDataManager* data = PlayerDataManager::Initial();
    if (data->GetResidueTime() > 0) {
        return "the bonus round is cooling down: " + std::to_string(data->GetResidueTime()) + " s left";
    }
    // Any interest other than Strengthen is logged as a coin round.
    const bool material = data->GetInterestEnum() == InterestEnum::Strengthen;
    GAManager::Initial()->GADesignEvent(material ? GADotID::ActivityMaterials : GADotID::ActivityCoin);
    MessageManage* bus = MessageManage::Initial();
    // Sent in the listed order. In the arena BGMove only sets a flag, so the layers already track
    // the camera when EnterFight sets it gliding.
    for (MessageEnum message : {MessageEnum::CancelInteractable, MessageEnum::BossChallenge, MessageEnum::ChangePos,
                                MessageEnum::UIStageMoveOut, MessageEnum::EnterRefit, MessageEnum::BGMove,
                                MessageEnum::CreateActivity, MessageEnum::CreatePlayer, MessageEnum::SetColor}) {
        bus->Send(message);
    }
    return {};
}

void ActivityStart::EnterFight() {
    if (AudioManager* audio = AudioManager::Initial()) {
        audio->GradienSswitch();
    }
    UIManager::Initial()->UIOpenPanel(UIPanel::UICombat);
    if (CameraMove* camera = CameraMove::Find()) {
        camera->Init();   // the camera's arrival starts the round
    }
}
