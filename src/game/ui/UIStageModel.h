#pragma once

#include "game/app/ModelBase.h"
#include "game/save/Gate.h"

#include <string>
#include <vector>

// The stage screens' model: the gate the player stood at when the tables were read, and the
// rules the stage map and the result screens share.
class UIStageModel : public ModelBase {
public:
    static constexpr int missionCount = 30;   // battles a day for the daily mission
    static constexpr int GatesPerStage = 15;
    static constexpr int GatesPerRow = 5;
    static constexpr int GatesPerProgress = 10;   // dots of the progress panel

    int nextGate = 0;
    Gate _gate;
    std::vector<Gate> stageLevelInfoList;

    void Load() override;

    const std::vector<Gate>& StageLevelInfoList() const { return stageLevelInfoList; }

    // At the gate before a stage's last (gate number mod 15 is 14) the boss-return flag is
    // cleared; the result screens call this when the player goes on.
    static void CheckIsFullChallenge();

    // The mission box text for n battles today: "Collect" once the mission is done, else
    // "Batte n/30".
    static std::string MissionCriteria(int battles);
    // The number of the boss gate of a stage: the first gate of the stage whose kind is boss, by
    // position in the gate table; 0 when there is none.
    static int BossGateOfStage(int stage);
};
