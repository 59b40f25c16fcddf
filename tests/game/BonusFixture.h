#pragma once

// The real combat screen over a flat floor, with the bonus cars built as the scene assembly
// builds them: under an "Enemy" anchor, tagged "Enemy", with their parent component.

#include "CombatHudFixture.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/EnemyParent.h"
#include "game/save/InterestEnum.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/EdgeCollider2D.h"

#include <string>

class BonusFixture : public CombatHudFixture {
protected:
    void SetUp() override {
        CombatHudFixture::SetUp();
        rt::Node* ground = scene->CreateNode("Ground");
        ground->tag = "Wall";
        auto* edge = ground->AddComponent<rt::EdgeCollider2D>();
        edge->SetPoints({{-40, 12}, {-40, 0}, {40, 0}, {40, 12}});
        edge->SetFriction(0.8f);
        anchor = scene->CreateNode("Enemy");
        anchor->SetLocalPosition(rt::Vec2{10.0f, 1.2f});
        shadow = scene->CreateNode("EnemyShadow");
        shadow->SetLocalPosition(rt::Vec2{0.0f, 0.02f});
    }

    static void UseInterest(InterestEnum kind) {
        PlayerDataManager* data = PlayerDataManager::Initial();
        if (data->GetInterestEnum() != kind) data->ChangeActivityInterest();
    }

    rt::Node* Car(int carId) {
        const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Car", std::to_string(carId));
        if (model == nullptr) {
            ADD_FAILURE() << "no template for car " << carId;
            return nullptr;
        }
        rt::Node* car = model->Instantiate(*scene, anchor);
        car->tag = "Enemy";
        return car;
    }

    // The bonus-round target, with the fight open as a bonus round.
    rt::Node* BuildTarget() {
        rt::Node* car = Car(EnemyParent::ActivityCar);
        car->AddComponent<EnemyParent>()->Init(shadow);
        manager->SetEnemy(car);
        manager->SetIsActivity(true);
        Open();
        MessageManage::Initial()->Send(MessageEnum::ChangeGame);
        Step();
        return car;
    }

    // A gate's enemy as its row builds it, with the fight open.
    rt::Node* BuildGateEnemy(int gate) {
        PlayerDataManager::Initial()->NextGate(gate);
        const CheckPoin* row = CheckPointManager::Initial()->GetCheckPoin();
        if (row == nullptr) {
            ADD_FAILURE() << "no row for gate " << gate;
            return nullptr;
        }
        rt::Node* car = Car(row->carID);
        car->AddComponent<EnemyParent>()->Init(*row, shadow);
        manager->SetEnemy(car);
        manager->SetIsActivity(false);
        Open();
        return car;
    }

    // A solid static box, tagged, centred at (x, y).
    rt::Node* Box(const char* tag, rt::Vec2 at, rt::Vec2 size) {
        rt::Node* node = scene->CreateNode(std::string(tag) + "Box");
        node->tag = tag;
        node->SetLocalPosition(at);
        node->AddComponent<rt::BoxCollider2D>()->SetSize(size);
        return node;
    }

    // Live children of a node, by name ("" counts all).
    static int Count(const rt::Node* parent, const std::string& name = "") {
        int n = 0;
        for (const auto& child : parent->Children()) {
            if (!child->IsDestroyed() && (name.empty() || child->name == name)) ++n;
        }
        return n;
    }

    rt::Node* anchor = nullptr;
    rt::Node* shadow = nullptr;
};
