// What the autoplay bot fits, strengthens and drives: the weapon worth most against the coming
// enemy in each slot the car has, the car with most effective health times damage, and the
// material level with most gain per material (a free video level first).

#include "game/app/GarageChoice.h"

#include <gtest/gtest.h>

namespace {

using GarageChoice::Car;
using GarageChoice::Effect;
using GarageChoice::Fight;
using GarageChoice::Step;
using GarageChoice::Weapon;

// Effect numbers carried by the rear weapons in the first table.
constexpr int kPoison = 1, kAttackUp = 8, kHeal = 11;

// A weapon with no cooldown and no effects, so only its type and attack can decide its worth.
Weapon Plain(int id, int type, float attack) { return Weapon{id, type, attack, 0.0f, {}}; }
Weapon Rear(int id, int type, float value, float cd, std::vector<Effect> effects) {
    return Weapon{id, type, value, cd, std::move(effects)};
}

const PointType kAllPoints{true, true, true};
// The middle flag is the roof, the slot for weapons of type 1.
const PointType kNoRoof{true, false, true};

// The result holds one weapon id for each slot, 0 where nothing is fitted. Types 0 and 1 go to the
// first and second slot; types 2 and 3 share the third, which is why the special shell 70004
// competes with the drum 70001. The two launcher rows hold the same weapons and differ only in the
// enemy's defence: at 1 the launcher's attack of 8 still gets through, at 8 it is used up and the
// gun's 20 wins.
TEST(GarageChoice, FitsTheWeaponWorthMostInEachSlotTheCarHas) {
    const struct {
        const char* what;
        std::vector<Weapon> held;
        PointType points;
        float enemyDefense;
        std::array<int, 3> fit;
    } cases[] = {
        {"the better saw at the same level", {Plain(50001, 0, 12), Plain(50002, 0, 15)}, kAllPoints, 2, {50002, 0, 0}},
        {"a strengthened saw beats a new ram (5 hits a second against one a charge)",
         {Plain(50001, 0, 24), Plain(50003, 0, 120)}, kAllPoints, 3, {50001, 0, 0}},
        {"launchers against little defence", {Plain(60001, 1, 20), Plain(60002, 1, 8)}, kAllPoints, 1, {0, 60002, 0}},
        {"the gun once defence eats the launcher's shells", {Plain(60001, 1, 20), Plain(60002, 1, 8)}, kAllPoints, 8,
         {0, 60001, 0}},
        {"no roof mount: the gun stays off", {Plain(50001, 0, 12), Plain(60001, 1, 20)}, kNoRoof, 2, {50001, 0, 0}},
        {"an attack drum is worth more beside strong weapons than a heal on a light car",
         {Plain(50002, 0, 40), Plain(60002, 1, 20), Rear(70001, 2, 8, 8, {{kHeal, 1}}), Rear(70002, 2, 20, 6, {{kAttackUp, 4}})},
         kAllPoints, 2, {50002, 60002, 70002}},
        {"a poison shell (special Rear) beats a weak heal", {Rear(70001, 2, 2, 8, {{kHeal, 1}}), Rear(70004, 3, 40, 4, {{kPoison, 3}})},
         kAllPoints, 2, {0, 0, 70004}},
        {"a weapon of no known rate never wins", {Plain(50001, 0, 12), Plain(99999, 0, 500)}, kAllPoints, 2, {50001, 0, 0}},
    };
    for (const auto& c : cases) {
        // Only the enemy's defence varies between rows, so a changed choice comes from it or from
        // the weapons.
        const Fight fight{c.enemyDefense, 1000.0f, 5.0f};
        EXPECT_EQ(GarageChoice::BestFit(c.held, c.points, fight), c.fit) << c.what;
    }
}

TEST(GarageChoice, DrivesTheCarWithMostHealthTimesDamageAndKeepsItOnATie) {
    const std::vector<Weapon> starter = {Plain(50001, 0, 12), Plain(60001, 1, 20)};
    const Car base{10001, 1000, 5, 0, kAllPoints, starter};
    // Equal to the base car but for its id. With 10002 in use and listed second, a plain search
    // for the first best would answer 10001, so the row proves the rule for ties.
    const Car twin{10002, 1000, 5, 0, kAllPoints, starter};
    const Car tougher{10006, 1500, 10, 15, kAllPoints, starter};
    // Better than the base car in each of its own numbers, so only the lost roof gun can make it
    // lose.
    const Car noRoof{10003, 1300, 8, 10, kNoRoof, starter};
    // Differs from the base car only in its gun, 60 attack in place of 20.
    const Car withOwnGun{10009, 1000, 5, 0, kAllPoints, {Plain(50001, 0, 12), Plain(10009, 1, 60)}};
    const struct {
        const char* what;
        std::vector<Car> cars;
        int current;
        int chosen;
    } cases[] = {
        {"a tie keeps the car in use", {base, twin}, 10002, 10002},
        {"more health and armour", {base, tougher}, 10001, 10006},
        {"armour does not make up for a lost gun", {base, noRoof}, 10001, 10001},
        {"the weapon a car brings counts for that car", {base, withOwnGun}, 10001, 10009},
        {"no car held", {}, 10001, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GarageChoice::BestCar(c.cars, 2.0f, c.current), c.chosen) << c.what;
    }
}

// The answer is an index into the given steps, not a weapon id, and -1 means buy nothing. Gain per
// material is 10 / 30 = 0.33 for the saw, 6 / 12 = 0.5 for the gun and 40 / 200 = 0.2 for the dear
// one, so the gun wins although the saw gains more in total.
TEST(GarageChoice, StrengthensWithTheMostGainPerMaterialAndTakesFreeVideoLevels) {
    const Step saw{50001, 10.0f, 30, false};
    const Step gun{60001, 6.0f, 12, false};
    const Step dear{50002, 40.0f, 200, false};
    // Costs nothing, so a ratio by cost cannot rank it. It goes first in spite of the smallest
    // gain, and is passed over when videos are off even though it is free.
    const Step video{70001, 1.0f, 0, true};
    const struct {
        const char* what;
        std::vector<Step> steps;
        int material;
        bool videoAllowed;
        int pick;
    } cases[] = {
        {"most gain per material", {saw, gun}, 100, false, 1},
        {"what the material covers", {dear, saw}, 100, false, 1},
        {"a free video level first", {saw, video}, 100, true, 1},
        {"no video while videos are off", {video, saw}, 100, false, 1},
        {"nothing affordable", {saw, dear}, 20, false, -1},
        {"nothing to buy", {}, 1000, true, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GarageChoice::BestStep(c.steps, c.material, c.videoAllowed), c.pick) << c.what;
    }
}

} // namespace
