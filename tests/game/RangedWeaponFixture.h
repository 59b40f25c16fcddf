#pragma once

// Roof weapons on stand-in cars: two plain car roots facing each other, the combat manager with
// a stand-in screen (10000 health a side), the shipped tables and the built assets. Shots are
// counted as they appear, by frame.

#include "SceneFixture.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/CombatManager.h"
#include "game/battle/ICombatView.h"
#include "game/battle/weapons/Projectiles.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/io/Template.h"

#include <string>
#include <vector>

class StandInCombatView : public rt::Component, public ICombatView {
public:
    FightState fight;
    FightState& Fight() override { return fight; }
    void RefreshHealth(bool) override {}
    void ShowCountdown() override {}
    rt::Node* StatusBar(bool) override { return nullptr; }
    void IntoVictory() override {}
    void IntoFail() override {}
    void IntoWorldVictory() override {}
    void IntoWorldFail() override {}
};

class RangedFixture : public SceneFixture {
protected:
    static constexpr float kHp = 10000.0f;

    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        ASSERT_TRUE(ConfigManager::Initial()->Init(ConfigManager::standardFolder));
        ItemManager::Initial()->Init();
        rt::Random::InitState(11);
        manager = CombatManager::Initial();
        view = scene->CreateNode("UICombat")->AddComponent<StandInCombatView>();
        FightState& s = view->fight;
        s.hpPlayer = s.playerInitHP = kHp;
        s.hpEnemy = s.enemyInitHP = kHp;
        s.gameTime = 600;
        manager->SetCombat(view);
    }

    FightState& S() { return view->fight; }

    // A new scene and fresh singletons, for one case of a table.
    void Fresh() {
        seen.clear();
        TearDown();
        SetUp();
    }

    // A car root with a roof mount, the enemy's mirrored as the game turns it.
    rt::Node* StandInCar(const char* tag, rt::Vec2 at) {
        rt::Node* car = scene->CreateNode(std::string(tag) + "Car");
        car->tag = tag;
        car->SetLocalPosition(at);
        if (std::string(tag) == "Enemy") {
            car->SetLocalEuler({0.0f, 180.0f, 0.0f});
        }
        car->CreateChild("MountPoint")->CreateChild("Two")->SetLocalPosition(rt::Vec2{0.0f, 0.7f});
        return car;
    }

    void StandInCars(float gap = 6.0f) {
        player = StandInCar("Player", {-gap / 2, 0.5f});
        enemy = StandInCar("Enemy", {gap / 2, 0.5f});
        manager->SetPlayer(player);
        manager->SetEnemy(enemy);
    }

    // The weapon's model on the side's roof with its class attached and started.
    template <typename W>
    W* Mount(int id, bool isPlayer) {
        rt::Node* car = isPlayer ? player : enemy;
        const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Weapon", std::to_string(id));
        if (model == nullptr) {
            ADD_FAILURE() << "no model for " << id;
            return nullptr;
        }
        rt::Node* weapon = model->Instantiate(*scene, car->Find("MountPoint/Two"));
        W* w = weapon->AddComponent<W>();
        w->Init(isPlayer, 10);
        return w;
    }

    void StartFight() { MessageManage::Initial()->Send(MessageEnum::ChangeGame); }
    void EndFight() { MessageManage::Initial()->Send(MessageEnum::EndGame); }

    // Steps `frames` frames and returns the frames (counted from 1 after the call began plus
    // `offset`) in which new shots appeared, one entry per shot.
    std::vector<int> ShotFrames(int frames, int offset = 0) {
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            Step();
            std::vector<Bullet*> now;
            for (const auto& root : scene->Roots()) {
                for (Bullet* b : root->GetComponentsInChildren<Bullet>(true)) now.push_back(b);
            }
            for (Bullet* b : now) {
                bool known = false;
                for (const auto& h : seen) known = known || h.Get() == b;
                if (!known) {
                    seen.emplace_back(b);
                    out.push_back(f + offset);
                }
            }
        }
        return out;
    }

    CombatManager* manager = nullptr;
    StandInCombatView* view = nullptr;
    rt::Node* player = nullptr;
    rt::Node* enemy = nullptr;
    std::vector<rt::Handle<Bullet>> seen;
};
