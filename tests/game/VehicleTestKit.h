#pragma once

// A flat arena with the shipped tables: builds the shipped car templates with their parent
// components as the scene assembly does, and tells the combat manager about them.

#include "SceneFixture.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/CombatManager.h"
#include "game/battle/Create.h"
#include "game/battle/DriveInput.h"
#include "game/battle/EnemyParent.h"
#include "game/battle/PlayerParent.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/data/MapManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/Node.h"
#include "runtime/io/Template.h"
#include "runtime/physics/EdgeCollider2D.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody2D.h"

#include <string>

class VehicleFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);   // the built pictures
        ASSERT_TRUE(ConfigManager::Initial()->Init(ConfigManager::standardFolder));
        ItemManager::Initial()->Init();
        CheckPointManager::Initial()->Init();
    }

    // Flat ground at y = 0 from x = -40 to 40, with walls at both ends.
    rt::Node* MakeArena() {
        rt::Node* ground = scene->CreateNode("Ground");
        ground->tag = "Wall";
        auto* edge = ground->AddComponent<rt::EdgeCollider2D>();
        edge->SetPoints({{-40, 12}, {-40, 0}, {40, 0}, {40, 12}});
        edge->SetFriction(0.8f);
        return ground;
    }

    // A shipped arena from "Background", placed as the fight scene places it; the cars start at
    // the scene's own spawn points (kPlayerX, kEnemyX at kSpawnY).
    rt::Node* MakeArena(const std::string& name) {
        const auto arena = ResourcesManager::Initial()->LoadRes<rt::Template>("Background", name);
        return arena != nullptr ? arena->Instantiate(*scene, nullptr) : nullptr;
    }
    static constexpr float kPlayerX = Create::kCarX;
    static constexpr float kEnemyX = Create::kEnemyX;
    static constexpr float kSpawnY = Create::kCarY;

    rt::Node* MakeShadow(const std::string& name) {
        rt::Node* shadow = scene->CreateNode(name);
        shadow->SetLocalPosition(rt::Vec2{0.0f, 0.02f});
        return shadow;
    }

    rt::Node* Instantiate(int carId, rt::Vec2 position) {
        const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Car", std::to_string(carId));
        if (model == nullptr) {
            ADD_FAILURE() << "no template for car " << carId;
            return nullptr;
        }
        rt::Node* car = model->Instantiate(*scene, nullptr);
        car->SetLocalPosition(position);
        return car;
    }

    // The player's selected car, as the scene assembly builds it.
    rt::Node* BuildPlayer(int carId, rt::Vec2 position, bool isPlay = false) {
        PlayerDataManager::Initial()->AddCar(carId);
        PlayerDataManager::Initial()->SetSelectCar(carId);
        rt::Node* car = Instantiate(carId, position);
        if (car == nullptr) return nullptr;
        car->tag = "Player";
        playerShadow = MakeShadow("PlayerShadow");
        car->AddComponent<PlayerParent>()->Init(playerShadow, isPlay);
        CombatManager::Initial()->SetPlayer(car);
        return car;
    }

    // A gate enemy from a row like the table's.
    rt::Node* BuildEnemy(const CheckPoin& row, rt::Vec2 position) {
        rt::Node* car = Instantiate(row.carID, position);
        if (car == nullptr) return nullptr;
        car->tag = "Enemy";
        enemyShadow = MakeShadow("EnemyShadow");
        car->AddComponent<EnemyParent>()->Init(row, enemyShadow);
        CombatManager::Initial()->SetEnemy(car);
        return car;
    }

    static CheckPoin GateRow(int carId, int weight, int pointType = 0) {
        CheckPoin row;
        row.id = 1;
        row.carID = carId;
        row.weight = weight;
        row.pointType = pointType;
        row.life = 1000;
        return row;
    }

    void StartFight() { MessageManage::Initial()->Send(MessageEnum::ChangeGame); }

    rt::Node* playerShadow = nullptr;
    rt::Node* enemyShadow = nullptr;
};
