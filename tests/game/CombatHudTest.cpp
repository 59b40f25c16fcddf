/*
 * Drives the real combat and joystick screens step by step and compares what they show with the
 * fight state behind them. Most combat tests set a gate, arena or mode, open the screen, start the
 * fight with the ChangeGame message if they need it running, and then change health or buffs
 * through the manager. The joystick tests open the touch screen instead and follow a drag through
 * to the direction the car is given. The last test repeats the layout check on a taller screen.
 */
#include "CombatHudFixture.h"

#include "game/app/MessageManage.h"
#include "game/battle/BuffItem.h"
#include "game/battle/DriveInput.h"
#include "game/battle/HarmBuffItem.h"
#include "game/data/WeaponConfig.h"
#include "game/ui/UIEtchView.h"
#include "runtime/anim/Animator.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"

#include <cmath>

namespace {

using CombatHud = CombatHudFixture;

// Opening only prepares the fight: isGame stays false until the ChangeGame message at the end.
TEST_F(CombatHud, ShowingTheScreenSetsUpAnOrdinaryGate) {
    ASSERT_NE(Open(), nullptr);
    Step();
    // Gate 1: enemy 1020 health, defence 1, 60 s; the starter car 10001 at level-0 properties.
    EXPECT_FLOAT_EQ(Fight().enemyInitHP, 1020.0f);
    EXPECT_FLOAT_EQ(Fight().hpEnemy, 1020.0f);
    EXPECT_FLOAT_EQ(Fight().defenseEnemy, 1.0f);
    EXPECT_FLOAT_EQ(Fight().gameTime, 60.0f);
    EXPECT_FLOAT_EQ(Fight().playerInitHP, 1000.0f);
    EXPECT_FLOAT_EQ(Fight().defensePlayer, 5.0f);
    EXPECT_FALSE(Fight().isGame);
    EXPECT_EQ(manager->GetCombat(), static_cast<ICombatView*>(view));

    EXPECT_EQ(TextAt("CountDown"), "60");
    EXPECT_EQ(TextAt("EnemyHP/HPBaseplate/HPShow"), "1020");
    EXPECT_EQ(TextAt("PlayerHP/HPBaseplate/HPShow"), "1000");
    // A gate whose name is "null" shows a name from the enemy-name table, the one the results read.
    EXPECT_FALSE(manager->GetName().empty());
    EXPECT_NE(manager->GetName(), "null");
    EXPECT_EQ(TextAt("EnemyHP/HPBaseplate/NameShow"), manager->GetName());
    // Gate 1 drops no reward.
    EXPECT_FALSE(view->rewardHint->ActiveSelf());

    MessageManage::Initial()->Send(MessageEnum::ChangeGame);
    EXPECT_TRUE(Fight().isGame);
    Shot("combat_gate1");
}

// The hint is decided when the screen is shown, so the screen is opened again after the weapon has
// been added.
TEST_F(CombatHud, RewardHintShowsAWeaponTheGateDropsOnlyWhileNotOwned) {
    PlayerDataManager::Initial()->NextGate(15);   // the stage-1 boss, debris 1: weapon 50002
    Open();
    EXPECT_TRUE(view->rewardHint->ActiveSelf());
    ASSERT_NE(view->reward_Icon.Get(), nullptr);
    EXPECT_NE(view->reward_Icon->sprite, nullptr);
    Shot("combat_reward_hint");

    PlayerDataManager::Initial()->AddWeapon(50002, 0);
    Open();
    EXPECT_FALSE(view->rewardHint->ActiveSelf());
}

// The bar drops at once while the coloured fill behind it follows over several physics steps;
// isEnemy stays true for as long as the enemy's fill is behind.
TEST_F(CombatHud, TrailingFillCatchesUpInAboutHalfASecond) {
    Open();
    Step();
    // 30 percent of the enemy's bar in one hit (damage over time is taken as given).
    manager->EnemeyHarmHpValue(306);
    // 306 of 1020 is 30 percent, which leaves 714 health and the bar at 0.7.
    EXPECT_NEAR(view->enemyHP->Value(), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(view->enemyTweenFill->fillAmount, 1.0f);
    EXPECT_TRUE(Fight().isEnemy);
    EXPECT_EQ(TextAt("EnemyHP/HPBaseplate/HPShow"), "714");
    Shot("combat_trailing_fill");

    Step(25);   // 25 physics steps: still behind
    EXPECT_GT(view->enemyTweenFill->fillAmount, view->enemyHP->Value() + 0.03f);
    EXPECT_TRUE(Fight().isEnemy);
    // 32 steps in all, a little over half a second at 60 steps a second.
    Step(7);
    EXPECT_FLOAT_EQ(view->enemyTweenFill->fillAmount, view->enemyHP->Value());
    EXPECT_FALSE(Fight().isEnemy);
    // The player's side was never touched.
    EXPECT_FLOAT_EQ(view->playerTweenFill->fillAmount, 1.0f);

    // A heal lifts the bar and the trailing fill with it, so the next hit trails from there.
    BuffAttributes heal;
    heal.id = 11;
    // 10 percent of the starting 1020 is 102, so 714 becomes 816, which is 0.8 of the bar.
    manager->AddHP(false, 10.0f, heal);
    EXPECT_NEAR(view->enemyHP->Value(), 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(view->enemyTweenFill->fillAmount, view->enemyHP->Value());
    // About 3.6 percent of the bar, enough that a single step does not close the gap.
    manager->EnemeyHarmHpValue(37);
    Step();
    EXPECT_GT(view->enemyTweenFill->fillAmount, view->enemyHP->Value());
}

TEST_F(CombatHud, CountdownAndHealthTexts) {
    struct Case {
        // Holds the health value in the second table.
        float seconds;
        const char* text;
    };
    // Seconds are rounded, not cut: 59.6 shows 60 and 59.4 shows 59. The text has at least two
    // digits, grows to three for 120, and stops at 00 for negative time.
    const Case countdown[] = {
        {60.0f, "60"}, {59.6f, "60"}, {59.4f, "59"}, {5.5f, "06"}, {5.49f, "05"}, {0.4f, "00"},
        {0.0f, "00"}, {-0.3f, "00"}, {120.0f, "120"},
    };
    for (const Case& c : countdown) {
        EXPECT_EQ(UICombatView::CountdownText(c.seconds), c.text) << c.seconds;
    }
    // Health is cut to a whole number, so 0.7 already shows 0, and a negative value, which true
    // damage can leave behind, also shows 0.
    const Case health[] = {{370.0f, "370"}, {258.99f, "258"}, {0.7f, "0"}, {0.0f, "0"}, {-12.0f, "0"}};
    for (const Case& c : health) {
        EXPECT_EQ(UICombatView::HealthText(c.seconds), c.text) << c.seconds;
    }

    // The running countdown: each frame of the fight counts down and shows it.
    Open();
    MessageManage::Initial()->Send(MessageEnum::ChangeGame);
    Seconds(10.0f);
    EXPECT_EQ(TextAt("CountDown"), "50");
}

TEST_F(CombatHud, TheWorldBossFightHasNoCountdown) {
    // Set before Open, because the countdown text is chosen while the screen is being shown.
    manager->SetWorldBoss(true);
    Open();
    EXPECT_EQ(TextAt("CountDown"), UICombatView::NoTimeLimit);
    const float before = Fight().gameTime;
    MessageManage::Initial()->Send(MessageEnum::ChangeGame);
    Seconds(3.0f);
    EXPECT_EQ(TextAt("CountDown"), UICombatView::NoTimeLimit);
    // Neither the text nor the time behind it moves, and the fight is still running after three
    // seconds.
    EXPECT_FLOAT_EQ(Fight().gameTime, before);
    EXPECT_TRUE(Fight().isGame);
    Shot("combat_world_boss");
}

TEST_F(CombatHud, IntroTextStaysThreeSecondsAndIsGoneAfterFive) {
    UseArena(3);   // low gravity, with an introduction; white texts
    Open();
    rt::Text* intro = view->introduceText.Get();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->text, MapManager::Initial()->GetIntroduce());
    EXPECT_FALSE(intro->text.empty());
    EXPECT_EQ(intro->color.r, 1.0f);
    Shot("combat_intro");
    // The checks fall at 2.9, 4.0 and 5.1 seconds: still opaque, partly faded, and gone.
    Seconds(2.9f);
    EXPECT_FLOAT_EQ(intro->color.a, 1.0f);
    Seconds(1.1f);
    EXPECT_LT(intro->color.a, 1.0f);
    EXPECT_GT(intro->color.a, 0.0f);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(intro->color.a, 0.0f);
}

// Arena 1 brings no introduction of its own, so the bonus text must not be replaced by an empty
// one. Its text colour is dark, unlike the white used on arena 3.
TEST_F(CombatHud, BonusRoundKeepsItsOwnIntroOnAnArenaWithout) {
    UseArena(1);
    manager->SetIsActivity(true);
    Open();
    EXPECT_EQ(TextAt("Introduce"), UICombatView::BonusIntroduce);
    EXPECT_EQ(TextAt("EnemyHP/HPBaseplate/NameShow"), UICombatView::BonusEnemyName);
    EXPECT_EQ(view->introduceText->color.r, 0.0f);
}

TEST_F(CombatHud, BuffIconsAppearAndGoWithTheirTime) {
    Open();
    Step();
    BuffAttributes attackUp;
    attackUp.id = 8;
    attackUp.duration = 2;
    // Three lifetimes side by side: two seconds for the attack up, three for the defence down, and
    // none given for the ranged reflection, which therefore stays.
    manager->AttackUp(true, 20.0f, attackUp);
    manager->LessArmor(13, 30, 3.0f, false, 60002);
    manager->RemoteThrons(false, 20.0f, 19);
    Step();
    EXPECT_EQ(ItemsIn("StatusBar/PlayerBar"), 1);
    EXPECT_EQ(ItemsIn("StatusBar/EnemyBar"), 2);
    rt::Node* item = view->playerBar->GetChild(0);
    const BuffItem* buff = item->GetComponent<BuffItem>();
    ASSERT_NE(buff, nullptr);
    ASSERT_NE(buff->image.Get(), nullptr);
    EXPECT_NE(buff->image->sprite, nullptr);   // "UI/Buff"/icon_buff_AttackUp
    Seconds(1.0f);
    Shot("combat_buff_icons");

    Seconds(1.1f);   // the attack up has run out; the defence down has a second left
    EXPECT_EQ(ItemsIn("StatusBar/PlayerBar"), 0);
    EXPECT_EQ(ItemsIn("StatusBar/EnemyBar"), 2);
    Seconds(1.0f);
    EXPECT_EQ(ItemsIn("StatusBar/EnemyBar"), 1);   // the permanent icon stays for the fight
    // The end of the fight is what removes the icon that has no time limit.
    MessageManage::Initial()->Send(MessageEnum::EndGame);
    Step();
    EXPECT_EQ(ItemsIn("StatusBar/EnemyBar"), 0);
}

// Opening sets the modifiers back to 0. If the old icon then ran out and took back its 20, the
// enemy would be left at -20.
TEST_F(CombatHud, ReopeningClearsIconsLeftWithoutAnEndWithoutUndoingThem) {
    Open();
    BuffAttributes attackUp;
    attackUp.id = 8;
    attackUp.duration = 5;
    manager->AttackUp(false, 20.0f, attackUp);
    Step();
    Open();   // reopened with the item still running: the modifiers start again at 0
    // Longer than the buff's five seconds, so a leftover item would have had time to expire.
    Seconds(6.0f);
    EXPECT_EQ(ItemsIn("StatusBar/EnemyBar"), 0);
    EXPECT_FLOAT_EQ(Fight().enemyAttackUp, 0.0f);
}

// The poison comes from the arena alone: no buff is applied here and the fight is not even
// started.
TEST_F(CombatHud, ToxicArenaPutsAPoisonIconOnEachSide) {
    UseArena(5);
    Open();
    Step();
    EXPECT_EQ(ItemsIn("StatusBar/PlayerBar"), 1);
    EXPECT_EQ(ItemsIn("StatusBar/EnemyBar"), 1);
    const HarmBuffItem* poison = view->enemyBar->GetChild(0)->GetComponent<HarmBuffItem>();
    ASSERT_NE(poison, nullptr);
    EXPECT_EQ(poison->attack, 6);
    EXPECT_NE(poison->image->sprite, nullptr);
    Shot("combat_toxic");
}

TEST_F(CombatHud, LostBossGateKeepsTheBossHealthAfterOneSecond) {
    PlayerDataManager::Initial()->NextGate(15);
    Open();
    MessageManage::Initial()->Send(MessageEnum::ChangeGame);
    Step();
    // Health is written straight into the state; the loss is only decided by the check in the next
    // step.
    Fight().hpEnemy = 812.6f;
    Fight().hpPlayer = 0.0f;
    Step();   // the end-of-fight check: a loss
    EXPECT_FALSE(Fight().isGame);
    EXPECT_EQ(TextAt("PlayerHP/HPBaseplate/HPShow"), "0");
    // The health is not stored at the moment of the loss but about a second later, cut from 812.6
    // to 812.
    EXPECT_EQ(manager->GetEnemyHp(), 0);
    Seconds(1.05f);
    EXPECT_EQ(manager->GetEnemyHp(), 812);

    // The revive: the next showing resumes the boss there.
    manager->SetBossAgain(true);
    Open();
    EXPECT_FLOAT_EQ(Fight().hpEnemy, 812.0f);
    EXPECT_FALSE(manager->GetBossAgain());
    EXPECT_NEAR(view->enemyHP->Value(), 812.0f / 1160.0f, 1e-5f);
}

TEST_F(CombatHud, ReviveMessagePlaysTheTransitionOverTheScreen) {
    PlayerDataManager::Initial()->NextGate(15);
    Open();
    MessageManage::Initial()->Send(MessageEnum::Revive);
    EXPECT_TRUE(view->transition->ActiveSelf());
    EXPECT_TRUE(view->testAnim->IsInState("Transition_start"));
    Seconds(0.6f);
    Shot("combat_transition");
    Seconds(0.5f);   // the clip's event rebuilt the fight and uncovers it
    EXPECT_TRUE(view->testAnim->IsInState("Transition_end"));
    Seconds(1.0f);
    EXPECT_FALSE(view->transition->ActiveSelf());
}

// ---- the joystick

class Joystick : public CombatHudFixture {
protected:
    // Only the touch screen is opened here, so view stays null and the helpers that read the
    // combat screen cannot be used.
    void SetUp() override {
        CombatHudFixture::SetUp();
        UIManager::Initial()->UIOpenPanel(UIPanel::UIEtch);
        etch = dynamic_cast<UIEtchView*>(UIManager::Initial()->Find(UIPanel::UIEtch));
        ASSERT_NE(etch, nullptr);
        Step();
    }
    // The stick's direction is held in static state, so it is released here or a test that ends in
    // mid-drag would pass it on to the next one.
    void TearDown() override {
        DriveInput::OnTouchEnd();
        CombatHudFixture::TearDown();
    }
    // Builds an event in canvas units, with y growing upwards, for calling the handlers directly
    // without the event system.
    static rt::PointerEventData At(rt::Vec2 canvas) {
        rt::PointerEventData e;
        e.position = canvas;
        e.pressPosition = canvas;
        return e;
    }
    UIEtchView* etch = nullptr;
};

TEST_F(Joystick, DragUpLeftHoldsTheKnobAtTheRimAndTurnsTheArrow) {
    const rt::Vec3 rest = etch->joystick->LocalPosition();
    EXPECT_FALSE(etch->direction->ActiveSelf());
    const rt::Vec2 touch{400.0f, 500.0f};
    etch->OnPointerDown(At(touch));
    EXPECT_TRUE(etch->isDrag);
    // The whole stick moves to where the finger went down, so that point is the centre that later
    // drags are measured from.
    const rt::Vec2 centre = etch->joystick->GetComponent<rt::RectTransform>()->CanvasPosition();
    EXPECT_NEAR(centre.x, touch.x, 0.01f);
    EXPECT_NEAR(centre.y, touch.y, 0.01f);

    // 250 canvas units up and to the left.
    const float d = 250.0f / std::sqrt(2.0f);
    // Each axis moves by about 176.8, a distance of 250, but the knob is held at 100 from the
    // centre and keeps only the direction.
    etch->OnDrag(At({touch.x - d, touch.y + d}));
    const rt::Vec3 knob = etch->handle->LocalPosition();
    EXPECT_NEAR(std::sqrt(knob.x * knob.x + knob.y * knob.y), 100.0f, 0.01f);
    EXPECT_LT(knob.x, 0.0f);
    EXPECT_GT(knob.y, 0.0f);
    EXPECT_TRUE(etch->direction->ActiveSelf());
    // The angle is counted anticlockwise from the right, so up and to the left is 135 degrees.
    EXPECT_NEAR(etch->direction->LocalEuler().z, 135.0f, 0.01f);
    EXPECT_EQ(DriveInput::Joystick(), DriveDirection::left);
    Step();
    Shot("joystick_drag");

    // Down and to the right: a negative angle, the car goes right.
    etch->OnDrag(At({touch.x + 30.0f, touch.y - 30.0f}));
    EXPECT_NEAR(etch->direction->LocalEuler().z, -45.0f, 0.01f);
    EXPECT_EQ(DriveInput::Joystick(), DriveDirection::right);
    // Straight onto the centre changes nothing of the arrow.
    etch->UpdateDirectionArrow({0.0f, 0.0f});
    EXPECT_NEAR(etch->direction->LocalEuler().z, -45.0f, 0.01f);

    // Letting go undoes everything the press did: the stick returns to its resting place, the knob
    // to the centre, and the car gets no direction.
    etch->OnPointerUp(At({touch.x + 30.0f, touch.y - 30.0f}));
    EXPECT_FALSE(etch->isDrag);
    EXPECT_FALSE(etch->direction->ActiveSelf());
    EXPECT_EQ(etch->joystick->LocalPosition().y, rest.y);
    EXPECT_EQ(etch->handle->LocalPosition().x, 0.0f);
    EXPECT_EQ(DriveInput::Joystick(), DriveDirection::none);
}

// No pointer-up is sent here, so freezing the panel must end the drag by itself; otherwise the car
// would keep driving left.
TEST_F(Joystick, FreezingTheScreenMidDragStopsTheCar) {
    etch->OnPointerDown(At({500.0f, 400.0f}));
    etch->OnDrag(At({380.0f, 400.0f}));
    EXPECT_EQ(DriveInput::Joystick(), DriveDirection::left);
    UIManager::Initial()->UIFreezePanel(UIPanel::UIEtch);
    EXPECT_EQ(DriveInput::Joystick(), DriveDirection::none);
    EXPECT_FALSE(etch->isDrag);
}

// Each event gets its own step, followed by BeginFrame, so press, move and release arrive in
// separate frames. Screen y grows downwards, which puts 800 of 960 near the bottom.
TEST_F(Joystick, RealTouchesReachTheStickThroughTheEventSystem) {
    // A press in the lower part of a 540 x 960 screen (canvas scale 0.5) lands on the touch area.
    rt::Input::PushPointer({rt::Input::PointerPhase::Down, {150.0f, 800.0f}, 0});
    Step();
    rt::Input::BeginFrame();
    EXPECT_TRUE(etch->isDrag);
    // 90 pixels to the left are 180 canvas units at scale 0.5, well past the knob's rim of 100.
    rt::Input::PushPointer({rt::Input::PointerPhase::Move, {60.0f, 800.0f}, 0});
    Step();
    rt::Input::BeginFrame();
    EXPECT_EQ(DriveInput::Joystick(), DriveDirection::left);
    rt::Input::PushPointer({rt::Input::PointerPhase::Up, {60.0f, 800.0f}, 0});
    Step();
    rt::Input::BeginFrame();
    EXPECT_FALSE(etch->isDrag);
    EXPECT_EQ(DriveInput::Joystick(), DriveDirection::none);
}

} // namespace

namespace {

// A phone taller than 2:1 is the adaptive mode: the screen sits 100 higher and must still show
// both bars whole, under the top edge.
class TallCombatHud : public CombatHudFixture {
protected:
    // The size is changed after the base SetUp, which sets 540 x 960. 1170 / 540 is about 2.17 and
    // so counts as taller than 2:1, while 960 / 540 is only about 1.78.
    void SetUp() override {
        CombatHudFixture::SetUp();
        rt::Screen::width = 540;
        rt::Screen::height = 1170;
    }
};

TEST_F(TallCombatHud, BarsStayOnScreenInAdaptiveMode) {
    ASSERT_TRUE(UIManager::Initial()->IsAdaptive());
    Open();
    Step();
    EXPECT_FLOAT_EQ(view->GetNode()->LocalPosition().y, UICombatView::AdaptiveY);
    const rt::Canvas* canvas = view->GetNode()->GetComponentInParent<rt::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const float top = canvas->Size().y;
    for (const char* path : {"PlayerHP", "EnemyHP", "CountDownFrame"}) {
        rt::UiRect rect;
        ASSERT_TRUE(rt::ResolveUiRect(*view->GetNode()->Find(path), rect)) << path;
        // The rectangle is resolved in the node's own space, so its corners are converted to
        // canvas units first. With y growing upwards, min + size is the top edge, which must stay
        // more than 20 units below the canvas top; the bottom edge must lie above 70 percent of
        // the height.
        const float rectTop = rect.toCanvas.Apply(rect.min + rect.size).y;
        EXPECT_LT(rectTop, top - 20.0f) << path;
        EXPECT_GT(rect.toCanvas.Apply(rect.min).y, top * 0.7f) << path;
    }
    Shot("combat_tall");
}

} // namespace
