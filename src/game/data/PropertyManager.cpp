#include "data/PropertyManager.h"

#include "save/PlayerDataManager.h"

void PropertyManager::Init() {
    properties = &PlayerDataManager::Initial()->GetPropertyList();
}

int PropertyManager::GetPropertyLevel(int type) const {
    if (properties == nullptr) {
        return -1;
    }
    for (const PlayerProperty& entry : *properties) {
        if (entry.propertyType == type) {
            return entry.propertylevel;
        }
    }
    return -1;
}

void PropertyManager::ElevateProperty(int type) {
    if (GetPropertyLevel(type) < 0) {
        return;
    }
    PlayerDataManager::Initial()->SetProperty(type, 1);
    const std::string event = LevelEventName(type, GetPropertyLevel(type));
    (void)event;
}

std::string PropertyManager::LevelEventName(int type, int level) {
    const char* prefix = nullptr;
    switch (type) {
    case 1: prefix = "upgrade_hp_Level_"; break;
    case 2: prefix = "upgrade_defense_Level_"; break;
    case 3: prefix = "upgrade_weight_Level_"; break;
    case 4: prefix = "upgrade_coin_Level_"; break;
    default: return std::string();
    }
    return prefix + std::to_string(level);
}
