// Contact weapons on the shipped cars in a running physics scene: a real weapon mounted the way
// the vehicles mount it, on a real car that drives into a real enemy, and the damage reaching the
// combat manager as melee.

#include "VehicleTestKit.h"
#include "WeaponFixture.h"

#include "game/battle/weapons/WeaponManager.h"
#include "game/data/ItemManager.h"
#include "runtime/render/Camera.h"

#include <cmath>

namespace {

class ContactWeaponScene : public VehicleFixture {
protected:
    static constexpr float Health = 100000.0f;

    void SetUp() override {
        VehicleFixture::SetUp();
        rt::Random::InitState(5);
        view = scene->CreateNode("Combat")->AddComponent<weapontest::FakeCombatView>();
        FightState& s = view->fight;
        s.hpPlayer = s.hpEnemy = s.playerInitHP = s.enemyInitHP = Health;
        s.gameTime = 1.0e6f;
        s.isGame = true;
        CombatManager::Initial()->SetCombat(view);
        MakeArena();
        camera = scene->CreateNode("Main Camera");
        auto* lens = camera->AddComponent<rt::Camera>();
        lens->orthographicSize = 4.0f;
        lens->backgroundColor = rt::Color{0.48f, 0.8f, 1.0f, 1.0f};
    }
    // A picture between the two cars (see weapontest::Shot).
    void Look(const std::string& name, rt::Node* a, rt::Node* b) {
        camera->SetLocalPosition(rt::Vec2{(a->Position().x + b->Position().x) / 2, 2.0f});
        weapontest::Shot(*scene, name);
    }
    void TearDown() override {
        DriveInput::SetCommand(DriveDirection::none);
        VehicleFixture::TearDown();
    }

    rt::Node* PlayerWith(int weaponId, int weaponType) {
        PlayerDataManager* data = PlayerDataManager::Initial();
        data->AddCar(10001);
        data->AddWeapon(weaponId, weaponType);
        data->CarEquipWeapon(10001, weaponType, weaponId);
        return BuildPlayer(10001, {-3.0f, 0.7f});
    }
    rt::Node* EnemyWith(const std::vector<EW>& ew) {
        CheckPoin row = GateRow(10002, 4);
        row.ew = ew;
        return BuildEnemy(row, {3.0f, 0.7f});
    }
    // The player, the weapon fitted at level 0, drives for that long into an enemy with a saw;
    // returns the enemy's loss, and leaves the scene as it found it.
    float PushFor(int weaponId, float seconds) {
        view->fight.hpPlayer = view->fight.hpEnemy = Health;
        rt::Node* player = PlayerWith(weaponId, 0);
        rt::Node* enemy = EnemyWith({EW{"one", 50001, 0}});
        Seconds(1.0f);
        DriveInput::SetCommand(DriveDirection::right);
        StartFight();
        Seconds(seconds);
        const float lost = EnemyLost();
        Clear(player, enemy);
        return lost;
    }
    void Clear(rt::Node* player, rt::Node* enemy) {
        MessageManage::Initial()->Send(MessageEnum::EndGame);
        DriveInput::SetCommand(DriveDirection::none);
        scene->Destroy(player);
        scene->Destroy(enemy);
        scene->Destroy(playerShadow);
        scene->Destroy(enemyShadow);
        Step();
    }
    float EnemyLost() const { return Health - view->fight.hpEnemy; }
    float PlayerLost() const { return Health - view->fight.hpPlayer; }
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    weapontest::FakeCombatView* view = nullptr;
    rt::Node* camera = nullptr;
};

TEST_F(ContactWeaponScene, EachFamilysFrontWeaponHurtsTheEnemyItDrivesInto) {
    for (int id : {10004, 50001, 50003, 50004}) {
        SCOPED_TRACE(id);
        view->fight.hpPlayer = view->fight.hpEnemy = Health;
        view->fight.enemyMeleeThrons = 100.0f;   // every melee hit comes back: shows the kind
        rt::Node* player = PlayerWith(id, 0);
        rt::Node* enemy = EnemyWith({});
        ASSERT_NE(player->Find("MountPoint/One/" + std::to_string(id)), nullptr);
        Seconds(1.0f);   // settle on the ground
        EXPECT_FLOAT_EQ(EnemyLost(), 0.0f);
        DriveInput::SetCommand(DriveDirection::right);
        StartFight();
        for (int i = 0; i < 8; ++i) {
            Seconds(0.5f);
            Look("contact_" + std::to_string(id) + "_" + std::to_string(i), player, enemy);
        }
        const int attack = ItemManager::Initial()->GetWeaponUpgrade(id, 0)->upgradeAttack;
        EXPECT_GE(EnemyLost(), static_cast<float>(attack));
        EXPECT_FLOAT_EQ(std::fmod(EnemyLost(), static_cast<float>(attack)), 0.0f);
        EXPECT_FLOAT_EQ(PlayerLost(), EnemyLost());   // melee, reflected in full
        Clear(player, enemy);
    }
}

// A gear hits once a touch, and nose to nose a touch lasts: the player's gear strikes with its
// turning edge, which leaves the rival and comes back each turn, so over a push it cuts about as
// much as the saw of its price (50007's price sits between the two saws').
TEST_F(ContactWeaponScene, AFittedGearIsWorthTheSawOfItsPriceOverANoseToNosePush) {
    struct Case { int gear; int saw; };
    for (const Case c : {Case{50004, 50005}, Case{50007, 50005}, Case{50007, 50006}}) {
        SCOPED_TRACE(std::to_string(c.gear) + " against " + std::to_string(c.saw));
        const float gear = PushFor(c.gear, 20.0f);
        const float saw = PushFor(c.saw, 20.0f);
        EXPECT_GT(saw, 0.0f);
        const int attack = ItemManager::Initial()->GetWeaponUpgrade(c.gear, 0)->upgradeAttack;
        EXPECT_GE(gear, 10.0f * static_cast<float>(attack));   // a hit a turn, not one a push
        EXPECT_GE(gear, saw / 2.0f);
        EXPECT_LE(gear, saw * 2.0f);
    }
}

// An enemy entry's attack is a level: level 3 of the gear pusher, not 3 damage.
TEST_F(ContactWeaponScene, TheEnemysWeaponStrikesThePlayerWithItsLevelsAttack) {
    PlayerDataManager::Initial()->AddCar(10001);
    rt::Node* player = BuildPlayer(10001, {-3.0f, 0.7f});
    rt::Node* enemy = EnemyWith({EW{"one", 50004, 3}});
    ASSERT_NE(enemy->Find("MountPoint/One/50004"), nullptr);
    view->fight.playerMeleeThrons = 100.0f;
    Seconds(1.0f);
    StartFight();
    Seconds(5.0f);
    // The enemy's gear reads its own ladder, and strikes with its hub: once a touch, lightly.
    const ItemManager* items = ItemManager::Initial();
    const int attack = items->GetWeaponUpgrade(50004 + ItemManager::EnemyLadderOffset, 3)->upgradeAttack;
    ASSERT_NE(attack, 3);
    ASSERT_LT(attack, items->GetWeaponUpgrade(50004, 3)->upgradeAttack);
    EXPECT_FLOAT_EQ(PlayerLost(), static_cast<float>(attack));   // its hub: once a touch
    EXPECT_FLOAT_EQ(EnemyLost(), PlayerLost());
    (void)player;
}

} // namespace
