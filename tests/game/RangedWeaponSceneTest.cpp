// One weapon of each roof family on a real car facing a real enemy on flat ground, on either
// side: its hits reach the combat manager as ranged hits on the rival, never on its own car, and
// after EndGame nothing lands any more.

#include "VehicleTestKit.h"

#include "RangedWeaponFixture.h"

#include "game/battle/CarWeapons.h"
#include "game/battle/weapons/BarrelGuns.h"
#include "game/battle/weapons/JetWeapons.h"
#include "game/battle/weapons/LightningWeapons.h"
#include "game/battle/weapons/TubeLaunchers.h"

#include "runtime/core/Time.h"
#include "runtime/render/Camera.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>

namespace {

struct Family {
    const char* name;
    int id;
    float gap;   // between the cars, units
    std::function<void(rt::Node*, bool)> arm;
};

template <typename W>
std::function<void(rt::Node*, bool)> Arm() {
    return [](rt::Node* weapon, bool isPlayer) { weapon->AddComponent<W>()->Init(isPlayer, 50); };
}

const Family kFamilies[] = {
    {"barrel gun", 60001, 7.0f, Arm<Weapon_60001>()},
    {"four-tube launcher", 60002, 7.0f, Arm<Weapon_60002>()},
    {"short-range jet", 60004, 4.0f, Arm<Weapon_60004>()},
    {"lightning", 60007, 7.0f, Arm<Weapon_60007>()},
};

} // namespace

class RangedScene : public VehicleFixture {
protected:
    static constexpr float kHp = 100000.0f;

    void SetUp() override {
        VehicleFixture::SetUp();
        rt::Random::InitState(5);
        view = scene->CreateNode("UICombat")->AddComponent<StandInCombatView>();
        FightState& s = view->fight;
        s.hpPlayer = s.playerInitHP = kHp;
        s.hpEnemy = s.enemyInitHP = kHp;
        s.gameTime = 600;
        // A ranged hit sends half back to its shooter; a melee one would send nothing.
        s.playerRemoteThrons = s.enemyRemoteThrons = 50;
        CombatManager::Initial()->SetCombat(view);
        MakeArena();
    }

    StandInCombatView* view = nullptr;
};

TEST_F(RangedScene, EachFamilyHitsTheRivalWithRangedDamageUntilTheFightEnds) {
    for (const Family& f : kFamilies) {
        for (bool isPlayer : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (isPlayer ? " on the player's car" : " on the enemy's car"));
            TearDown();
            SetUp();
            rt::Node* playerCar = BuildPlayer(10001, {-f.gap / 2, 0.8f});
            rt::Node* enemyCar = BuildEnemy(GateRow(10002, 4), {f.gap / 2, 0.8f});
            ASSERT_NE(playerCar, nullptr);
            ASSERT_NE(enemyCar, nullptr);
            rt::Node* car = isPlayer ? playerCar : enemyCar;
            rt::Node* weapon = CarWeapons::Place(car->Find("MountPoint/Two"), f.id);
            ASSERT_NE(weapon, nullptr);
            ASSERT_EQ(weapon->name, std::to_string(f.id)) << "the model from Model/Weapon";
            f.arm(weapon, isPlayer);
            Step(30);   // settle on the ground
            FightState& s = view->fight;
            EXPECT_EQ(s.hpPlayer, kHp) << "nothing before the fight starts";
            EXPECT_EQ(s.hpEnemy, kHp);

            StartFight();
            Step(60 * 4);
            const float rival = isPlayer ? s.hpEnemy : s.hpPlayer;
            const float own = isPlayer ? s.hpPlayer : s.hpEnemy;
            EXPECT_LT(rival, kHp) << "hits reached the combat manager";
            // Every hit was ranged: exactly half of the damage came back through ranged reflection.
            const float dealt = kHp - rival;
            EXPECT_NEAR(kHp - own, static_cast<float>(static_cast<int>(dealt / 50)) * 25.0f, 25.0f)
                << "dealt " << dealt;

            MessageManage::Initial()->Send(MessageEnum::EndGame);
            Step(60 * 4);   // shots still in flight may land
            const float rivalAfter = isPlayer ? s.hpEnemy : s.hpPlayer;
            Step(60 * 4);
            EXPECT_EQ(isPlayer ? s.hpEnemy : s.hpPlayer, rivalAfter) << "silent after EndGame";
        }
    }
}

// Every picture the roof weapons, their shots and their effects name exists, and a fight with
// all of them draws; ZORVIK_WEAPON_SHOTS names a folder to keep the frames for a look.
TEST_F(RangedScene, TheWeaponsShotsAndEffectsHaveTheirArtAndDrawInAFight) {
    const char* templates[] = {"10009", "11001", "60001", "60002", "60003", "60004", "60005", "60006", "60007",
                               "Bullet_10009", "Bullet_60001", "Bullet_60002", "Bullet_60003", "Bullet_60005",
                               "Bullet_60006", "Bullet_70004"};
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Weapon", name);
        ASSERT_NE(model, nullptr);
        rt::Node* node = model->Instantiate(*scene, nullptr);
        for (const rt::SpriteRenderer* s : node->GetComponentsInChildren<rt::SpriteRenderer>(true)) {
            EXPECT_TRUE(s->sprite != nullptr && s->sprite->Pixels() != nullptr) << s->GetNode()->Path();
        }
        for (const rt::ParticleEmitter* e : node->GetComponentsInChildren<rt::ParticleEmitter>(true)) {
            EXPECT_TRUE(e->sprite != nullptr) << e->GetNode()->Path();
        }
        scene->Destroy(node);
    }
    Step();

    rt::Node* playerCar = BuildPlayer(10001, {-2.5f, 0.8f});
    rt::Node* enemyCar = BuildEnemy(GateRow(10002, 4), {2.5f, 0.8f});
    rt::Node* gun = CarWeapons::Place(playerCar->Find("MountPoint/Two"), 60002);
    gun->AddComponent<Weapon_60002>()->Init(true, 5);
    rt::Node* coil = CarWeapons::Place(enemyCar->Find("MountPoint/Two"), 60007);
    coil->AddComponent<Weapon_60007>()->Init(false, 5);
    rt::Node* cameraNode = scene->CreateNode("Main Camera");
    cameraNode->SetLocalPosition(rt::Vec3(-1.0f, 2.5f, -10.0f));
    auto* camera = cameraNode->AddComponent<rt::Camera>();
    camera->orthographicSize = 6.0f;
    camera->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
    {
        rt::Renderer renderer(soft);
        Step();
        StartFight();
        const char* dir = std::getenv("ZORVIK_WEAPON_SHOTS");
        for (int frame : {40, 74, 83}) {   // the stream and the first lightning burst
            while (rt::Time::frameCount < frame + 32) Step();
            scene->System<rt::RenderServer>().Render(renderer);
            SDL_RenderPresent(soft);
            if (dir != nullptr) {
                IMG_SavePNG(surface, (std::string(dir) + "/fight_" + std::to_string(frame) + ".png").c_str());
            }
        }
    }
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(surface);
    EXPECT_LT(view->fight.hpEnemy, kHp);
    EXPECT_LT(view->fight.hpPlayer, kHp);
}
