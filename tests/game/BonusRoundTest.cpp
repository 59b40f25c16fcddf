// The bonus round with the real target, pick-ups and combat screen: drops by the round's kind,
// pick-ups thrown, collected only by the player's car and gone after their time, the target's
// hit animations, and the round's end by its timer.

#include "BonusFixture.h"

#include "game/battle/ActtivityItem.h"
#include "game/battle/EnemyActivity.h"
#include "runtime/anim/Animator.h"
#include "runtime/physics/Rigidbody2D.h"

namespace {

using BonusRound = BonusFixture;

// One row per kind of round. The counts in dropped are running totals on the field, not the number
// each hit adds.
struct DropCase {
    InterestEnum kind;
    const char* pickUp;
    int hits[3];       // true damage of three hits in a row
    int dropped[3];    // pick-ups on the field after each
};

TEST_F(BonusRound, EachHitSpitsOutPickUpsByTheRoundsKindCarryingTheRest) {
    // A coin takes 20 damage and a material 40, with the remainder kept for the next hit. In the
    // money row the third hit of 19 falls one short, so the count stays at 3.
    const DropCase cases[] = {
        {InterestEnum::Money, "3D_coin_1", {45, 15, 19}, {2, 3, 3}},            // 45 -> 2 + 5; 5 + 15 -> 1
        {InterestEnum::Strengthen, "3D_material_1", {45, 15, 20}, {1, 1, 2}},   // 45 -> 1 + 5; 20; 40 -> 1
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.pickUp);
        UseInterest(c.kind);
        rt::Node* car = BuildTarget();
        ASSERT_NE(car->GetComponent<EnemyActivity>(), nullptr) << "the target's driver is added by name";
        for (int i = 0; i < 3; ++i) {
            manager->EnemyTrueDamage(c.hits[i], TheInjuryType::Infighting);
            EXPECT_EQ(Count(anchor, c.pickUp), c.dropped[i]) << "after hit " << i;
        }
        // The target itself is also a child of the anchor, hence the one taken off.
        EXPECT_EQ(Count(anchor, c.pickUp), Count(anchor) - 1) << "only this round's kind of pick-up";
        // Thrown toward the player's side (left) and up, at a random size.
        Step(6);
        for (const auto& child : anchor->Children()) {
            if (child->name != c.pickUp) continue;
            const auto* rig = child->GetComponent<rt::Rigidbody2D>();
            ASSERT_NE(rig, nullptr);
            EXPECT_LT(rig->Velocity().x, 0.0f);
            const float k = child->LocalScale().x;
            EXPECT_GE(k, 0.5f);
            EXPECT_LE(k, 1.5f);
        }
        scene->Destroy(car);
        // Clears the anchor for the next row, since leftovers would enter its counts. Destroyed
        // nodes leave at the Step after the loop, which lets the loop walk the child list while
        // destroying.
        for (const auto& child : anchor->Children()) scene->Destroy(child.get());
        Step();
    }
}

TEST_F(BonusRound, APickUpNobodyTouchesIsGoneFiveSecondsAfterItWasThrown) {
    BuildTarget();
    auto* target = manager->GetEnemy()->GetComponent<EnemyActivity>();
    target->Disgorge(1);
    ASSERT_EQ(Count(anchor, "3D_coin_1"), 1);
    // 4.9 s and then 5.1 s bracket the five-second life. Running out is not collecting, so the
    // award stays at 0.
    Seconds(4.9f);
    EXPECT_EQ(Count(anchor, "3D_coin_1"), 1);
    Seconds(0.2f);
    EXPECT_EQ(Count(anchor, "3D_coin_1"), 0);
    EXPECT_EQ(manager->GetPickAward(), 0);
}

struct CollectCase {
    InterestEnum kind;
    const char* pickUp;
    const char* effect;
};

TEST_F(BonusRound, OnlyThePlayersCarCollectsAPickUpOnceWithTheRoundsEffect) {
    const CollectCase cases[] = {
        {InterestEnum::Money, "3D_coin_1", "Coin_Stars_plus10"},
        {InterestEnum::Strengthen, "3D_material_1", "Coin_Stars_plus1"},
    };
    for (const CollectCase& c : cases) {
        SCOPED_TRACE(c.pickUp);
        UseInterest(c.kind);
        manager->SetIsActivity(true);   // a new round counts from 0
        const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model", c.pickUp);
        ASSERT_NE(model, nullptr);
        // Two equal boxes with their tops at y = 1, under pick-ups released at y = 2. Apart from
        // their place only the tag differs, so the tag has to decide who collects.
        rt::Node* player = Box("Player", {-5.0f, 0.5f}, {2.0f, 1.0f});
        rt::Node* other = Box("Enemy", {5.0f, 0.5f}, {2.0f, 1.0f});
        rt::Node* onPlayer = model->Instantiate(*scene, anchor);
        onPlayer->SetPosition({-5.0f, 2.0f});
        rt::Node* onOther = model->Instantiate(*scene, anchor);
        onOther->SetPosition({5.0f, 2.0f});
        // The anchor stands at x = 10, so a position taken as local would put this pick-up at 5,
        // over the wrong box.
        ASSERT_FLOAT_EQ(onPlayer->Position().x, -5.0f);

        Seconds(1.0f);
        EXPECT_EQ(manager->GetPickAward(), 1);
        EXPECT_EQ(Count(anchor, c.pickUp), 1) << "the one on the other box stays";
        EXPECT_EQ(Count(anchor, c.effect), 1) << "the effect stays where the pick-up was";
        Seconds(0.5f);
        EXPECT_EQ(Count(anchor, c.effect), 0) << "for one second";
        EXPECT_EQ(manager->GetPickAward(), 1);

        scene->Destroy(player);
        scene->Destroy(other);
        scene->Destroy(onOther);
        Step();
    }
}

TEST_F(BonusRound, TheTargetShakesWhileSomethingTouchesItButNotForItsOwnPickUps) {
    rt::Node* car = BuildTarget();
    auto* target = car->GetComponent<EnemyActivity>();
    auto* animator = car->GetComponent<rt::Animator>();
    ASSERT_NE(animator, nullptr);
    target->Disgorge(3);
    Step(2);
    EXPECT_FALSE(target->isAnim) << "pick-ups start inside the trigger";
    EXPECT_TRUE(animator->GetBool("Wait"));

    rt::Node* player = scene->CreateNode("Player");
    player->tag = "Player";
    player->SetPosition({car->Position().x - 1.2f, car->Position().y});
    player->AddComponent<rt::BoxCollider2D>()->SetSize({0.6f, 0.6f});
    auto* rig = player->AddComponent<rt::Rigidbody2D>();
    // Without gravity the body stays where it is put, so the contact lasts until the test moves it
    // away.
    rig->SetGravityScale(0.0f);
    Step(2);
    EXPECT_TRUE(target->isAnim);
    EXPECT_TRUE(animator->GetBool("Hit2")) << "num starts at 0";
    EXPECT_FALSE(animator->GetBool("Hit1"));
    EXPECT_FALSE(animator->GetBool("Wait"));
    Seconds(1.0f);
    // About one second of contact leaves about 2 s, so the count starts near 3. Moving away below
    // pauses it at its value without resetting it.
    EXPECT_NEAR(target->animTime, 2.0f, 0.1f) << "counts down only while touched";

    player->SetPosition({car->Position().x - 8.0f, car->Position().y});
    Step(2);
    EXPECT_FALSE(target->isAnim);
    EXPECT_FALSE(animator->GetBool("Hit2"));
    EXPECT_TRUE(animator->GetBool("Wait"));
    const float left = target->animTime;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(target->animTime, left);
}

TEST_F(BonusRound, TheTimerEndsTheRoundAsAWinAndPickUpsInTheAirLiveOn) {
    rt::Node* car = BuildTarget();
    // The tolerance allows for the frame that BuildTarget has already stepped.
    const float length = Fight().gameTime;
    ASSERT_NEAR(length, static_cast<float>(PlayerDataManager::Initial()->GetInterestNumber()), 0.05f);
    Seconds(length - 0.5f);
    ASSERT_TRUE(Fight().isGame);
    // Thrown half a second before the end, at 20 damage a coin: 60 / 20 = 3. The coins are then
    // counted 0.5 s after the end and again 5 s after the throw, when their own time is up.
    manager->EnemyTrueDamage(60, TheInjuryType::Infighting);   // three coins just before the end
    ASSERT_EQ(Count(anchor, "3D_coin_1"), 3);
    Seconds(1.0f);

    EXPECT_FALSE(Fight().isGame);
    EXPECT_GT(Fight().hpEnemy, 0.0f) << "ended by the timer, not by health";
    EXPECT_EQ(manager->GetEnemy(), nullptr) << "the target is removed as the loser";
    (void)car;
    // The explosion and the coins hang on the anchor, not on the target, so its removal does not
    // take them along.
    EXPECT_EQ(Count(anchor, "Explosion_blast_30003"), 1);
    EXPECT_FALSE(shadow->ActiveSelf()) << "the shadow is hidden";
    EXPECT_EQ(Count(anchor, "3D_coin_1"), 3) << "still flying after the target is gone";
    Seconds(4.0f);
    EXPECT_EQ(Count(anchor, "3D_coin_1"), 0);
}

} // namespace
