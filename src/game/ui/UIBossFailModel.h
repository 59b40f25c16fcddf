#pragma once

#include "game/app/ModelBase.h"
#include "game/data/CheckConfig.h"
#include "game/data/RewardConfig.h"
#include "game/data/UpgradeConfig.h"
#include "game/data/WeaponConfig.h"

#include <vector>

// The boss-defeat screen's copy of the tables it reads: the gates, the one-off rewards, the
// weapons and their level-0 strengths.
class UIBossFailModel : public ModelBase {
public:
    std::vector<CheckPoin> checkPoin;
    std::vector<AwardList> awardList;
    WeaponConfig weapon;
    UpgradeConfig upgrade;

    void Load() override;

    // The first row of the player's current gate, or null.
    const CheckPoin* GetCheckPoin() const;
    const AwardList* GetAwardList(int awardId) const;
    const WeaponUpgrade* GetWeaponUpgrade(int weaponId) const;
    const BuffWeaponUpgrade* GetBuffWeaponUpgrade(int weaponId) const;
};
