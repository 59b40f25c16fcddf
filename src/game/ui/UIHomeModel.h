#pragma once

#include "game/app/ModelBase.h"
#include "game/data/UpgradeConfig.h"

#include <vector>

// The home screen's data: the property ladders, copied from the upgrade table at start-up.
class UIHomeModel : public ModelBase {
public:
    std::vector<Property> property;

    void Load() override;

    // The first ladder row of that property type and level, or null.
    const Property* GetProperty(int propertyType, int level) const;
    // That row's percent, or -1 when there is none.
    int GetLevelProperty(int propertyType, int level) const;
};
