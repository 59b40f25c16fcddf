#include "ui/UIStageModel.h"

#include "data/CheckPointManager.h"
#include "save/PlayerDataManager.h"

namespace {
constexpr int kBossGate = 1;
}

void UIStageModel::Load() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    nextGate = player->GetNumber();
    _gate = player->GetGate();
}

void UIStageModel::CheckIsFullChallenge() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    if (player->GetNumber() % GatesPerStage == GatesPerStage - 1) {
        player->SetFailBackTrue(false);
    }
}

std::string UIStageModel::MissionCriteria(int battles) {
    if (battles >= missionCount) {
        return "Collect";
    }
    return "Batte " + std::to_string(battles) + "/" + std::to_string(missionCount);
}

int UIStageModel::BossGateOfStage(int stage) {
    const std::vector<CheckPoin>& rows = CheckPointManager::Initial()->config.checkPoin;
    const int first = GatesPerStage * (stage - 1) + 1;
    for (int position = first; position <= GatesPerStage * stage; ++position) {
        if (position >= 1 && position <= static_cast<int>(rows.size()) && rows[position - 1].pointType == kBossGate) {
            return position;
        }
    }
    return 0;
}
