#include "battle/ActivityStart.h"

#include "app/MessageManage.h"
#include "battle/CameraMove.h"
#include "save/InterestEnum.h"
#include "save/PlayerDataManager.h"
#include "services/AudioManager.h"
#include "services/GADotID.h"
#include "services/GAManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

std::string ActivityStart::Start() {
    PlayerDataManager* data = PlayerDataManager::Initial();
    if (data->GetResidueTime() > 0) {
        return "the bonus round is cooling down: " + std::to_string(data->GetResidueTime()) + " s left";
    }
    const bool material = data->GetInterestEnum() == InterestEnum::Strengthen;
    GAManager::Initial()->GADesignEvent(material ? GADotID::ActivityMaterials : GADotID::ActivityCoin);
    MessageManage* bus = MessageManage::Initial();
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
