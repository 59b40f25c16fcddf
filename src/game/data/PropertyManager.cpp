/*
 * Looks up and raises the player's property levels and reads the upgrade table's rungs. Init
 * borrows a pointer to the player's own list, so it has to run before the level methods find
 * anything. The static lookups don't use that pointer and work without Init.
 */
#include "game/data/PropertyManager.h"

#include "game/data/ConfigManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"

void PropertyManager::Init() {
    properties = &PlayerDataManager::Initial()->GetPropertyList();
}

// Gives -1 both before Init and for a missing entry, so ElevateProperty's one test covers the two
// cases; level 0 is a real level.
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
    // The level is read again after the raise, so the event names the level reached.
    GAManager::Initial()->GADesignEvent(LevelEventName(type, GetPropertyLevel(type)));
}

std::string PropertyManager::LevelEventName(int type, int level) {
    const char* prefix = nullptr;
    switch (type) {
    case 1: prefix = GADotID::UpgradeHpLevel; break;
    case 2: prefix = GADotID::UpgradeDefenseLevel; break;
    case 3: prefix = GADotID::UpgradeWeightLevel; break;
    case 4: prefix = GADotID::UpgradeCoinLevel; break;
    default: return std::string();
    }
    return std::string(prefix) + std::to_string(level);
}

const Property* PropertyManager::GetPropertyRow(PropertyType type, int level) {
    for (const Property& row : ConfigManager::Initial()->ConfigUpgrade.property) {
        if (row.propertyType == static_cast<int>(type) && row.level == level) {
            return &row;
        }
    }
    return nullptr;
}

int PropertyManager::GetPropertyPercent(PropertyType type, int level) {
    const Property* row = GetPropertyRow(type, level);
    return row != nullptr ? row->upgradeValue : 0;
}

// Unlike GetPropertyLevel, a missing entry counts as level 0, the ladder's lowest rung.
int PropertyManager::LevelIn(const std::vector<PlayerProperty>& list, PropertyType type) {
    for (const PlayerProperty& entry : list) {
        if (entry.propertyType == static_cast<int>(type)) {
            return entry.propertylevel;
        }
    }
    return 0;
}
