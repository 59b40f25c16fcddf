#pragma once

#include "game/app/ModelBase.h"
#include "game/data/CarConfig.h"
#include "game/data/CheckConfig.h"
#include "game/data/RewardConfig.h"
#include "game/data/UpgradeConfig.h"

#include <string>
#include <vector>

// The combat screen's data: the property ladders, the gate table, the cars, the enemy names and
// the one-time gate rewards, copied from the tables at start-up.
class UICombatModel : public ModelBase {
public:
    std::vector<Property> property;
    CheckConfig check;
    std::vector<CarAll> carAll;
    std::vector<EnemyName> enemyName;
    std::vector<AwardList> awardList;

    void Load() override;

    // The row of the player's current gate, or null.
    const CheckPoin* GetCheckPoin() const;
    const AwardList* GetAwardList(int awardId) const;
    const CarAll* GetCarAll(int carId) const;
    // The percent of the first ladder row of that type and level, or 0 when there is none.
    int GetProperty(int propertyType, int level) const;
    // A uniformly random enemy name; "" when the table has none.
    std::string GetName() const;
};
