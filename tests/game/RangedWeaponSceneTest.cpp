// One weapon of each roof family on a real car facing a real enemy on flat ground, on either
// side: its hits reach the combat manager as ranged hits on the rival, never on its own car, and
// after EndGame nothing lands any more.

#include "VehicleTestKit.h"

#include "RangedWeaponFixture.h"

#include "battle/CarWeapons.h"
#include "battle/weapons/BarrelGuns.h"
#include "battle/weapons/JetWeapons.h"
#include "battle/weapons/LightningWeapons.h"
#include "battle/weapons/TubeLaunchers.h"

#include <functional>

namespace {

struct Family {
    const char* name;
    int id;
    float gap;   // between the cars, units
    std::function<void(rt::Node*, bool)> arm;
};

template <typename W>
std::function<void(rt::Node*, bool)> Arm() {
    return [](rt::Node* weapon, bool isPlayer) { weapon->AddComponent<W>()->Init(isPlayer, 50); };
}

const Family kFamilies[] = {
    {"barrel gun", 60001, 7.0f, Arm<Weapon_60001>()},
    {"four-tube launcher", 60002, 7.0f, Arm<Weapon_60002>()},
    {"short-range jet", 60004, 4.0f, Arm<Weapon_60004>()},
    {"lightning", 60007, 7.0f, Arm<Weapon_60007>()},
};

} // namespace

class RangedScene : public VehicleFixture {
protected:
    static constexpr float kHp = 100000.0f;

    void SetUp() override {
        VehicleFixture::SetUp();
        rt::Random::InitState(5);
        view = scene->CreateNode("UICombat")->AddComponent<StandInCombatView>();
        FightState& s = view->fight;
        s.hpPlayer = s.playerInitHP = kHp;
        s.hpEnemy = s.enemyInitHP = kHp;
        s.gameTime = 600;
        // A ranged hit sends half back to its shooter; a melee one would send nothing.
        s.playerRemoteThrons = s.enemyRemoteThrons = 50;
        CombatManager::Initial()->SetCombat(view);
        MakeArena();
    }

    StandInCombatView* view = nullptr;
};

TEST_F(RangedScene, EachFamilyHitsTheRivalWithRangedDamageUntilTheFightEnds) {
    for (const Family& f : kFamilies) {
        for (bool isPlayer : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (isPlayer ? " on the player's car" : " on the enemy's car"));
            TearDown();
            SetUp();
            rt::Node* playerCar = BuildPlayer(10001, {-f.gap / 2, 0.8f});
            rt::Node* enemyCar = BuildEnemy(GateRow(10002, 4), {f.gap / 2, 0.8f});
            ASSERT_NE(playerCar, nullptr);
            ASSERT_NE(enemyCar, nullptr);
            rt::Node* car = isPlayer ? playerCar : enemyCar;
            rt::Node* weapon = CarWeapons::Place(car->Find("MountPoint/Two"), f.id);
            ASSERT_NE(weapon, nullptr);
            ASSERT_EQ(weapon->name, std::to_string(f.id)) << "the model from Model/Weapon";
            f.arm(weapon, isPlayer);
            Step(30);   // settle on the ground
            FightState& s = view->fight;
            EXPECT_EQ(s.hpPlayer, kHp) << "nothing before the fight starts";
            EXPECT_EQ(s.hpEnemy, kHp);

            StartFight();
            Step(60 * 4);
            const float rival = isPlayer ? s.hpEnemy : s.hpPlayer;
            const float own = isPlayer ? s.hpPlayer : s.hpEnemy;
            EXPECT_LT(rival, kHp) << "hits reached the combat manager";
            // Every hit was ranged: exactly half of the damage came back through ranged reflection.
            const float dealt = kHp - rival;
            EXPECT_NEAR(kHp - own, static_cast<float>(static_cast<int>(dealt / 50)) * 25.0f, 25.0f)
                << "dealt " << dealt;

            MessageManage::Initial()->Send(MessageEnum::EndGame);
            Step(60 * 4);   // shots still in flight may land
            const float rivalAfter = isPlayer ? s.hpEnemy : s.hpPlayer;
            Step(60 * 4);
            EXPECT_EQ(isPlayer ? s.hpEnemy : s.hpPlayer, rivalAfter) << "silent after EndGame";
        }
    }
}
