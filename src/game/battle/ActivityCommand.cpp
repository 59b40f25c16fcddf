// "activity": starts a bonus round as the hub's bonus-round button does once its transition has
// played, for the driver (bots and end-to-end runs) while there is no hub screen to tap. It
// keeps the button's rule: a round still cooling down does not start.

#include "app/MessageManage.h"
#include "battle/CameraMove.h"
#include "loop/Driver.h"
#include "save/PlayerDataManager.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

#include <string>
#include <vector>

namespace {

std::string StartActivity() {
    PlayerDataManager* data = PlayerDataManager::Initial();
    if (data->GetResidueTime() > 0) {
        return "the bonus round is cooling down: " + std::to_string(data->GetResidueTime()) + " s left";
    }
    MessageManage* bus = MessageManage::Initial();
    for (MessageEnum message : {MessageEnum::CancelInteractable, MessageEnum::BossChallenge, MessageEnum::ChangePos,
                                MessageEnum::UIStageMoveOut, MessageEnum::EnterRefit, MessageEnum::BGMove,
                                MessageEnum::CreateActivity, MessageEnum::CreatePlayer, MessageEnum::SetColor}) {
        bus->Send(message);
    }
    // The transition's end.
    if (AudioManager* audio = AudioManager::Initial()) {
        audio->GradienSswitch();
    }
    UIManager::Initial()->UIOpenPanel(UIPanel::UICombat);
    if (CameraMove* camera = CameraMove::Find()) {
        camera->Init();   // the camera's arrival starts the round
    }
    return {};
}

struct ActivityCommandRegistrar {
    ActivityCommandRegistrar() {
        rt::Driver::AddCommand("activity", {"activity",
            [](const std::vector<std::string>& args) -> std::string {
                return args.empty() ? std::string{} : std::string("expected: activity");
            },
            [](rt::App& /*app*/, const std::vector<std::string>& /*args*/) { return StartActivity(); }});
    }
};
const ActivityCommandRegistrar registrar;

} // namespace
