/*
 * Answers questions about gates and arenas from its own copy of the gate table. The current gate's
 * number is asked of the player data at each call, then matched by id. Returned pointers lead into
 * that copy, so another Init makes them invalid.
 */
#include "game/data/CheckPointManager.h"

#include "game/data/ConfigManager.h"
#include "game/save/PlayerDataManager.h"

#include <algorithm>

void CheckPointManager::Init() {
    config = ConfigManager::Initial()->ConfigCheck;
}

const CheckPoin* CheckPointManager::GetCheckPoin() const {
    return GetCheckPoin(PlayerDataManager::Initial()->GetNumber());
}

const CheckPoin* CheckPointManager::GetCheckPoin(int gateNumber) const {
    for (const CheckPoin& row : config.checkPoin) {
        if (row.id == gateNumber) {
            return &row;
        }
    }
    return nullptr;
}

// Stage 2 scans positions 16 to 30. The lower bound of 1 keeps stage 0 from indexing before the
// table, and the size check lets a short last stage end early.
int CheckPointManager::BossGate(int stage) const {
    const std::vector<CheckPoin>& rows = config.checkPoin;
    const int first = GatesPerStage * (stage - 1) + 1;
    for (int position = std::max(first, 1); position <= GatesPerStage * stage; ++position) {
        if (position <= static_cast<int>(rows.size()) && rows[position - 1].pointType == BossPoint) {
            return position;
        }
    }
    return 0;
}

const Map* CheckPointManager::GetMap() const {
    const CheckPoin* gate = GetCheckPoin();
    return gate != nullptr ? GetMap(gate->map) : nullptr;
}

const Map* CheckPointManager::GetMap(int mapId) const {
    for (const Map& row : config.map) {
        if (row.id == mapId) {
            return &row;
        }
    }
    return nullptr;
}
