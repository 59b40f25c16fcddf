// Cost of one whole frame of a fight in the app loop's order: two real cars on flat ground, each
// with a four-tube launcher streaming ten projectiles a second at the other, hits going through
// the combat manager. Arg: 0 = no weapons (the cars alone), 1 = launchers on both sides.

#include "app/MessageManage.h"
#include "app/ResourcesManager.h"
#include "battle/CarWeapons.h"
#include "battle/CombatManager.h"
#include "battle/EnemyParent.h"
#include "battle/ICombatView.h"
#include "battle/PlayerParent.h"
#include "battle/weapons/Projectiles.h"
#include "battle/weapons/TubeLaunchers.h"
#include "core/Node.h"
#include "core/ProcessReset.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "data/CheckPointManager.h"
#include "data/ConfigManager.h"
#include "data/ItemManager.h"
#include "io/Resources.h"
#include "io/Template.h"
#include "physics/EdgeCollider2D.h"
#include "save/PlayerDataManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The combat screen's numbers without the screen; health high enough that nobody dies.
class BenchCombatView : public rt::Component, public ICombatView {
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

void Frame(rt::Scene& scene) {
    const float dt = 1.0f / 60.0f;
    rt::Time::unscaledDeltaTime = dt;
    rt::Time::deltaTime = dt;
    rt::Time::unscaledTime += dt;
    rt::Time::time += dt;
    ++rt::Time::frameCount;
    scene.RunStarts();
    scene.FixedUpdate(rt::Time::fixedDeltaTime);
    scene.RunStarts();
    scene.Update();
    scene.RunScheduler();
    scene.LateUpdate();
    scene.FlushDestroys();
}

rt::Node* Car(rt::Scene& scene, int id, const char* tag, float x) {
    const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Car", std::to_string(id));
    if (model == nullptr) return nullptr;
    rt::Node* car = model->Instantiate(scene, nullptr);
    car->tag = tag;
    car->SetLocalPosition(rt::Vec2{x, 0.8f});
    return car;
}

int CountShots(const rt::Scene& scene) {
    int n = 0;
    for (const auto& root : scene.Roots()) n += static_cast<int>(root->GetComponentsInChildren<Bullet>(true).size());
    return n;
}

void FightFrame(benchmark::State& state) {
    rt::ProcessReset::RunAll();
    rt::Time::Reset();
    rt::Random::InitState(3);
    rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
    auto scene = std::make_unique<rt::Scene>();
    rt::Scene::SetCurrent(scene.get());
    if (!ConfigManager::Initial()->Init(ConfigManager::standardFolder)) {
        state.SkipWithError("no config tables");
        return;
    }
    ItemManager::Initial()->Init();
    CheckPointManager::Initial()->Init();

    rt::Node* ground = scene->CreateNode("Ground");
    ground->tag = "Wall";
    ground->AddComponent<rt::EdgeCollider2D>()->SetPoints({{-20, 14}, {-20, 0}, {20, 0}, {20, 14}});

    PlayerDataManager::Initial()->AddCar(10001);
    PlayerDataManager::Initial()->SetSelectCar(10001);
    rt::Node* player = Car(*scene, 10001, "Player", -4.0f);
    rt::Node* enemy = Car(*scene, 10002, "Enemy", 4.0f);
    if (player == nullptr || enemy == nullptr) {
        state.SkipWithError("no car templates");
        return;
    }
    player->AddComponent<PlayerParent>()->Init(scene->CreateNode("PlayerShadow"), false);
    CheckPoin row;
    row.id = 1;
    row.carID = 10002;
    row.weight = 4;
    row.life = 1000;
    enemy->AddComponent<EnemyParent>()->Init(row, scene->CreateNode("EnemyShadow"));
    CombatManager* combat = CombatManager::Initial();
    combat->SetPlayer(player);
    combat->SetEnemy(enemy);
    auto* view = scene->CreateNode("UICombat")->AddComponent<BenchCombatView>();
    view->fight.hpPlayer = view->fight.playerInitHP = 1e9f;
    view->fight.hpEnemy = view->fight.enemyInitHP = 1e9f;
    view->fight.gameTime = 1e9f;
    combat->SetCombat(view);

    if (state.range(0) != 0) {
        for (rt::Node* car : {player, enemy}) {
            rt::Node* weapon = CarWeapons::Place(car->Find("MountPoint/Two"), 60002);
            if (weapon != nullptr) weapon->AddComponent<Weapon_60002>()->Init(car == player, 5);
        }
    }
    Frame(*scene);
    MessageManage::Initial()->Send(MessageEnum::ChangeGame);
    for (int i = 0; i < 60 * 3; ++i) Frame(*scene);   // past the warm-up, the stream at full size

    for (auto _ : state) {
        Frame(*scene);
    }
    state.counters["shots_alive"] = CountShots(*scene);
    state.SetItemsProcessed(state.iterations());
    scene->Clear();
    rt::ProcessReset::RunAll();
    rt::Scene::SetCurrent(nullptr);
}

} // namespace

BENCHMARK(FightFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
