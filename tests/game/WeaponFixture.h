#pragma once

// Weapons mounted from their real templates on two stand-in cars whose knock-backs are recorded,
// with a stand-in combat screen holding the fight's numbers. Contacts are delivered by hand, one
// physics step per frame, so timings are exact.

#include "SceneFixture.h"

#include "game/app/MessageManage.h"
#include "game/battle/CarWeapons.h"
#include "game/battle/CombatManager.h"
#include "game/battle/FightState.h"
#include "game/battle/ICarBody.h"
#include "game/battle/ICombatView.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/io/Resources.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/CollisionListener.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace weapontest {

class FakeCombatView : public rt::Component, public ICombatView {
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

struct Push {
    std::string kind;   // "AddForce", "AddForce1", "DrillAddForce", "NoAddForce"
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Push&) const = default;
};

// A car's knock-backs, recorded.
class BodySpy : public rt::Component, public ICarBody {
public:
    std::vector<Push> pushes;
    void AddForce(float x, float y) override { pushes.push_back({"AddForce", x, y}); }
    void AddForce(float x) override { pushes.push_back({"AddForce1", x, 0.0f}); }
    void DrillAddForce(float x, float y) override { pushes.push_back({"DrillAddForce", x, y}); }
    void NoAddForce(float x, float y) override { pushes.push_back({"NoAddForce", x, y}); }
};

// With ZORVIK_WEAPON_SHOTS=DIR set, the scene as its main camera sees it goes to DIR/name.png
// (for a look by eye at the art at fight speed; nothing is checked).
inline void Shot(rt::Scene& scene, const std::string& name, int width = 540, int height = 960) {
    const char* folder = std::getenv("ZORVIK_WEAPON_SHOTS");
    if (folder == nullptr) {
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
    {
        rt::Renderer renderer(soft);
        renderer.SetSize(width, height);
        scene.System<rt::RenderServer>().Render(renderer);
        SDL_RenderPresent(soft);
    }
    IMG_SavePNG(surface, (std::string(folder) + "/" + name + ".png").c_str());
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(surface);
}

class WeaponFixture : public SceneFixture {
protected:
    static constexpr float Health = 10000.0f;

    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        ASSERT_TRUE(ConfigManager::Initial()->Init(ConfigManager::standardFolder));
        BeforeTables();
        ItemManager::Initial()->Init();
        rt::Random::InitState(11);
        view = scene->CreateNode("Combat")->AddComponent<FakeCombatView>();
        FightState& s = view->fight;
        s.hpPlayer = s.hpEnemy = s.playerInitHP = s.enemyInitHP = Health;
        s.isGame = true;
        s.gameTime = 1.0e6f;   // no time-out in a test
        CombatManager::Initial()->SetCombat(view);
        player = MakeCar("Player", {0.0f, 0.0f});
        enemy = MakeCar("Enemy", {6.0f, 0.0f});
        CombatManager::Initial()->SetPlayer(player);
        CombatManager::Initial()->SetEnemy(enemy);
    }

    // A chance to change the shipped tables before the lookups copy them.
    virtual void BeforeTables() {}

    rt::Node* MakeCar(const std::string& tag, rt::Vec2 at) {
        rt::Node* car = scene->CreateNode(tag + "Car");
        car->tag = tag;
        car->SetLocalPosition(at);
        car->AddComponent<rt::BoxCollider2D>();
        car->AddComponent<BodySpy>();
        rt::Node* mountPoint = car->CreateChild("MountPoint");
        mountPoint->CreateChild("One");
        mountPoint->CreateChild("Two");
        mountPoint->CreateChild("Three");
        if (tag == "Enemy") {
            car->SetLocalEuler(rt::Vec3{0.0f, 180.0f, 0.0f});
        }
        return car;
    }

    // The weapon's model on the side's car, started through the dispatcher as mounting does.
    rt::Node* Mount(int weaponId, bool isPlayer, int attack, int weaponType = 0) {
        rt::Node* car = isPlayer ? player : enemy;
        rt::Node* weapon = CarWeapons::Place(CarWeapons::MountPoint(car, weaponType), weaponId);
        EXPECT_NE(weapon, nullptr) << "no model for " << weaponId;
        if (weapon == nullptr) return nullptr;
        EXPECT_TRUE(CarWeapons::Arm(weapon, isPlayer, weaponId, attack));
        Step();   // the weapon's first frame: its handlers are registered
        return weapon;
    }
    rt::Node* MountSupport(int weaponId, bool isPlayer, float attack) {
        rt::Node* car = isPlayer ? player : enemy;
        rt::Node* weapon = CarWeapons::Place(CarWeapons::MountPoint(car, 2), weaponId);
        EXPECT_NE(weapon, nullptr) << "no model for " << weaponId;
        if (weapon == nullptr) return nullptr;
        EXPECT_TRUE(CarWeapons::Arm(weapon, isPlayer, weaponId, attack));
        Step();
        return weapon;
    }

    static rt::CollisionListener* Listener(rt::Node* weapon) {
        return weapon != nullptr ? weapon->GetComponent<rt::CollisionListener>() : nullptr;
    }
    rt::Collider2D* BodyOf(bool playerCar) const {
        return (playerCar ? player : enemy)->GetComponent<rt::Collider2D>();
    }
    // One frame in which the weapon's trigger overlaps `other` (enter on the first).
    void Touching(rt::Node* weapon, rt::Collider2D* other, int frames, bool first = true) {
        for (int i = 0; i < frames; ++i) {
            if (first && i == 0) {
                Listener(weapon)->OnTriggerEnter2D(other);
            } else {
                Listener(weapon)->OnTriggerStay2D(other);
            }
            Step();
        }
    }
    void Leave(rt::Node* weapon, rt::Collider2D* other) { Listener(weapon)->OnTriggerExit2D(other); }
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // The audio manager with every source and clip, sounds switched on.
    AudioManager* StartAudio() {
        PlayerDataManager::Initial()->SetGameAudio(true, AudioType::Sound);
        Step();
        AudioManager* audio = AudioManager::Initial();
        audio->Init();
        return audio;
    }

    void StartFight() { MessageManage::Initial()->Send(MessageEnum::ChangeGame); }
    void EndFight() { MessageManage::Initial()->Send(MessageEnum::EndGame); }

    FightState& Fight() { return view->fight; }
    float EnemyLost() { return Health - Fight().hpEnemy; }
    float PlayerLost() { return Health - Fight().hpPlayer; }
    std::vector<Push>& PushesOn(bool playerCar) { return (playerCar ? player : enemy)->GetComponent<BodySpy>()->pushes; }

    FakeCombatView* view = nullptr;
    rt::Node* player = nullptr;
    rt::Node* enemy = nullptr;
};

} // namespace weapontest
