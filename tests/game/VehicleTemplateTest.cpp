/*
 * Collects car ids from three config tables, instantiates each template and checks that the nodes
 * and components looked up by path are there. The id alone decides which checks apply, so a new
 * car falls into one of the ranges below and must meet its rules. The second test builds a car as
 * the player's instead and follows the selection flag into the animator's state. Both need the
 * tables that the fixture's SetUp loads.
 */
#include "VehicleTestKit.h"

#include "game/battle/WheelCollider.h"
#include "runtime/anim/Animator.h"
#include "runtime/physics/WheelJoint2D.h"
#include "runtime/render/SpriteRenderer.h"

#include <set>

// Every car the tables can put on the arena has a template with the children its driver looks up.
TEST_F(VehicleFixture, EveryCarTheTablesNameHasItsTemplateAndChildren) {
    std::set<int> cars;
    for (const CarAll& car : ConfigManager::Initial()->ConfigCar.carAll) cars.insert(car.id);
    for (const CheckPoin& row : CheckPointManager::Initial()->config.checkPoin) cars.insert(row.carID);
    for (const WorldBoss& boss : ConfigManager::Initial()->ConfigWorldBoss.worldBoss) cars.insert(boss.bossId);
    // Keeps the loop below from passing on nothing: with empty tables it would run zero times.
    ASSERT_GE(cars.size(), 18u);

    const auto has = [](rt::Node* car, const char* path) { return car->Find(path) != nullptr; };
    for (int id : cars) {
        SCOPED_TRACE(id);
        // The last two digits give x, 8 units apart: 10009 stands at 72. Ids that share those
        // digits share a spot, which does not matter as this test never steps the scene.
        rt::Node* car = Instantiate(id, {static_cast<float>(id % 100) * 8.0f, 50.0f});
        ASSERT_NE(car, nullptr);
        EXPECT_NE(car->GetComponent<rt::Rigidbody2D>(), nullptr);
        EXPECT_FALSE(car->GetComponentsInChildren<rt::SpriteRenderer>(true).empty()) << "drawn";
        // Covers 10xxx, 20001 and 20002, plus 30004 as the one exception above that range.
        const bool wheeled = id < 20003 || id == 30004;
        if (wheeled) {
            for (const char* tyre : {"TyreL", "TyreR"}) {
                rt::Node* wheel = car->Find(tyre);
                ASSERT_NE(wheel, nullptr) << tyre;
                auto* joint = wheel->GetComponent<rt::WheelJoint2D>();
                ASSERT_NE(joint, nullptr) << tyre;
                EXPECT_GT(joint->Motor().maxMotorTorque, 0.0f);
                EXPECT_GT(joint->Suspension().frequency, 0.0f);
                EXPECT_NE(wheel->GetComponentInChildren<rt::SpriteRenderer>(), nullptr) << "its own sprite, it spins";
            }
            // Compares both ways: 10009 must have the node and the other wheeled cars must not.
            EXPECT_EQ(has(car, "TyreZ"), id == 10009);
            EXPECT_NE(car->GetComponentInChildren<WheelCollider>(), nullptr);
        }
        // Mount point paths differ by car: lower-case names and a nested fourth for 30006, an
        // extra parent node for 30003, no check for 20003, and the common three for the rest.
        if (id == 30006) {
            for (const char* m : {"MountPoint/one", "MountPoint/two", "MountPoint/three", "MountPoint/four/30006"})
                EXPECT_TRUE(has(car, m)) << m;
        } else if (id == 30003) {
            for (const char* m : {"30003/MountPoint/One", "30003/MountPoint/Two", "30003/MountPoint/Three"})
                EXPECT_TRUE(has(car, m)) << m;
            EXPECT_NE(car->Find("30003")->GetComponent<rt::Animator>(), nullptr);
        } else if (id != 20003) {
            for (const char* m : {"MountPoint/One", "MountPoint/Two", "MountPoint/Three"}) EXPECT_TRUE(has(car, m)) << m;
        }
        if (id < 20000) {
            EXPECT_NE(car->GetComponent<rt::Animator>(), nullptr) << "IsSelect on the car";
            EXPECT_NE(car->Find("MountPoint")->GetComponent<rt::Animator>(), nullptr) << "IsSelect on MountPoint";
            EXPECT_FLOAT_EQ(car->GetComponent<rt::Rigidbody2D>()->Mass(),
                            static_cast<float>(ItemManager::Initial()->GetWeight(id)));
        }
        if (id == 20001 || id == 20002) {
            EXPECT_TRUE(has(car, "Hood"));
        }
        if (id == 20003) {
            EXPECT_TRUE(has(car, "Pos"));
        }
        if (id == 30002) {
            EXPECT_TRUE(has(car, "Weapon_30002"));
        }
        if (id == 30005) {
            EXPECT_TRUE(has(car, "Weapon_30005"));
        }
        if (id == 30001) {
            EXPECT_NE(car->GetComponent<rt::Animator>(), nullptr) << "with the atk flag";
        }
    }
    EXPECT_NE(ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Car", "shadow"), nullptr);
}

// Selecting a car plays its selection animation on the car and on its mount points.
TEST_F(VehicleFixture, SelectingACarPlaysItsAnimation) {
    rt::Node* car = BuildPlayer(10003, {0.0f, 30.0f}, true);
    EXPECT_TRUE(car->GetComponent<rt::Animator>()->GetBool("IsSelect"));
    EXPECT_TRUE(car->Find("MountPoint")->GetComponent<rt::Animator>()->GetBool("IsSelect"));
    // The flag is set as soon as the car is built, but the animator needs steps to reach the
    // state.
    Step(10);
    EXPECT_TRUE(car->GetComponent<rt::Animator>()->IsInState("Select"));
}
