/*
 * Drives the Create component with the game's messages and checks the arena it leaves: one
 * background, one enemy car, one player's car, two shadows and the kind of fight held by
 * CombatManager. The fixture lays out the parent nodes, then Build sets the gate, adds the
 * component and steps a frame, because the first arena comes from the component's own creation.
 * Later a test changes the gate or the selected car in PlayerDataManager and sends a message, and
 * Create reads that state when the message arrives. Replaced nodes live until the end of the
 * frame, so children are counted only after a step.
 */
#include "SceneFixture.h"

#include "game/app/MessageManage.h"
#include "game/battle/CombatManager.h"
#include "game/battle/Create.h"
#include "game/battle/EnemyParent.h"
#include "game/battle/PlayerParent.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/data/MapManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Node.h"
#include "runtime/render/SpriteLoader.h"
#include "runtime/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace {

// Counts SetColor messages. The message centre is given the probe's address, so the probe has to
// be removed there before the fixture that holds it goes away.
struct ColorProbe {
    int sent = 0;
    void SetColor() { ++sent; }
};

// The arena root as the start scene lays it out, with the real tables, arenas and cars.
class CreateTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        ASSERT_TRUE(ConfigManager::Initial()->Init());
        ItemManager::Initial()->Init();
        CheckPointManager::Initial()->Init();
        // Pins the player's car so that each test starts from the same choice. It matters for gate
        // 1, whose enemy is 10001 too and is dressed differently when both cars share a model.
        PlayerDataManager::Initial()->SetSelectCar(10001);
        // Registered before any Create exists, so the message sent during the first build is
        // counted as well; the first test relies on that when it expects exactly one.
        MessageManage::Initial()->Logon(MessageEnum::SetColor, &probe, &ColorProbe::SetColor);
        // The arena gets a parent of its own because the shadows are placed beside the arena root,
        // not in it. With this layout they end up as children of Start.
        root = scene->CreateNode("Start");
        arena = root->CreateChild("Main");
        arena->CreateChild("Car")->SetLocalPosition(rt::Vec3(2.0f, 1.2f, 0.0f));
        arena->CreateChild("Background");
        arena->CreateChild("Enemy")->SetLocalPosition(rt::Vec3(12.0f, 1.2f, 0.0f));
    }
    void TearDown() override {
        // Takes the same message, object and method as the Logon in SetUp. It runs before the base
        // class tears down, while the probe is still alive.
        MessageManage::Initial()->Remove(MessageEnum::SetColor, &probe, &ColorProbe::SetColor);
        SceneFixture::TearDown();
    }
    // The gate has to be set before the component is added, since the build at creation uses the
    // current gate.
    Create* Build(int gate) {
        PlayerDataManager::Initial()->NextGate(gate);
        Create* made = arena->AddComponent<Create>();
        Step();
        return made;
    }
    // Gives the name of the one child under a parent. With another number of children it returns a
    // text such as "children: 2", so a car left over from an earlier build fails the name
    // comparison and the failure shows the count.
    static std::string NameUnder(const rt::Handle<rt::Node>& parent) {
        if (!parent || parent->ChildCount() != 1) {
            return parent ? "children: " + std::to_string(parent->ChildCount()) : "no parent";
        }
        return parent->GetChild(0)->name;
    }
    // Sends and then runs a frame, so that nodes replaced by the handler are really gone before
    // the test counts children.
    void Send(MessageEnum message) {
        MessageManage::Initial()->Send(message);
        Step();
    }

    rt::Node* root = nullptr;
    rt::Node* arena = nullptr;
    ColorProbe probe;
};

TEST_F(CreateTest, AtCreationBuildsTheCurrentGatesArenaWithBothCars) {
    Create* create = Build(2);   // gate 2: car 10002 in arena BG_2
    CombatManager* combat = CombatManager::Initial();

    EXPECT_EQ(NameUnder(create->BGPos), "BG_2");
    EXPECT_EQ(NameUnder(create->enemyPos), "10002");
    EXPECT_EQ(NameUnder(create->carPos), std::to_string(PlayerDataManager::Initial()->GetSelectCar()));
    ASSERT_TRUE(create->player && create->enemy && create->bg);
    EXPECT_EQ(create->player->tag, "Player");
    EXPECT_EQ(create->enemy->tag, "Enemy");
    EXPECT_NE(create->player->GetComponent<PlayerParent>(), nullptr);
    EXPECT_NE(create->enemy->GetComponent<EnemyParent>(), nullptr);
    // CombatManager must point to the same nodes that Create holds. After each rebuild both have
    // to change together, or the fight would go on with a car that has been destroyed.
    EXPECT_EQ(combat->GetPlayer(), create->player.Get());
    EXPECT_EQ(combat->GetEnemy(), create->enemy.Get());
    EXPECT_FALSE(combat->GetIsActivity());
    EXPECT_FALSE(combat->GetIsWorldBoss());
    EXPECT_EQ(probe.sent, 1);

    // Both shadows live outside the background, beside the arena root, on its ground line.
    ASSERT_TRUE(create->playerShadow && create->enemyShadow);
    EXPECT_NE(create->playerShadow.Get(), create->enemyShadow.Get());
    EXPECT_EQ(create->playerShadow->Parent(), root);
    EXPECT_EQ(create->enemyShadow->Parent(), root);
    // The expected height comes from the background just built, so the check holds for whatever
    // ground line that arena has.
    const rt::Node* ground = create->bg->Find("AirWall/Wall3");
    ASSERT_NE(ground, nullptr);
    EXPECT_FLOAT_EQ(create->enemyShadow->Position().y, ground->Position().y);
}

TEST_F(CreateTest, NextGateReplacesBackgroundAndCarsAndReusesTheShadows) {
    Create* create = Build(1);
    // Handles turn false once their node is destroyed, which lets the test watch the old nodes
    // die. The shadows are kept as plain pointers because they must survive and are compared by
    // identity.
    const rt::Handle<rt::Node> oldBg = create->bg;
    const rt::Handle<rt::Node> oldEnemy = create->enemy;
    const rt::Handle<rt::Node> oldPlayer = create->player;
    rt::Node* playerShadow = create->playerShadow.Get();
    rt::Node* enemyShadow = create->enemyShadow.Get();
    // Counts everything under Start, the arena root and both shadows included. If a rebuild made a
    // second pair of shadows, the count would rise from 3 to 5.
    const int shadowsBefore = root->ChildCount();

    PlayerDataManager::Initial()->NextGate(18);   // car 10003 in the weightless BG_3
    // Sent without the Send helper, because its step would end the frame and hide the moment when
    // the old background is inactive but not yet freed.
    MessageManage::Initial()->Send(MessageEnum::CreatePlayer);
    MessageManage::Initial()->Send(MessageEnum::CreateSceneInfo);
    // Out of the arena at once, freed at the end of the frame.
    ASSERT_TRUE(oldBg);
    EXPECT_FALSE(oldBg->ActiveSelf());
    Step();
    EXPECT_FALSE(oldBg);
    EXPECT_FALSE(oldEnemy);
    EXPECT_FALSE(oldPlayer);

    EXPECT_EQ(NameUnder(create->BGPos), "BG_3");
    EXPECT_EQ(NameUnder(create->enemyPos), "10003");
    EXPECT_EQ(create->carPos->ChildCount(), 1);
    EXPECT_EQ(MapManager::Initial()->GetMapType(), MapType::weightlessness);
    EXPECT_EQ(create->playerShadow.Get(), playerShadow);
    EXPECT_EQ(create->enemyShadow.Get(), enemyShadow);
    EXPECT_EQ(root->ChildCount(), shadowsBefore);
    EXPECT_TRUE(playerShadow->ActiveSelf());
    EXPECT_EQ(CombatManager::Initial()->GetEnemy(), create->enemy.Get());
    EXPECT_EQ(CombatManager::Initial()->GetPlayer(), create->player.Get());
}

TEST_F(CreateTest, BonusRoundAndWorldBossBuildTheirArenasAndSetTheKindOfFight) {
    Create* create = Build(48);   // the toxic BG_5
    CombatManager* combat = CombatManager::Initial();
    // Any value but zero will do: it makes the reset by the bonus round visible.
    combat->pickAward = 7;
    // Later checks count from here, so the message already sent by the build at creation does not
    // matter.
    const int colours = probe.sent;

    Send(MessageEnum::CreateActivity);
    EXPECT_EQ(NameUnder(create->BGPos), "BG_1");
    EXPECT_EQ(NameUnder(create->enemyPos), "20003");
    EXPECT_EQ(create->enemy->tag, "Enemy");
    EXPECT_EQ(MapManager::Initial()->GetMapType(), MapType::without);
    EXPECT_TRUE(combat->GetIsActivity());
    EXPECT_FALSE(combat->GetIsWorldBoss());
    EXPECT_EQ(combat->GetPickAward(), 0);
    EXPECT_EQ(probe.sent, colours);   // no colour change for a bonus round

    Send(MessageEnum::CreateWorldBoss);
    // The expected map is looked up through the boss's own row, so the test follows the table if
    // the boss is moved to another arena.
    const WorldBoss* boss = ItemManager::Initial()->GetWorldBoss(30006);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(NameUnder(create->BGPos), CheckPointManager::Initial()->GetMap(boss->map)->mapName);
    EXPECT_EQ(NameUnder(create->enemyPos), "30006");
    EXPECT_TRUE(combat->GetIsWorldBoss());
    EXPECT_FALSE(combat->GetIsActivity());
    EXPECT_EQ(probe.sent, colours + 1);

    // Back to the gates: an ordinary fight again.
    Send(MessageEnum::CreateActivity);
    // The gate was never changed, so the ordinary build returns to gate 48's BG_5. The bonus round
    // sent just before makes sure there is an activity flag to clear.
    Send(MessageEnum::CreateSceneInfo);
    EXPECT_FALSE(combat->GetIsActivity());
    EXPECT_FALSE(combat->GetIsWorldBoss());
    EXPECT_EQ(NameUnder(create->BGPos), "BG_5");
    EXPECT_EQ(MapManager::Initial()->GetMapType(), MapType::toxicosis);
}

TEST_F(CreateTest, SelectingACarReplacesOnlyThePlayersCar) {
    Create* create = Build(1);
    // Identity is compared, not the name: a background rebuilt from the same gate would have the
    // same name but be another node.
    rt::Node* bg = create->bg.Get();
    rt::Node* enemy = create->enemy.Get();
    PlayerDataManager::Initial()->SetSelectCar(10009);
    Send(MessageEnum::SelectCreatePlayer);
    EXPECT_EQ(NameUnder(create->carPos), "10009");
    EXPECT_EQ(create->player->tag, "Player");
    EXPECT_EQ(create->bg.Get(), bg);
    EXPECT_EQ(create->enemy.Get(), enemy);
    EXPECT_EQ(CombatManager::Initial()->GetPlayer(), create->player.Get());
}

// Gate 1's enemy is the starter car: against the starter car it wears the second livery, against
// any other car its own, and it follows the player's choice in the garage.
TEST_F(CreateTest, AnEnemyOfThePlayersOwnModelWearsTheSecondLivery) {
    const auto livery = [](const std::string& name) { return rt::SpriteLoader::Load("Model/Car/Sprites/" + name); };
    // Without this check a missing sprite would give null on both sides, and the comparisons below
    // could pass with no livery at all.
    ASSERT_NE(livery("10001_body_rival"), nullptr);
    Create* create = Build(1);
    // Looks the enemy up anew on each call, because the last message of this test rebuilds the car
    // and a kept renderer pointer would dangle.
    const auto body = [&] { return create->enemy->Find("Body")->GetComponent<rt::SpriteRenderer>()->sprite; };
    EXPECT_EQ(NameUnder(create->enemyPos), "10001");
    EXPECT_EQ(body(), livery("10001_body_rival"));
    EXPECT_EQ(create->enemy->Find("TyreR/Sprite")->GetComponent<rt::SpriteRenderer>()->sprite, livery("10001_wheel_rival"));
    EXPECT_NE(create->player->Find("Body")->GetComponent<rt::SpriteRenderer>()->sprite, livery("10001_body_rival"));
    PlayerDataManager::Initial()->SetSelectCar(10002);
    // Only the player's car is rebuilt by this message, yet the enemy has to be dressed again,
    // since its livery depends on the pair of cars.
    Send(MessageEnum::SelectCreatePlayer);
    EXPECT_EQ(body(), livery("10001_body"));
    PlayerDataManager::Initial()->SetSelectCar(10001);
    Send(MessageEnum::SelectCreatePlayer);
    EXPECT_EQ(body(), livery("10001_body_rival"));
    Send(MessageEnum::CreateSceneInfo);   // the next build of the same gate dresses it again
    EXPECT_EQ(body(), livery("10001_body_rival"));
}

TEST_F(CreateTest, OnlyTheGarageChoicePlaysTheSelectionAnimation) {
    Create* create = Build(1);   // at creation: the selection build
    const rt::Animator* animator = create->player->GetComponent<rt::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("IsSelect"));
    Send(MessageEnum::CreatePlayer);   // a fight's rebuild: no animation
    // Fetched again because the message replaced the player's car, and the old animator went with
    // it.
    animator = create->player->GetComponent<rt::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->GetBool("IsSelect"));
    Send(MessageEnum::SelectCreatePlayer);
    EXPECT_TRUE(create->player->GetComponent<rt::Animator>()->GetBool("IsSelect"));
}

TEST_F(CreateTest, PastTheLastGateTheArenaStaysAndARemovedAssemblyStopsListening) {
    Create* create = Build(1);
    rt::Node* bg = create->bg.Get();
    rt::Node* enemy = create->enemy.Get();
    // No gate has this number, so the build finds nothing to make and must keep the standing arena
    // instead of emptying it.
    PlayerDataManager::Initial()->NextGate(10000);
    Send(MessageEnum::CreateSceneInfo);
    EXPECT_EQ(create->bg.Get(), bg);
    EXPECT_EQ(create->enemy.Get(), enemy);

    scene->Destroy(create);
    Step();
    // Gate 2 has another background, BG_2, so a component that still listened would show up as a
    // changed or second child.
    PlayerDataManager::Initial()->NextGate(2);
    Send(MessageEnum::CreateSceneInfo);
    Send(MessageEnum::CreatePlayer);
    // Read through the arena, since the component is destroyed by now. The nodes it built belong
    // to the arena and stay.
    EXPECT_EQ(arena->Find("Background")->ChildCount(), 1);
    EXPECT_EQ(arena->Find("Background")->GetChild(0), bg);
}

TEST_F(CreateTest, AMissingCarParentIsMadeAtItsDefaultPlace) {
    // A node with neither children nor a parent: Create has to make all three places itself, and
    // the shadows have no node beside which to hang.
    rt::Node* bare = scene->CreateNode("Bare");
    PlayerDataManager::Initial()->NextGate(1);
    Create* create = bare->AddComponent<Create>();
    Step();
    ASSERT_TRUE(create->carPos && create->enemyPos && create->BGPos);
    EXPECT_EQ(create->carPos->Parent(), bare);
    EXPECT_FLOAT_EQ(create->enemyPos->LocalPosition().x, Create::kEnemyX);
    EXPECT_EQ(NameUnder(create->BGPos), "BG_1");
    EXPECT_EQ(create->enemyShadow->Parent(), nullptr);   // beside a root arena: a scene root
}

} // namespace
