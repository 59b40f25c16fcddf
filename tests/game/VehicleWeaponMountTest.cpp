#include "VehicleTestKit.h"

#include "game/battle/CarWeapons.h"

// Weapons go under the mount point of their slot; an unknown slot is skipped; a weapon without
// its own model uses the car's built-in child of that name.
TEST_F(VehicleFixture, WeaponsMountAtTheirSlotsAndUnknownSlotsAreSkipped) {
    rt::Node* car = Instantiate(10002, {0.0f, 30.0f});
    ASSERT_NE(car, nullptr);
    struct Case {
        int type;
        const char* weaponPoint;
        const char* mount;
    };
    const Case cases[] = {{0, "one", "MountPoint/One"}, {1, "two", "MountPoint/Two"}, {2, "three", "MountPoint/Three"},
                          {3, "four", nullptr}, {-1, "One", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponPoint);
        rt::Node* expected = c.mount ? car->Find(c.mount) : nullptr;
        EXPECT_EQ(CarWeapons::MountPoint(car, c.type), expected);
        EXPECT_EQ(CarWeapons::MountPoint(car, c.weaponPoint), expected);
    }

    // Built into the model: an id no template carries.
    rt::Node* builtIn = car->Find("MountPoint/Two")->CreateChild("99001");
    const std::vector<rt::Node*> placed = CarWeapons::MountPlayer(
        car, {EquipWeapon{1, 99001}, EquipWeapon{5, 50001}, EquipWeapon{0, 99002}});
    ASSERT_EQ(placed.size(), 1u) << "type 5 skipped, 99002 has neither a model nor a built-in child";
    EXPECT_EQ(placed[0], builtIn);

    const std::vector<rt::Node*> enemyPlaced =
        CarWeapons::MountEnemy(car, {EW{"two", 99001, 3}, EW{"four", 99001, 0}, EW{"", 99001, 0}});
    ASSERT_EQ(enemyPlaced.size(), 1u);
    EXPECT_EQ(enemyPlaced[0], builtIn);
}
