/*
 * Keeps its own copy of the upgrade table's property rows and finds them by a linear scan.
 */
#include "game/ui/UIHomeModel.h"

#include "game/data/ConfigManager.h"

void UIHomeModel::Load() {
    property = ConfigManager::Initial()->ConfigUpgrade.property;
}

const Property* UIHomeModel::GetProperty(int propertyType, int level) const {
    for (const Property& row : property) {
        if (row.propertyType == propertyType && row.level == level) {
            // Points into this model's vector, so another Load may leave it dangling.
            return &row;
        }
    }
    return nullptr;
}

int UIHomeModel::GetLevelProperty(int propertyType, int level) const {
    const Property* row = GetProperty(propertyType, level);
    return row != nullptr ? row->upgradeValue : -1;
}
