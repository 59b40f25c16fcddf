/*
 * Load copies the tables the combat screen needs, and the lookups scan these copies in table
 * order, so the first row wins when an id occurs twice. Pointers handed out lead into the copies
 * and last only until Load runs again.
 */
#include "game/ui/UICombatModel.h"

#include "game/data/ConfigManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/Random.h"

namespace {

template <typename Row>
const Row* FindById(const std::vector<Row>& rows, int id) {
    for (const Row& row : rows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

void UICombatModel::Load() {
    const ConfigManager* config = ConfigManager::Initial();
    property = config->ConfigUpgrade.property;
    check = config->ConfigCheck;
    carAll = config->ConfigCar.carAll;
    enemyName = config->ConfigReward.name;
    awardList = config->ConfigReward.awardList;
}

const CheckPoin* UICombatModel::GetCheckPoin() const {
    return FindById(check.checkPoin, PlayerDataManager::Initial()->GetGate().gateNumber);
}

const AwardList* UICombatModel::GetAwardList(int awardId) const {
    return FindById(awardList, awardId);
}

const CarAll* UICombatModel::GetCarAll(int carId) const {
    return FindById(carAll, carId);
}

int UICombatModel::GetProperty(int propertyType, int level) const {
    for (const Property& row : property) {
        if (row.propertyType == propertyType && row.level == level) {
            return row.upgradeValue;
        }
    }
    return 0;
}

std::string UICombatModel::GetName() const {
    // Tested first, because an empty table has no index to draw.
    if (enemyName.empty()) {
        return std::string();
    }
    // Relies on Range leaving out its upper bound: three names give index 0, 1 or 2.
    return enemyName[rt::Random::Range(0, static_cast<int>(enemyName.size()))].name;
}
