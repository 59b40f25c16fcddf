// Coin and material gates with the shipped rows and cars: the driver picked by the row, no
// weapons, the drive at the player, and the hood that blows off once at 70 percent.

#include "BonusFixture.h"

#include "game/battle/MaterialsEnemy.h"
#include "runtime/physics/Rigidbody2D.h"

namespace {

using MaterialGate = BonusFixture;

// One gate row with what it must produce: the car's id, its starting health and the name of the
// blast object that appears under the car.
struct HoodCase {
    int gate;
    int carId;
    float life;
    const char* blast;
};

// Both gates go through the same fight in one scene, so each pass has to end its fight and remove
// its car before the next begins.
TEST_F(MaterialGate, TheHoodBlowsOffOnceWhenHealthFirstFallsTo70Percent) {
    const HoodCase cases[] = {
        {5, 20001, 1550.0f, "Cashblast"},        // a coin gate
        {10, 20002, 1720.0f, "materialblast"},   // a material gate
    };
    for (const HoodCase& c : cases) {
        SCOPED_TRACE(c.blast);
        rt::Node* car = BuildGateEnemy(c.gate);
        ASSERT_NE(car, nullptr);
        auto* driver = car->GetComponent<MaterialsEnemy>();
        ASSERT_NE(driver, nullptr) << "the row's driver is added by name";
        EXPECT_EQ(driver->carID, c.carId);
        rt::Node* hood = car->Find("Hood");
        ASSERT_NE(hood, nullptr);
        // The damage below is worked out from this health, so a changed table row stops the test
        // here instead of failing later with a misleading count.
        ASSERT_FLOAT_EQ(Fight().enemyInitHP, c.life);
        MessageManage::Initial()->Send(MessageEnum::ChangeGame);
        Step();

        // For 1550 health this is 465 - 2 = 463, which leaves 1087 against a threshold of 1085.
        // For 1720 it is 514, leaving 1206 against 1204.
        const int above = static_cast<int>(c.life * 0.3f) - 2;   // leaves it just over 70%
        manager->EnemyTrueDamage(above, TheInjuryType::Infighting);
        Seconds(0.5f);
        EXPECT_TRUE(hood->ActiveSelf());
        EXPECT_EQ(Count(car, c.blast), 0);

        // Four more points cross the line: 1087 becomes 1083, below 1085, and 1206 becomes 1202,
        // below 1204.
        manager->EnemyTrueDamage(4, TheInjuryType::Infighting);
        Step(2);
        EXPECT_FALSE(hood->ActiveSelf());
        EXPECT_EQ(Count(car, c.blast), 1);

        // Health is already under the threshold, so this hit shows that the blast answers the
        // first crossing and not every hit below it.
        manager->EnemyTrueDamage(50, TheInjuryType::Infighting);
        Step(2);
        EXPECT_EQ(Count(car, c.blast), 1) << "once per fight";
        Seconds(2.0f);
        EXPECT_EQ(Count(car, c.blast), 0) << "the blast lasts 2 s";

        // The fight ends before its car is destroyed, and the step lets the removal take effect
        // before the next gate builds its own car.
        MessageManage::Initial()->Send(MessageEnum::EndGame);
        scene->Destroy(car);
        Step();
    }
}

// Wheel motor speed stands in for the driving direction: negative drives left and positive drives
// right. The player is moved from one side of the car to the other to see the sign follow.
TEST_F(MaterialGate, TheUnarmedCarDrivesAtThePlayerFromTheFightsStartAndRollsOnAfterIt) {
    rt::Node* player = scene->CreateNode("Player");
    player->tag = "Player";
    player->SetPosition({0.0f, 1.2f});
    manager->SetPlayer(player);
    rt::Node* car = BuildGateEnemy(10);
    ASSERT_NE(car, nullptr);
    auto* driver = car->GetComponent<MaterialsEnemy>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FLOAT_EQ(car->LocalEuler().y, 180.0f) << "turned to face the player";
    EXPECT_FLOAT_EQ(shadow->LocalScale().x, MaterialsEnemy::ShadowScaleX);
    EXPECT_FLOAT_EQ(driver->rig->Mass(), 5.0f) << "the row's weight";
    for (const char* mount : {"MountPoint/One", "MountPoint/Two", "MountPoint/Three"}) {
        // A car need not have all three mounts, so a missing one is skipped and only those present
        // must be empty.
        if (rt::Node* slot = car->Find(mount)) {
            EXPECT_EQ(Count(slot), 0) << mount << ": no weapons";
        }
    }
    ASSERT_TRUE(driver->leftWhell && driver->rightWhell);
    EXPECT_EQ(driver->leftWhell->GetNode()->tag, "Wheel");
    Step();
    EXPECT_FLOAT_EQ(driver->leftWhell->Motor().motorSpeed, 0.0f) << "idle before the fight";

    MessageManage::Initial()->Send(MessageEnum::ChangeGame);
    Step();
    EXPECT_TRUE(driver->isGame) << "no start delay";
    EXPECT_FLOAT_EQ(driver->leftWhell->Motor().motorSpeed, -500.0f) << "the player is on its left";
    EXPECT_FLOAT_EQ(driver->rightWhell->Motor().motorSpeed, -500.0f);
    Seconds(1.0f);
    EXPECT_LT(car->Position().x, 10.0f) << "it moves toward the player";
    EXPECT_NEAR(shadow->Position().x, car->Position().x, 0.1f) << "one physics step behind at most";

    player->SetPosition({30.0f, 1.2f});   // now on its right
    Step();
    EXPECT_FLOAT_EQ(driver->leftWhell->Motor().motorSpeed, 500.0f);

    MessageManage::Initial()->Send(MessageEnum::EndGame);
    // The player goes back to the left side after the fight. A driver still steering would return
    // to -500, so the unchanged 500 below proves that it has stopped steering.
    player->SetPosition({0.0f, 1.2f});
    Step(3);
    EXPECT_FALSE(driver->isGame);
    EXPECT_FLOAT_EQ(driver->leftWhell->Motor().motorSpeed, 500.0f) << "the motors keep their last speed";
}

} // namespace
