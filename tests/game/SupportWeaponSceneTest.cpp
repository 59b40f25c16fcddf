// Support weapons on the shipped cars in a running physics scene, mounted on the rear slot the way
// the vehicles mount them: the shock cannon's ray reaching the enemy as ranged true damage, the
// buffs landing on their own side, and nothing acting once the fight has ended.

#include "VehicleTestKit.h"
#include "WeaponFixture.h"

#include "game/battle/ShakeCamera.h"
#include "game/battle/weapons/BoltLine.h"
#include "game/battle/weapons/PoisonLauncher.h"
#include "game/battle/weapons/ShockCannon.h"
#include "game/data/ItemManager.h"
#include "runtime/render/Camera.h"

namespace {

class SupportWeaponScene : public VehicleFixture {
protected:
    static constexpr float Health = 100000.0f;

    void SetUp() override {
        VehicleFixture::SetUp();
        rt::Random::InitState(3);
        camera = scene->CreateNode("Main Camera");
        auto* lens = camera->AddComponent<rt::Camera>();
        lens->orthographicSize = 4.0f;
        lens->backgroundColor = rt::Color{0.48f, 0.8f, 1.0f, 1.0f};
        camera->AddComponent<Shake70005>()->SetEnabled(false);
        view = scene->CreateNode("Combat")->AddComponent<weapontest::FakeCombatView>();
        FightState& s = view->fight;
        s.hpPlayer = s.hpEnemy = s.playerInitHP = s.enemyInitHP = Health;
        s.gameTime = 1.0e6f;
        s.isGame = true;
        CombatManager::Initial()->SetCombat(view);
        MakeArena();
    }

    rt::Node* PlayerWith(int weaponId, float x = -4.0f) {
        PlayerDataManager* data = PlayerDataManager::Initial();
        data->AddCar(10001);
        data->AddWeapon(weaponId, 2);
        data->CarEquipWeapon(10001, 2, weaponId);
        return BuildPlayer(10001, {x, 0.7f});
    }
    rt::Node* EnemyWith(int weaponId, int level, float x = 4.0f) {
        CheckPoin row = GateRow(10002, 4);
        row.ew = {EW{"three", weaponId, level}};
        return BuildEnemy(row, {x, 0.7f});
    }
    FightState& Fight() { return view->fight; }
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    // A picture of one car (see weapontest::Shot).
    void Look(const std::string& name, rt::Node* car) {
        camera->SetLocalPosition(rt::Vec2{car->Position().x, 2.0f});
        weapontest::Shot(*scene, name);
    }

    weapontest::FakeCombatView* view = nullptr;
    rt::Node* camera = nullptr;
};

TEST_F(SupportWeaponScene, TheShockCannonHitsTheEnemyAsRangedTrueDamageAndStopsAtTheEnd) {
    rt::Node* player = PlayerWith(70005);
    rt::Node* enemy = EnemyWith(70002, 2);
    rt::Node* cannon = player->Find("MountPoint/Three/70005");
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(enemy->Find("MountPoint/Three/70002"), nullptr);
    Fight().enemyRemoteThrons = 100.0f;   // ranged hits come back in full: shows the kind
    Seconds(1.0f);
    StartFight();
    Step();
    // The enemy's drum raised its own attack by its level-2 strength at once.
    const float drum = ItemManager::Initial()->GetBuffWeaponUpgrade(70002, 2)->buffUpgradeAttack;
    EXPECT_FLOAT_EQ(Fight().enemyAttackUp, drum);
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, 0.0f);
    Seconds(0.5f);
    Look("support_70005_drum", enemy);
    Seconds(4.6f);
    Look("support_70005_window", player);
    Step(8);
    Look("support_70005_hit", enemy);
    Seconds(0.07f);
    ASSERT_EQ(cannon->GetComponent<Weapon_70005>()->Shots(), 1);
    // The shot is drawn: a beam from the cannon that ends on the enemy's body, gone soon after.
    rt::Node* beam = scene->FindRoot("70005_Beam");
    ASSERT_NE(beam, nullptr) << "the ray is drawn";
    Look("support_70005_beam", player);
    EXPECT_NEAR(beam->Position().x, cannon->Position().x, 1.0f) << "from the cannon (the recoil has moved it since)";
    const float beamEnd = beam->Position().x + beam->GetComponent<BoltLine>()->points.back().x;
    EXPECT_GT(beamEnd, enemy->Position().x - 1.6f) << "it reaches the enemy";
    EXPECT_LT(beamEnd, enemy->Position().x) << "and stops at its near side";
    const int shock = static_cast<int>(ItemManager::Initial()->GetBuffWeaponUpgrade(70005, 0)->buffUpgradeAttack);
    EXPECT_FLOAT_EQ(Health - Fight().hpEnemy, static_cast<float>(shock));
    EXPECT_FLOAT_EQ(Health - Fight().hpPlayer, static_cast<float>(shock));
    Seconds(Weapon_70005::BeamLife);
    EXPECT_EQ(scene->FindRoot("70005_Beam"), nullptr) << "the beam fades with the shot";

    MessageManage::Initial()->Send(MessageEnum::EndGame);
    Seconds(5.0f);   // the drum's last buff runs out
    const float enemyHp = Fight().hpEnemy;
    Seconds(30.0f);
    EXPECT_EQ(cannon->GetComponent<Weapon_70005>()->Shots(), 1);
    EXPECT_FLOAT_EQ(Fight().hpEnemy, enemyHp);
    EXPECT_FLOAT_EQ(Fight().enemyAttackUp, 0.0f);
}

TEST_F(SupportWeaponScene, TheEnemysMortarLobsShellsUntilTheFightEnds) {
    rt::Node* player = PlayerWith(70003);
    rt::Node* enemy = EnemyWith(70004, 0);
    rt::Node* mortar = enemy->Find("MountPoint/Three/70004");
    ASSERT_NE(mortar, nullptr);
    Seconds(1.0f);
    StartFight();
    Step();
    EXPECT_GT(Fight().playerDefenseUp, 0.0f);   // the player's shield, at once
    Seconds(0.35f);
    Look("support_70004_launch", enemy);
    EXPECT_EQ(mortar->GetComponent<Weapon_70004>()->ShellsFired(), 1);
    Seconds(8.0f);
    EXPECT_EQ(mortar->GetComponent<Weapon_70004>()->ShellsFired(), 3);   // every 4 s
    MessageManage::Initial()->Send(MessageEnum::EndGame);
    Seconds(6.0f);
    const int shells = mortar->GetComponent<Weapon_70004>()->ShellsFired();
    EXPECT_FLOAT_EQ(Fight().playerDefenseUp, 0.0f);
    Seconds(20.0f);
    EXPECT_EQ(mortar->GetComponent<Weapon_70004>()->ShellsFired(), shells);
    EXPECT_FLOAT_EQ(Fight().playerDefenseUp, 0.0f);
    (void)player;
}

// The launcher's shells fly flat along its firing point, so they land on the rival's body, from
// either side and at any gap, instead of sailing over it.
TEST_F(SupportWeaponScene, PoisonShellsLandOnTheRivalFromEitherSide) {
    struct Case { bool playerFires; float halfGap; };
    const Case cases[] = {{true, 1.6f}, {true, 4.0f}, {true, 8.0f}, {false, 1.6f}, {false, 4.0f}, {false, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.playerFires ? "the player's" : "the enemy's") + " launcher, gap " +
                     std::to_string(2.0f * c.halfGap));
        rt::Node* player = c.playerFires ? PlayerWith(70004, -c.halfGap) : PlayerWith(70003, -c.halfGap);
        rt::Node* enemy = c.playerFires ? EnemyWith(70003, 0, c.halfGap) : EnemyWith(70004, 0, c.halfGap);
        rt::Node* launcher = (c.playerFires ? player : enemy)->Find("MountPoint/Three/70004");
        ASSERT_NE(launcher, nullptr);
        Fight().hpPlayer = Fight().hpEnemy = Health;
        Seconds(1.0f);
        StartFight();
        Seconds(8.5f);   // three shells, the last one 0.3 s after 8 s
        const int shells = launcher->GetComponent<Weapon_70004>()->ShellsFired();
        ASSERT_EQ(shells, 3);
        const int shell = static_cast<int>(ItemManager::Initial()->GetBuffWeaponUpgrade(70004, 0)->buffUpgradeAttack);
        const float lost = Health - (c.playerFires ? Fight().hpEnemy : Fight().hpPlayer);
        const float shooterLost = Health - (c.playerFires ? Fight().hpPlayer : Fight().hpEnemy);
        // Each landed shell strikes for its value less the rival's defence, then poisons it.
        EXPECT_GE(lost, static_cast<float>(shells * shell) * 0.8f) << "shells landed";
        EXPECT_FLOAT_EQ(shooterLost, 0.0f) << "the shells pass through their own car";
        MessageManage::Initial()->Send(MessageEnum::EndGame);
        Seconds(4.0f);   // the last shell's poison runs out
        for (rt::Node* gone : {player, enemy, playerShadow, enemyShadow}) {
            scene->Destroy(gone);
        }
        Step();
    }
}

} // namespace
