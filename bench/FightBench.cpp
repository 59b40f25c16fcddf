// Cost of one whole frame of a fight in the app loop's order: two real cars on flat ground, each
// with a four-tube launcher streaming ten projectiles a second at the other, hits going through
// the combat manager.
//   FightFrame/A:       A 0 = no weapons (the cars alone), 1 = launchers on both sides.
//   FightFrameBox2D/A:  a bare Box2D loop over the same bodies, fixtures and joints: the fight's
//                       world copied after the warm-up into a b2World of its own and stepped alone
//                       (its motors as they were; its shots, which the game moves, stand still).
//   Shots/N:            FightFrame/0 with N projectiles alive, flying above the arena where they
//                       meet nothing; each one that ends is fired again, so N stay in the air.
// The report at the end prints FightFrame ÷ FightFrameBox2D and the cost a shot adds.

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/CarWeapons.h"
#include "game/battle/CombatManager.h"
#include "game/battle/EnemyParent.h"
#include "game/battle/ICombatView.h"
#include "game/battle/PlayerParent.h"
#include "game/battle/weapons/Projectiles.h"
#include "game/battle/weapons/TubeLaunchers.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/Node.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"
#include "runtime/physics/EdgeCollider2D.h"
#include "runtime/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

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

// The fight of the file's head, built and run past its warm-up.
class FightRig {
public:
    explicit FightRig(bool launchers) {
        rt::ProcessReset::RunAll();
        rt::Time::Reset();
        rt::Random::InitState(3);
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        scene = std::make_unique<rt::Scene>();
        rt::Scene::SetCurrent(scene.get());
        if (!ConfigManager::Initial()->Init(ConfigManager::standardFolder)) {
            error = "no config tables";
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
            error = "no car templates";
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

        if (launchers) {
            for (rt::Node* car : {player, enemy}) {
                rt::Node* weapon = CarWeapons::Place(car->Find("MountPoint/Two"), 60002);
                if (weapon != nullptr) weapon->AddComponent<Weapon_60002>()->Init(car == player, 5);
            }
        }
        Frame(*scene);
        MessageManage::Initial()->Send(MessageEnum::ChangeGame);
        for (int i = 0; i < 60 * 3; ++i) Frame(*scene);   // past the warm-up, the stream at full size
    }
    ~FightRig() {
        scene->Clear();
        rt::ProcessReset::RunAll();
        rt::Scene::SetCurrent(nullptr);
    }
    FightRig(const FightRig&) = delete;
    FightRig& operator=(const FightRig&) = delete;

    std::unique_ptr<rt::Scene> scene;
    std::string error;
};

void FightFrame(benchmark::State& state) {
    FightRig rig(state.range(0) != 0);
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    for (auto _ : state) {
        Frame(*rig.scene);
    }
    state.counters["shots_alive"] = CountShots(*rig.scene);
    state.SetItemsProcessed(state.iterations());
}

// A b2World of its own holding copies of every body, fixture and joint of `from`.
std::unique_ptr<b2World> CopyWorld(b2World& from) {   // Box2D's joint getters are not const
    auto to = std::make_unique<b2World>(from.GetGravity());
    to->SetAllowSleeping(from.GetAllowSleeping());
    std::vector<std::pair<const b2Body*, b2Body*>> copies;
    for (const b2Body* b = from.GetBodyList(); b != nullptr; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        b2Body* copy = to->CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
        copies.emplace_back(b, copy);
    }
    const auto copyOf = [&copies](const b2Body* b) {
        for (const auto& [original, copy] : copies) {
            if (original == b) return copy;
        }
        return static_cast<b2Body*>(nullptr);
    };
    for (b2Joint* j = from.GetJointList(); j != nullptr; j = j->GetNext()) {
        if (j->GetType() == e_wheelJoint) {
            auto* w = static_cast<b2WheelJoint*>(j);
            b2WheelJointDef def;
            def.bodyA = copyOf(w->GetBodyA());
            def.bodyB = copyOf(w->GetBodyB());
            def.collideConnected = w->GetCollideConnected();
            def.localAnchorA = w->GetLocalAnchorA();
            def.localAnchorB = w->GetLocalAnchorB();
            def.localAxisA = w->GetLocalAxisA();
            def.enableLimit = w->IsLimitEnabled();
            def.lowerTranslation = w->GetLowerLimit();
            def.upperTranslation = w->GetUpperLimit();
            def.enableMotor = w->IsMotorEnabled();
            def.maxMotorTorque = w->GetMaxMotorTorque();
            def.motorSpeed = w->GetMotorSpeed();
            def.stiffness = w->GetStiffness();
            def.damping = w->GetDamping();
            to->CreateJoint(&def);
        } else if (j->GetType() == e_revoluteJoint) {
            auto* r = static_cast<b2RevoluteJoint*>(j);
            b2RevoluteJointDef def;
            def.bodyA = copyOf(r->GetBodyA());
            def.bodyB = copyOf(r->GetBodyB());
            def.collideConnected = r->GetCollideConnected();
            def.localAnchorA = r->GetLocalAnchorA();
            def.localAnchorB = r->GetLocalAnchorB();
            def.referenceAngle = r->GetReferenceAngle();
            to->CreateJoint(&def);
        }
    }
    return to;
}

void FightFrameBox2D(benchmark::State& state) {
    FightRig rig(state.range(0) != 0);
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    rt::PhysicsWorld& physics = rig.scene->System<rt::PhysicsWorld>();
    const std::unique_ptr<b2World> bare = CopyWorld(physics.Box2D());
    const float dt = rt::Time::fixedDeltaTime;
    for (auto _ : state) {
        bare->Step(dt, physics.velocityIterations, physics.positionIterations);
    }
    state.counters["bodies"] = bare->GetBodyCount();
    state.SetItemsProcessed(state.iterations());
}

// A shot of the launcher's kind, high above the arena, flying across it.
rt::Node* FireAbove(rt::Scene& scene, int i) {
    const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Weapon", "Bullet_60002");
    if (model == nullptr) return nullptr;
    rt::Node* shot = model->Instantiate(scene, nullptr);
    shot->SetLocalPosition(rt::Vec2{-18.0f, 30.0f + static_cast<float>(i % 50) * 0.5f});
    shot->AddComponent<Bullet_60002>()->Init(true, 5);
    return shot;
}

void Shots(benchmark::State& state) {
    FightRig rig(false);
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    // Each slot refires as soon as its shot has ended (its 3 s are up); the first ones are
    // fired over a second so that the ends spread out.
    std::vector<rt::Handle<rt::Node>> slots(static_cast<size_t>(state.range(0)));
    int fired = 0;
    const auto topUp = [&](size_t upTo) {
        for (size_t i = 0; i < upTo; ++i) {
            if (!slots[i]) slots[i].Reset(FireAbove(*rig.scene, fired++));
        }
    };
    for (int i = 1; i <= 60; ++i) {
        topUp(slots.size() * static_cast<size_t>(i) / 60);
        Frame(*rig.scene);
    }
    for (auto _ : state) {
        topUp(slots.size());
        Frame(*rig.scene);
    }
    state.counters["shots_alive"] = CountShots(*rig.scene);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(FightFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(FightFrameBox2D)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Shots)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
