/*
 * Keeps the daily mission box in step with the player's battle count, using handles that Find
 * takes once and Show reads at each refresh.
 */
#include "game/ui/UIStageMission.h"

#include "game/save/PlayerDataManager.h"
#include "game/ui/UIStageModel.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

void UIStageMission::Find(rt::Node* box) {
    // A null box empties all three handles, and Show then returns without doing anything.
    mission.Reset(box);
    rt::Node* text = box != nullptr ? box->Find("Criteria") : nullptr;
    criteria.Reset(text != nullptr ? text->GetComponent<rt::Text>() : nullptr);
    rt::Node* button = box != nullptr ? box->Find("Collect_Btn") : nullptr;
    collect_Btn.Reset(button != nullptr ? button->GetComponent<rt::Button>() : nullptr);
}

void UIStageMission::Show() {
    rt::Node* box = mission.Get();
    if (box == nullptr) {
        return;
    }
    const PlayerDataManager* player = PlayerDataManager::Initial();
    if (player->GetDailyQuestAward()) {
        box->SetActive(false);
        return;
    }
    box->SetActive(true);
    const int battles = player->GetMissionCount();
    if (rt::Text* text = criteria.Get()) {
        text->SetText(UIStageModel::MissionCriteria(battles));
    }
    // The button appears from the 30th battle on; at 29 it is hidden and the text still shows the
    // count.
    if (rt::Button* button = collect_Btn.Get()) {
        button->GetNode()->SetActive(battles >= UIStageModel::missionCount);
    }
}
