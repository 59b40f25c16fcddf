/*
 * Loads both shipped table sets and checks that their rows agree with each other: ids exist in the
 * tables they point into, ladders have no gaps, and kinds and prices stay within what the game
 * handles. The sets are loaded once into a map shared by the suite, and each test then runs once
 * per set, with the folder name as its parameter and as the key into that map. Helpers gather ids
 * and levels from the rows, and the tests look references up in them; gates and the world boss
 * share one check for enemy weapons. If a table fails to load, no test body runs, so a broken file
 * shows up as itself and not as a flood of missing ids.
 */
#include "game/data/ConfigManager.h"

#include "runtime/io/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

// Every id that one shipped table names must resolve in the table it points into, in both sets.
namespace {

// Ids that the weapon code dispatches on (int attack values, and float ones for support weapons).
const std::vector<int> intWeaponIds = {10004, 10009, 11001, 30004, 30006, 50001, 50002, 50003, 50004, 50005, 50006,
                                       50007, 50008, 50009, 60001, 60002, 60003, 60004, 60005, 60006, 60007};
const std::vector<int> floatWeaponIds = {10008, 70001, 70002, 70003, 70004, 70005};
// The cars a gate with pointType 1 may use.
const std::vector<int> bossIds = {30001, 30002, 30003, 30004, 30005, 30006};

// The gate table is cut into slices of this size: stage index 0 covers rows 0 to 14, which hold
// gates 1 to 15.
constexpr int gatesPerStage = 15;

class ConfigConsistencyTest : public ::testing::TestWithParam<const char*> {
protected:
    // Runs once, before the first test, and loads both sets whichever parameter comes first,
    // because BothSetsNameTheSameThings needs the standard set next to its own.
    static void SetUpTestSuite() {
        // The root is shared by the whole program, so it is put back below for the suites that run
        // after this one.
        const std::string previousRoot = rt::Resources::Root();
        rt::Resources::SetRoot(ZORVIK_SOURCE_DIR "/assets");
        for (const char* folder : {ConfigManager::standardFolder, ConfigManager::modifiedLineFolder}) {
            ConfigManager& config = Sets()[folder];
            // Init stands left of the &&, so the second set is still loaded when the first has
            // failed.
            loaded = config.Init(folder) && loaded;
        }
        rt::Resources::SetRoot(previousRoot);
    }

    // Built on first use. Looking up an unknown folder with [] would quietly add an empty manager,
    // so the test parameters have to be the folders loaded above.
    static std::map<std::string, ConfigManager>& Sets() {
        static std::map<std::string, ConfigManager> sets;
        return sets;
    }

    // A fatal failure in SetUp keeps GoogleTest from running the test body.
    void SetUp() override { ASSERT_TRUE(loaded) << "a shipped table does not load"; }

    const ConfigManager& Tables() const { return Sets()[GetParam()]; }

    // Weapon id -> its garage mount type, from the show table.
    std::map<int, int> WeaponTypes() const {
        std::map<int, int> types;
        for (const WeaponShow& row : Tables().ConfigShow.weaponShow) {
            // emplace keeps the first row if an id comes up twice.
            types.emplace(row.id, row.weaponType);
        }
        return types;
    }

    std::set<int> CarIds() const {
        std::set<int> ids;
        for (const CarAll& row : Tables().ConfigCar.carAll) {
            ids.insert(row.id);
        }
        return ids;
    }

    std::set<int> BuffIds() const {
        std::set<int> ids;
        for (const Buff& row : Tables().ConfigReward.buff) {
            ids.insert(row.id);
        }
        return ids;
    }

    // Levels with a row, per weapon id.
    std::map<int, std::vector<int>> WeaponLevels() const {
        std::map<int, std::vector<int>> levels;
        for (const WeaponUpgrade& row : Tables().ConfigUpgrade.weaponUpgrade) {
            // The first row of a weapon creates its list. Levels stay in table order with repeats
            // included, which lets the ladder test catch a level listed twice.
            levels[row.weaponID].push_back(row.level);
        }
        return levels;
    }

    // The same for support weapons, whose levels are in a table of their own.
    std::map<int, std::vector<int>> BuffWeaponLevels() const {
        std::map<int, std::vector<int>> levels;
        for (const BuffWeaponUpgrade& row : Tables().ConfigUpgrade.buffWeaponUpgrade) {
            levels[row.buffWeaponID].push_back(row.level);
        }
        return levels;
    }

    // False both for an unknown weapon and for a level it lacks. Uses find because [] would not
    // work on a const map.
    static bool HasLevel(const std::map<int, std::vector<int>>& levels, int id, int level) {
        const auto it = levels.find(id);
        return it != levels.end() && std::find(it->second.begin(), it->second.end(), level) != it->second.end();
    }

    // nullptr means the car has no row in buyCar. That is no error for an enemy car: the weapon
    // check then leaves out the mount points.
    const BuyCar* FindBuyCar(int id) const {
        for (const BuyCar& row : Tables().ConfigCar.buyCar) {
            if (row._id == id) {
                return &row;
            }
        }
        return nullptr;
    }

    // Checks one enemy weapon entry of a gate or world-boss row.
    void ExpectWeaponEntryResolves(const EW& entry, int carId, const std::string& where) const {
        const auto plain = WeaponLevels();
        const auto buff = BuffWeaponLevels();
        // The entry's attack has two meanings: at "one", "two" and "three" it is the upgrade level
        // to look up, at "four" it is the damage itself. Hence the early return, before a damage
        // figure could be searched for as a level.
        if (entry.weaponPoint == "four") {
            // Boss 30006's built-in weapon takes the entry's attack as its damage.
            EXPECT_EQ(carId, 30006) << where;
            EXPECT_GT(entry.attack, 0) << where;
            return;
        }
        // A failed ASSERT leaves only this helper, so the caller still goes on to its next entry.
        ASSERT_TRUE(entry.weaponPoint == "one" || entry.weaponPoint == "two" || entry.weaponPoint == "three")
            << where << " mounts at \"" << entry.weaponPoint << "\"";
        // The third point carries support weapons, so its levels come from the support table and
        // those of the other two from the plain one.
        if (entry.weaponPoint == "three") {
            EXPECT_TRUE(HasLevel(buff, entry.weaponID, entry.attack))
                << where << ": no support upgrade row " << entry.weaponID << " level " << entry.attack;
        } else {
            EXPECT_TRUE(HasLevel(plain, entry.weaponID, entry.attack))
                << where << ": no upgrade row " << entry.weaponID << " level " << entry.attack;
        }
        // Boss 30004's front weapon reads the spinner 10004's row at the entry's level.
        if (carId == 30004 && entry.weaponPoint == "one") {
            EXPECT_TRUE(HasLevel(plain, 10004, entry.attack)) << where;
        }
        const BuyCar* buy = FindBuyCar(carId);
        // Only cars with a buyCar row say which mount points they have; for the others the upgrade
        // rows above are the whole check.
        if (buy != nullptr) {
            const bool fits = entry.weaponPoint == "one" ? buy->pointType.one
                              : entry.weaponPoint == "two" ? buy->pointType.two
                                                           : buy->pointType.three;
            EXPECT_TRUE(fits) << where << ": car " << carId << " has no mount point " << entry.weaponPoint;
        }
    }

    // A stage's prize is something the player may not hold yet: never the starting weapon or the
    // gun every player is given at gate 2; on a boss row a whole car or weapon, the kinds the
    // boss-defeat screen and the fight's reward hint show.
    void ExpectPrizeNotYetHeld(const CheckPoin& gate) const {
        // Compared with weapon prizes only, since it is a weapon id.
        constexpr int kGateTwoGift = 60001;
        const std::string where = "gate " + std::to_string(gate.id);
        const AwardList* prize = nullptr;
        for (const AwardList& row : Tables().ConfigReward.awardList) {
            // Goes through the whole table, so the last row with the matching id is the one used.
            prize = row.id == gate.debris ? &row : prize;
        }
        // Everything below reads through the pointer, so a missing prize row has to stop the
        // helper here.
        ASSERT_NE(prize, nullptr) << where;
        if (prize->awardType == 7) {
            EXPECT_NE(prize->awardID, kGateTwoGift) << where;
            // purchase 0 marks what is held from the start, for weapons here and for cars in the
            // other branch.
            for (const BuyWeapon& buy : Tables().ConfigWeapon.buyWeapon) {
                EXPECT_FALSE(buy._id == prize->awardID && buy.purchase == 0) << where << ": a starting weapon";
            }
        } else {
            const BuyCar* buy = FindBuyCar(prize->awardID);
            EXPECT_TRUE(buy != nullptr && buy->purchase != 0) << where << ": a starting car";
        }
        if (gate.pointType == 1) {
            EXPECT_TRUE(prize->awardType == 6 || prize->awardType == 7) << where << ": a boss prize the screens cannot show";
        }
    }

    // Starts true and stays false after the first failed Init. Both sets share it, so one bad
    // table stops the tests of both.
    static inline bool loaded = true;
};

TEST_P(ConfigConsistencyTest, GatesFormStagesWithBossCoinAndMaterialGates) {
    const std::vector<CheckPoin>& gates = Tables().ConfigCheck.checkPoin;
    // At least eight stages, 120 gates, and no partial one. Both are fatal because the loops below
    // index whole slices of 15.
    ASSERT_GE(gates.size(), 8u * gatesPerStage);
    ASSERT_EQ(gates.size() % gatesPerStage, 0u);
    for (std::size_t i = 0; i < gates.size(); ++i) {
        // Row 0 holds gate 1, so an id and its position always differ by one.
        EXPECT_EQ(gates[i].id, static_cast<int>(i) + 1) << "gates are numbered in table order";
    }
    for (std::size_t stage = 0; stage < gates.size() / gatesPerStage; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        int bosses = 0;
        int coinGates = 0;
        int materialGates = 0;
        int onceRewards = 0;
        for (std::size_t i = stage * gatesPerStage; i < (stage + 1) * gatesPerStage; ++i) {
            const CheckPoin& gate = gates[i];
            // Each comparison adds 0 or 1, so the sums count the gates of each kind.
            bosses += gate.pointType == 1;
            coinGates += gate.pointType == 2;
            materialGates += gate.pointType == 3;
            onceRewards += gate.debris != 0;
            if (gate.debris != 0) {
                ExpectPrizeNotYetHeld(gate);
            }
            if (gate.pointType == 1) {
                EXPECT_NE(std::find(bossIds.begin(), bossIds.end(), gate.carID), bossIds.end()) << gate.id;
            }
            if (gate.pointType == 2 || gate.pointType == 3) {
                // Bonus gates have fixed cars: 20001 for coins and 20002 for materials.
                EXPECT_EQ(gate.carID, gate.pointType == 2 ? 20001 : 20002) << gate.id;
            }
            EXPECT_GE(gate.pointType, 0);
            EXPECT_LE(gate.pointType, 3);
            EXPECT_GT(gate.life, 0) << gate.id;
            EXPECT_GE(gate.defense, 0) << gate.id;
            EXPECT_GT(gate.weight, 0) << gate.id;
            EXPECT_GT(gate.time, 0) << gate.id;
            EXPECT_GT(gate.award, 0) << gate.id;
            EXPECT_TRUE(gate.awardid == 0 || gate.awardid == 1) << gate.id;
            // The rolling bosses hit with the row's attack.
            if (gate.carID == 30002 || gate.carID == 30005) {
                EXPECT_GT(gate.attack, 0) << gate.id;
            }
        }
        // Together with the last check of this loop, exactly one boss means that it stands on the
        // stage's final row, index 14 in the first stage, and nowhere else.
        EXPECT_EQ(bosses, 1);
        EXPECT_GE(coinGates, 1);
        EXPECT_GE(materialGates, 1);
        // One prize a stage: the one-off reward mark is cleared only by the next stage.
        EXPECT_EQ(onceRewards, 1);
        // The boss closes its stage, so the gate after it opens the next one.
        EXPECT_EQ(gates[(stage + 1) * gatesPerStage - 1].pointType, 1);
    }
}

TEST_P(ConfigConsistencyTest, GateRowsResolveCarsArenasRewardsAndWeapons) {
    const std::set<int> cars = CarIds();
    std::set<int> maps;
    for (const Map& row : Tables().ConfigCheck.map) {
        maps.insert(row.id);
    }
    std::set<int> awards;
    for (const AwardList& row : Tables().ConfigReward.awardList) {
        awards.insert(row.id);
    }
    for (const CheckPoin& gate : Tables().ConfigCheck.checkPoin) {
        const std::string where = "gate " + std::to_string(gate.id);
        EXPECT_TRUE(cars.count(gate.carID)) << where << ": car " << gate.carID;
        EXPECT_TRUE(maps.count(gate.map)) << where << ": arena " << gate.map;
        // debris 0 means the gate has no one-off reward, so there is no row to find.
        if (gate.debris != 0) {
            EXPECT_TRUE(awards.count(gate.debris)) << where << ": reward " << gate.debris;
        }
        // Ordinary and boss gates must be armed. The two bonus kinds may have an empty list, but
        // entries they do have are still checked below.
        if (gate.pointType == 0 || gate.pointType == 1) {
            EXPECT_FALSE(gate.ew.empty()) << where << " is unarmed";
        }
        for (const EW& entry : gate.ew) {
            ExpectWeaponEntryResolves(entry, gate.carID, where);
        }
        // Boss 30001 stings with the 11001 entry's attack.
        if (gate.carID == 30001) {
            EXPECT_TRUE(std::any_of(gate.ew.begin(), gate.ew.end(), [](const EW& e) { return e.weaponID == 11001; }))
                << where;
        }
    }
}

TEST_P(ConfigConsistencyTest, EveryDispatchedWeaponHasAContiguousUpgradeLadder) {
    const auto plain = WeaponLevels();
    const auto buff = BuffWeaponLevels();
    // The ASSERTs inside leave only the lambda, so one broken weapon does not hide the state of
    // those after it.
    auto expectLadder = [](const std::map<int, std::vector<int>>& levels, int id, const char* table) {
        const auto it = levels.find(id);
        ASSERT_NE(it, levels.end()) << id << " has no rows in " << table;
        std::vector<int> sorted = it->second;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_GE(sorted.size(), 2u) << id << " cannot be strengthened";
        // In sorted order each level must equal its position. Levels 0, 1, 1, 3 fail at position
        // 2, and 0, 2 fail at position 1, so this one comparison catches repeats and gaps.
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            EXPECT_EQ(sorted[i], static_cast<int>(i)) << id << ": levels 0 to the top, each once, in " << table;
        }
    };
    for (int id : intWeaponIds) {
        expectLadder(plain, id, "weaponUpgrade");
        // An id belongs to one of the two tables only; the loop below checks the other direction.
        EXPECT_FALSE(buff.count(id)) << id;
    }
    for (int id : floatWeaponIds) {
        expectLadder(buff, id, "buffWeaponUpgrade");
        EXPECT_FALSE(plain.count(id)) << id;
    }
    for (const WeaponUpgrade& row : Tables().ConfigUpgrade.weaponUpgrade) {
        EXPECT_GT(row.upgradeAttack, 0) << row.weaponID << " level " << row.level;
        // Only level 0 and rows with upgradeType 1 may go without a price in expenditure.
        EXPECT_TRUE(row.level == 0 || row.upgradeType == 1 || row.expenditure > 0) << row.weaponID;
        EXPECT_TRUE(row.upgradeType == 0 || row.upgradeType == 1) << row.weaponID;
    }
    for (const BuffWeaponUpgrade& row : Tables().ConfigUpgrade.buffWeaponUpgrade) {
        EXPECT_GT(row.buffUpgradeAttack, 0.0f) << row.buffWeaponID << " level " << row.level;
        EXPECT_TRUE(row.level == 0 || row.buffUpgradeType == 1 || row.buffExpenditure > 0) << row.buffWeaponID;
    }
    // A stronger level is never weaker.
    for (const WeaponUpgrade& row : Tables().ConfigUpgrade.weaponUpgrade) {
        for (const WeaponUpgrade& next : Tables().ConfigUpgrade.weaponUpgrade) {
            // Pairs rows by weapon and level and not by position, so the table may be in any
            // order. Equal attack on neighbouring levels is allowed.
            if (next.weaponID == row.weaponID && next.level == row.level + 1) {
                EXPECT_GE(next.upgradeAttack, row.upgradeAttack) << row.weaponID << " level " << next.level;
            }
        }
    }
}

TEST_P(ConfigConsistencyTest, GarageWeaponsHaveTheirRows) {
    const ConfigManager& tables = Tables();
    std::set<int> plain;
    for (const Weapon& row : tables.ConfigWeapon.weapon) {
        plain.insert(row._id);
    }
    // Holds pointers into the table's own rows, which stay valid because the tables are not
    // changed after loading.
    std::map<int, const BuffWeapon*> support;
    for (const BuffWeapon& row : tables.ConfigWeapon.buffWeapon) {
        support.emplace(row._id, &row);
    }
    std::set<int> bought;
    int starters = 0;
    for (const BuyWeapon& row : tables.ConfigWeapon.buyWeapon) {
        bought.insert(row._id);
        starters += row.purchase == 0;
        EXPECT_TRUE(row.purchase >= 0 && row.purchase <= 3) << row._id;
        // Only a starting weapon, purchase 0, may have no price.
        EXPECT_TRUE(row.purchase == 0 || row.price > 0) << row._id;
    }
    EXPECT_GE(starters, 1) << "a first run needs a starting weapon";
    const std::set<int> buffs = BuffIds();
    for (const WeaponShow& show : tables.ConfigShow.weaponShow) {
        SCOPED_TRACE("weapon " + std::to_string(show.id));
        EXPECT_TRUE(bought.count(show.id));
        EXPECT_TRUE(show.weaponType >= 0 && show.weaponType <= 3);
        // Types 0 and 1 are looked up among the plain weapons, types 2 and 3 among the support
        // weapons, which also need a cooldown above 0.
        if (show.weaponType <= 1) {
            EXPECT_TRUE(plain.count(show.id));
        } else {
            // Fatal because support[...] on the next line would add a null pointer for an unknown
            // id and then read through it.
            ASSERT_TRUE(support.count(show.id));
            EXPECT_GT(support[show.id]->cd, 0.0f);
        }
    }
    // The random buff draws heal, attack up and defence up from entries 0, 1 and 2.
    ASSERT_TRUE(support.count(10008));
    ASSERT_GE(support[10008]->buffAttributes.size(), 3u);
    for (int id : {70001, 70002, 70003}) {
        ASSERT_TRUE(support.count(id));
        EXPECT_FALSE(support[id]->buffAttributes.empty()) << id;
    }
    for (const auto& [id, row] : support) {
        for (const BuffAttributes& buff : row->buffAttributes) {
            EXPECT_TRUE(buffs.count(buff.id)) << id << " casts unknown buff " << buff.id;
        }
    }
    for (const Weapon& row : tables.ConfigWeapon.weapon) {
        // The mark and the list have to agree in both directions: special set with no entries
        // fails, and so do entries with special at 0.
        EXPECT_EQ(row.special != 0, !row.specialAttributes.empty()) << row._id;
        for (const SpecialAttributes& special : row.specialAttributes) {
            EXPECT_TRUE(buffs.count(special.id)) << row._id << " names unknown buff " << special.id;
            EXPECT_TRUE(special.probability >= 0 && special.probability <= 100) << row._id;
        }
    }
    // The starting weapon must be in the show table, or a first run fits nothing.
    const auto types = WeaponTypes();
    // Takes the first starting weapon in table order; any further ones are not looked up here.
    const auto starter = std::find_if(tables.ConfigWeapon.buyWeapon.begin(), tables.ConfigWeapon.buyWeapon.end(),
                                      [](const BuyWeapon& row) { return row.purchase == 0; });
    ASSERT_NE(starter, tables.ConfigWeapon.buyWeapon.end());
    EXPECT_TRUE(types.count(starter->_id));
}

TEST_P(ConfigConsistencyTest, CarsResolveTheirRowsWeaponsBonusesAndUnlockChain) {
    const ConfigManager& tables = Tables();
    const std::set<int> cars = CarIds();
    const std::set<int> buffs = BuffIds();
    const auto types = WeaponTypes();
    std::set<int> shown;
    for (const ::carShow& row : tables.ConfigShow.carShow) {
        shown.insert(row.id);
    }
    // Base values are needed for the cars of the bonus gates and the six bosses too, whether or
    // not they have a row in buyCar.
    for (int id : {10008, 10009, 20001, 20002, 20003, 30001, 30002, 30003, 30004, 30005, 30006}) {
        EXPECT_TRUE(cars.count(id)) << "car " << id << " has no base values";
    }
    ASSERT_FALSE(tables.ConfigCar.buyCar.empty());
    // Order matters here: it has to be the first row, and a free car further down would not do.
    EXPECT_EQ(tables.ConfigCar.buyCar.front().purchase, 0) << "the first car is the one given on a first run";
    std::set<int> chainCars;
    for (const CarUnlock& task : tables.ConfigCar.carUnlock) {
        chainCars.insert(task.carId);
    }
    for (const BuyCar& buy : tables.ConfigCar.buyCar) {
        SCOPED_TRACE("car " + std::to_string(buy._id));
        EXPECT_TRUE(cars.count(buy._id));
        EXPECT_TRUE(shown.count(buy._id));
        // Kind 1 has no button on the home strip, so no car is sold that way.
        EXPECT_TRUE(buy.purchase == 0 || buy.purchase == 2 || buy.purchase == 3 || buy.purchase == 4);
        EXPECT_TRUE(buy.purchase == 0 || buy.price > 0);
        // Fails both ways: for a task car the chain never names, and for a chain car that is
        // obtained in some other manner.
        EXPECT_EQ(buy.purchase == 4, chainCars.count(buy._id) == 1) << "task cars are the chain's cars";
    }
    for (const CarAll& car : tables.ConfigCar.carAll) {
        SCOPED_TRACE("car " + std::to_string(car.id));
        EXPECT_GT(car.weight, 0);
        // The bring mark must be set exactly when the list of brought weapons has entries.
        EXPECT_EQ(car.bring, !car.bringWeapon.empty());
        for (const BringWeapon& weapon : car.bringWeapon) {
            // Fatal because types.at would throw for an unknown weapon.
            ASSERT_TRUE(types.count(weapon.bringWeaponID)) << "brings unknown weapon " << weapon.bringWeaponID;
            const int type = types.at(weapon.bringWeaponID);
            // There are four weapon types but three sites. Types 0 and 1 keep their number, while
            // 2 and 3 share site 2, which is the mount point called three below.
            EXPECT_EQ(weapon.bringWeaponSite, type == 3 ? 2 : type);
            const BuyCar* buy = FindBuyCar(car.id);
            // A car that brings a weapon needs a buyCar row, as that row tells which mount points
            // it has.
            ASSERT_NE(buy, nullptr);
            const bool fits = type == 0 ? buy->pointType.one : type == 1 ? buy->pointType.two : buy->pointType.three;
            EXPECT_TRUE(fits) << "its own weapon has no mount point";
        }
        EXPECT_EQ(car.specialAttributes != 0, !car.bonusValue.empty());
        for (const BonusValue& bonus : car.bonusValue) {
            EXPECT_TRUE(bonus.id == 17 || bonus.id == 18 || bonus.id == 19) << bonus.id;
            EXPECT_TRUE(buffs.count(bonus.id));
        }
    }
    // The chain runs from task 1 to -1 through existing tasks, each car once.
    std::map<int, const CarUnlock*> tasks;
    for (const CarUnlock& task : tables.ConfigCar.carUnlock) {
        EXPECT_TRUE(tasks.emplace(task.taskId, &task).second) << "task " << task.taskId << " twice";
        EXPECT_TRUE(cars.count(task.carId)) << task.carId;
    }
    int next = 1;
    std::set<int> visited;
    // Every step needs a task that exists and has not been visited, so the walk ends even on bad
    // data: a chain 1, 2, 1 stops at the second visit to 1.
    while (next != -1) {
        ASSERT_TRUE(tasks.count(next)) << "the chain names missing task " << next;
        ASSERT_TRUE(visited.insert(next).second) << "the chain loops at task " << next;
        next = tasks[next]->nextTaskId;
    }
    // Every visited id is a known task, so equal sizes leave no task outside the chain.
    EXPECT_EQ(visited.size(), tasks.size()) << "every task is on the chain";
}

TEST_P(ConfigConsistencyTest, RewardsBuffsArenasAndShopResolve) {
    const ConfigManager& tables = Tables();
    const auto types = WeaponTypes();
    std::set<int> buyCars;
    for (const BuyCar& row : tables.ConfigCar.buyCar) {
        buyCars.insert(row._id);
    }
    for (const AwardList& award : tables.ConfigReward.awardList) {
        SCOPED_TRACE("reward " + std::to_string(award.id));
        ASSERT_TRUE(award.awardType == 2 || award.awardType == 6 || award.awardType == 7);
        // Kind 7 names a weapon from the show table; kinds 2 and 6 both name a car from buyCar.
        if (award.awardType == 7) {
            EXPECT_TRUE(types.count(award.awardID));
        } else {
            EXPECT_TRUE(buyCars.count(award.awardID));
        }
    }
    std::set<int> buffs;
    for (const Buff& buff : tables.ConfigReward.buff) {
        // insert reports whether the id was new, so a repeated buff id fails here.
        EXPECT_TRUE(buffs.insert(buff.id).second) << "buff " << buff.id << " twice";
        EXPECT_FALSE(buff.buffIcon.empty()) << buff.id;
        EXPECT_FALSE(buff.buffEffect.empty()) << buff.id;
    }
    // All 24 kinds need a row, while rows with further ids are accepted.
    for (int id = 1; id <= 24; ++id) {
        EXPECT_TRUE(buffs.count(id)) << "buff kind " << id;
    }
    // Heal, attack up and defence up play their effect on the car.
    for (const Buff& buff : tables.ConfigReward.buff) {
        if (buff.id == 8 || buff.id == 9 || buff.id == 11) {
            // The word "null" passes the check for an empty name above, so it has to be ruled out
            // separately for these three.
            EXPECT_NE(buff.buffEffect, "null") << buff.id;
        }
    }
    EXPECT_FALSE(tables.ConfigReward.name.empty()) << "enemies without a name need the name list";

    std::map<std::string, const Map*> arenas;
    for (const Map& map : tables.ConfigCheck.map) {
        arenas.emplace(map.mapName, &map);
    }
    for (const char* name : {"BG_1", "BG_2", "BG_3", "BG_4", "BG_5", "BG_6"}) {
        EXPECT_TRUE(arenas.count(name)) << name;
    }
    // The lookups with [] below would add a null pointer for a missing name and read through it,
    // so both arenas must be there first.
    ASSERT_TRUE(arenas.count("BG_5") && arenas.count("BG_6"));
    EXPECT_GT(arenas["BG_5"]->attack, 0) << "toxic damage per second";
    EXPECT_GT(arenas["BG_6"]->attack, 0) << "turret damage";
    EXPECT_TRUE(std::any_of(tables.ConfigCheck.map.begin(), tables.ConfigCheck.map.end(),
                            [](const Map& map) { return map.id == 1; }))
        << "bonus rounds are fought in arena 1";

    // Ids the garage already lists; a mystery item must not be among them.
    std::set<int> revealed;
    for (const WeaponShow& row : tables.ConfigShow.weaponShow) {
        if (row.reveal) {
            revealed.insert(row.id);
        }
    }
    ASSERT_FALSE(tables.ConfigSecretStore.SecretStoren.empty());
    for (const secretStoren& item : tables.ConfigSecretStore.SecretStoren) {
        SCOPED_TRACE("mystery item " + std::to_string(item.id));
        EXPECT_TRUE(types.count(item.id));
        // The stock is what the garage does not list yet.
        EXPECT_FALSE(revealed.count(item.id));
        EXPECT_TRUE(item.buyType >= 0 && item.buyType <= 2);
        // buyType 0 is paid with money, 1 with videos and 2 with either, so each kind needs only
        // the prices it can be paid with.
        if (item.buyType != 1) {
            EXPECT_GT(item.moneyPrice, 0);
        }
        if (item.buyType != 0) {
            EXPECT_GT(item.videoPrice, 0);
        }
        EXPECT_FALSE(item.labelIcon.empty());
    }
}

TEST_P(ConfigConsistencyTest, PropertyLaddersHaveMoneyAndVideoRungs) {
    std::map<int, std::vector<const Property*>> ladders;
    for (const Property& row : Tables().ConfigUpgrade.property) {
        ladders[row.propertyType].push_back(&row);
    }
    for (int type = 1; type <= 4; ++type) {
        SCOPED_TRACE("property " + std::to_string(type));
        // A reference, so the sort reorders the stored ladder itself. A property without any rows
        // gives an empty ladder here and fails the size check.
        std::vector<const Property*>& ladder = ladders[type];
        std::sort(ladder.begin(), ladder.end(), [](const Property* a, const Property* b) { return a->level < b->level; });
        ASSERT_GE(ladder.size(), 2u);
        int money = 0;
        int video = 0;
        for (std::size_t i = 0; i < ladder.size(); ++i) {
            EXPECT_EQ(ladder[i]->level, static_cast<int>(i));
            // Level 0 is the starting point and not an upgrade: it counts as neither money nor
            // video, and skipping it keeps the i - 1 below in range.
            if (i == 0) {
                EXPECT_EQ(ladder[i]->upgradeValue, 100) << "level 0 leaves the base values as they are";
                continue;
            }
            // Each rung must be strictly better than the one before; an equal value fails.
            EXPECT_GT(ladder[i]->upgradeValue, ladder[i - 1]->upgradeValue);
            ASSERT_TRUE(ladder[i]->upgradeType == 0 || ladder[i]->upgradeType == 1);
            if (ladder[i]->upgradeType == 0) {
                ++money;
                EXPECT_GT(ladder[i]->expenditure, 0);
            } else {
                ++video;
            }
        }
        // A ladder needs at least one rung of each kind, so money alone or videos alone cannot
        // climb all of it.
        EXPECT_GT(money, 0);
        EXPECT_GT(video, 0);
    }
}

TEST_P(ConfigConsistencyTest, DifficultyRisesStageByStage) {
    const std::vector<CheckPoin>& gates = Tables().ConfigCheck.checkPoin;
    std::map<int, int> previousBossLife;   // by boss: a boss met again is tougher
    double previousMeanLife = 0.0;
    int previousTopLevel = 0;
    for (std::size_t stage = 0; stage < gates.size() / gatesPerStage; ++stage) {
        double lifeSum = 0.0;
        int ordinary = 0;
        int topLevel = 0;
        for (std::size_t i = stage * gatesPerStage; i < (stage + 1) * gatesPerStage; ++i) {
            const CheckPoin& gate = gates[i];
            if (gate.pointType == 1) {
                // A boss not met before reads as 0 from the map, so its first appearance only
                // needs life above 0. The life stored next is the mark its return has to beat.
                EXPECT_GT(gate.life, previousBossLife[gate.carID]) << "boss of stage " << stage + 1;
                previousBossLife[gate.carID] = gate.life;
            } else if (gate.pointType == 0) {
                // Only ordinary gates enter the mean and the top level, so bosses and bonus rounds
                // cannot hide a stage that is too easy.
                lifeSum += gate.life;
                ++ordinary;
                for (const EW& entry : gate.ew) {
                    // The entry's attack is read as an upgrade level here, as in
                    // ExpectWeaponEntryResolves.
                    topLevel = std::max(topLevel, entry.attack);
                }
            }
        }
        // The mean below divides by this count.
        ASSERT_GT(ordinary, 0);
        // The mean life has to rise strictly, while the top weapon level may stay the same from
        // one stage to the next.
        EXPECT_GT(lifeSum / ordinary, previousMeanLife) << "stage " << stage + 1;
        EXPECT_GE(topLevel, previousTopLevel) << "stage " << stage + 1;
        previousMeanLife = lifeSum / ordinary;
        previousTopLevel = topLevel;
    }
}

// The standard set's world boss is the one every player fights.
TEST_P(ConfigConsistencyTest, WorldBossResolves) {
    const ConfigManager& tables = Tables();
    const auto& bosses = tables.ConfigWorldBoss.worldBoss;
    const auto boss = std::find_if(bosses.begin(), bosses.end(), [](const WorldBoss& row) { return row.bossId == 30006; });
    // The checks below read through the iterator, so a missing row must end the test.
    ASSERT_NE(boss, bosses.end());
    EXPECT_GT(boss->life, 0);
    EXPECT_TRUE(CarIds().count(30006));
    EXPECT_TRUE(std::any_of(tables.ConfigCheck.map.begin(), tables.ConfigCheck.map.end(),
                            [&](const Map& map) { return map.id == boss->map; }));
    EXPECT_GT(boss->award, 0);
    // For reward types other than 4 and 5 the reward is a weapon, and its type has to match the
    // one in the show table.
    if (boss->rewardType != 4 && boss->rewardType != 5) {
        const auto types = WeaponTypes();
        ASSERT_TRUE(types.count(boss->rewardID)) << boss->rewardID;
        EXPECT_EQ(types.at(boss->rewardID), boss->rewardType);
    }
    ASSERT_FALSE(boss->ew.empty());
    for (const EW& entry : boss->ew) {
        // Passing 30006 is what lets an entry at point "four" through, as no other car may have
        // one.
        ExpectWeaponEntryResolves(entry, 30006, "world boss");
    }
}

// A purchase switches sets mid-save: both must name the same cars, weapons and gates.
TEST_P(ConfigConsistencyTest, BothSetsNameTheSameThings) {
    // In the run for the standard folder this is the same object as tables and the comparison
    // passes by itself; the run for the other folder does the real work.
    const ConfigManager& standard = Sets()[ConfigManager::standardFolder];
    const ConfigManager& tables = Tables();
    // Lists and not sets, so the two tables must agree in row order as well as in content. The
    // same goes for the weapons and the chain.
    auto carIds = [](const ConfigManager& c) {
        std::vector<int> ids;
        for (const BuyCar& row : c.ConfigCar.buyCar) {
            ids.push_back(row._id);
        }
        return ids;
    };
    auto weaponIds = [](const ConfigManager& c) {
        std::vector<std::pair<int, int>> ids;
        for (const WeaponShow& row : c.ConfigShow.weaponShow) {
            ids.emplace_back(row.id, row.weaponType);
        }
        return ids;
    };
    auto chain = [](const ConfigManager& c) {
        std::vector<std::pair<int, int>> tasks;
        for (const CarUnlock& row : c.ConfigCar.carUnlock) {
            tasks.emplace_back(row.taskId, row.carId);
        }
        return tasks;
    };
    EXPECT_EQ(carIds(tables), carIds(standard));
    EXPECT_EQ(weaponIds(tables), weaponIds(standard));
    EXPECT_EQ(chain(tables), chain(standard));
    // Comparing the counts is enough for gates, since the stage test ties each id to its row. For
    // rewards only the number of rows is compared.
    EXPECT_EQ(tables.ConfigCheck.checkPoin.size(), standard.ConfigCheck.checkPoin.size());
    EXPECT_EQ(tables.ConfigReward.awardList.size(), standard.ConfigReward.awardList.size());
}

// The folder name also becomes the last part of each test's name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ShippedSets, ConfigConsistencyTest,
                         ::testing::Values(ConfigManager::standardFolder, ConfigManager::modifiedLineFolder),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
