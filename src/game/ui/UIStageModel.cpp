/*
 * Reads the player's gate for the stage screens and holds their shared gate and mission rules.
 */
#include "game/ui/UIStageModel.h"

#include "game/data/CheckPointManager.h"
#include "game/save/PlayerDataManager.h"

void UIStageModel::Load() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    nextGate = player->GetNumber();
    _gate = player->GetGate();
}

void UIStageModel::CheckIsFullChallenge() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // Gates 14 and 29 both leave 14 here, since 29 % 15 is 14.
    if (player->GetNumber() % GatesPerStage == GatesPerStage - 1) {
        player->SetFailBackTrue(false);
    }
}

std::string UIStageModel::MissionCriteria(int battles) {
    // Thirty or more gives "Collect"; 12 gives "Batte 12/30".
    if (battles >= missionCount) {
        return "Collect";
    }
    return "Batte " + std::to_string(battles) + "/" + std::to_string(missionCount);
}

int UIStageModel::BossGateOfStage(int stage) {
    return CheckPointManager::Initial()->BossGate(stage);
}
