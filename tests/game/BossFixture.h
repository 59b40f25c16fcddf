#pragma once

// A boss on the flat arena with the shipped tables and templates, and a stand-in combat screen
// holding the fight's numbers. The player is either a real car or a bare marker node placed by
// hand, so distances are exact.

#include "VehicleTestKit.h"
#include "WeaponFixture.h"

#include "runtime/render/Camera.h"

#include <vector>

class BossFixture : public VehicleFixture {
protected:
    static constexpr float Health = 100000.0f;

    void SetUp() override {
        VehicleFixture::SetUp();
        rt::Random::InitState(7);
        view = scene->CreateNode("Combat")->AddComponent<weapontest::FakeCombatView>();
        FightState& s = view->fight;
        s.hpPlayer = s.hpEnemy = s.playerInitHP = s.enemyInitHP = Health;
        s.gameTime = 1.0e6f;
        s.isGame = true;
        CombatManager::Initial()->SetCombat(view);
        MakeArena();
    }

    // A boss gate's row as the table gives it, or a stand-in when the id has none.
    static CheckPoin BossRow(int carId) {
        for (const CheckPoin& row : ConfigManager::Initial()->ConfigCheck.checkPoin) {
            if (row.pointType == 1 && row.carID == carId) return row;
        }
        CheckPoin row = GateRow(carId, 10, 1);
        return row;
    }
    rt::Node* Boss(const CheckPoin& row, float x = 6.0f) { return BuildEnemy(row, {x, 1.2f}); }
    rt::Node* Boss(int carId, float x = 6.0f) { return Boss(BossRow(carId), x); }

    // A bare node the bosses take as the player's car.
    rt::Node* Marker(rt::Vec2 at) {
        rt::Node* marker = scene->CreateNode("PlayerMarker");
        marker->tag = "Player";
        marker->SetLocalPosition(at);
        CombatManager::Initial()->SetPlayer(marker);
        return marker;
    }

    // Seconds since the call of every frame in which the player lost health; `lost` is the
    // player's whole loss so far.
    std::vector<float> HitTimes(float seconds, float& lost) {
        std::vector<float> times;
        float before = view->fight.hpPlayer;
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 1; i <= frames; ++i) {
            Step();
            if (view->fight.hpPlayer < before) times.push_back(static_cast<float>(i) / 60.0f);
            before = view->fight.hpPlayer;
        }
        lost = Health - view->fight.hpPlayer;
        return times;
    }

    float PlayerLost() const { return Health - view->fight.hpPlayer; }
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    weapontest::FakeCombatView* view = nullptr;
};
