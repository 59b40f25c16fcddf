#include "data/CheckPointManager.h"

#include "data/ConfigManager.h"
#include "save/PlayerDataManager.h"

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
