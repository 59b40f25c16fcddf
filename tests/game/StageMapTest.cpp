/*
 * Drives the stage panel and the gate row inside it with real messages on the shipped tables, then
 * reads back texts, sprites, colours and positions. The fixture builds the shared managers in
 * order: assets and tables, a private store with a simulated clock, the player's data, the canvas
 * layers, and the opened panel last. Tests change the player singleton first and then send a
 * message or call Show, because the views are checked only after such a redraw. Two further tests
 * call the placing and mission logic directly, without a scene.
 */
#include "SceneFixture.h"
#include "game/SaveFixture.h"

#include "game/app/MessageManage.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ConfigManager.h"
#include "game/save/GateType.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/UILayerManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UINewStageView.h"
#include "game/ui/UIStageModel.h"
#include "game/ui/UIStageView.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Node.h"
#include "runtime/io/Resources.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Counts one message and remembers the gate the player stood at when it came.
struct Spy {
    int count = 0;
    int gateAtSend = 0;
    // Reads the player at the moment of delivery, so a test can tell whether the gate was stored
    // before the message went out. Each later message overwrites the gate, so only the last one is
    // kept.
    void On() {
        ++count;
        gateAtSend = PlayerDataManager::Initial()->GetNumber();
    }
};

// The stage panel as start-up opens it (with the stage row inside), on the shipped tables.
class StageMap : public SceneFixture {
protected:
    // Order matters here: the player's data is set up after the store, clock and time server
    // settings, and the panel opens only once the tables, player and canvas layers exist.
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        ASSERT_TRUE(ConfigManager::Initial()->Init());
        CheckPointManager::Initial()->Init();
        // A first run on a private store, the time server out of reach.
        store = std::filesystem::temp_directory_path() / ("zorvik-stage-" + std::to_string(::getpid()) + ".db");
        // Process ids are reused, so a leftover file of the same name would turn the first run
        // into a continued one.
        std::filesystem::remove(store);
        rt::Prefs::Open(store.string());
        rt::Clock::UseSimulated(savetest::StartUnix);
        // Nothing answers on the unused local port, and the 300 ms timeout keeps the wait for a
        // reply short.
        rt::Settings::Set("time_server", "127.0.0.1:" + std::to_string(savetest::UnusedUdpPort()));
        rt::Settings::Set("time_server_timeout_ms", "300");
        PlayerDataManager::Initial()->InitModifiedLine();
        PlayerDataManager::Initial()->PlayerStorage();
        // The canvas is built by hand with one child per layer, named by UILayerName, instead of
        // instantiating the UIRoot template.
        rt::Node* canvas = scene->CreateNode("UIRoot")->CreateChild("UICanvas");
        for (int i = 0; i < kUILayerCount; ++i) {
            canvas->CreateChild(UILayerName(static_cast<UILayer>(i)));
        }
        // The position is fixed before the panel opens, so its first drawing is already that of
        // stage 1, gate 1.
        GoTo(1, 1);
        UIManager::Initial()->UIOpenPanel(UIPanel::UINewStage);
        panel = dynamic_cast<UINewStageView*>(UIManager::Initial()->Find(UIPanel::UINewStage));
        ASSERT_NE(panel, nullptr);
        // The row is looked up below the panel's own node, so the panel must have been opened with
        // the row inside it.
        row = panel->GetNode()->GetComponentInChildren<UIStageView>();
        ASSERT_NE(row, nullptr);
        Step();
    }

    // The scene goes first, while the store is still open; the file is deleted only after the
    // store has been closed.
    void TearDown() override {
        SceneFixture::TearDown();
        rt::Prefs::Close();
        rt::Clock::Reset();
        std::filesystem::remove(store);
    }

    // Changes only the player's data. The screens are told by a separate Send, which lets a test
    // make several changes before one redraw.
    static void GoTo(int stage, int gate) {
        PlayerDataManager::Initial()->NextStage(stage, gate);
        PlayerDataManager::Initial()->NextGate(gate);
    }
    static void Send(MessageEnum message) { MessageManage::Initial()->Send(message); }
    static std::string SpriteOf(const rt::Image* image) {
        return image != nullptr && image->sprite ? image->sprite->name : "<none>";
    }
    // Asks for the state in the hierarchy, so a node under a hidden parent counts as hidden too.
    static bool Shown(const rt::Node* node) { return node != nullptr && node->ActiveInHierarchy(); }
    // Gives -1 when the table has no row for the gate, which then shows up as a sprite name that
    // does not match.
    static int CarAt(int gate) {
        const CheckPoin* r = CheckPointManager::Initial()->GetCheckPoin(gate);
        return r != nullptr ? r->carID : -1;
    }

    std::filesystem::path store;
    UINewStageView* panel = nullptr;
    UIStageView* row = nullptr;
};

// The expected dots fit the steps from the stage's first gate times 9/14, rounded. Gate 20 is 4
// steps after gate 16, which gives 2.57 and so dot 3; gate 8 is 7 steps in, which gives 4.5 and so
// dot 5.
TEST_F(StageMap, ProgressPanelRunsFromTheStagesFirstGateToItsOwnBossGate) {
    // The shipped tables put each stage's boss at its fifteenth gate: fifteen gates on ten dots.
    ASSERT_EQ(CheckPointManager::Initial()->BossGate(1), 15);
    ASSERT_EQ(CheckPointManager::Initial()->BossGate(2), 30);
    struct Case {
        int stage, gate;
        bool atBoss;
        int dot;        // the marker's dot (unused at the boss)
        int boss;       // the gate whose car the picture shows
    };
    const Case cases[] = {
        {1, 1, false, 0, 15},  {1, 8, false, 5, 15},  {1, 14, false, 8, 15}, {1, 15, true, 0, 15},
        {2, 16, false, 0, 30}, {2, 20, false, 3, 30}, {2, 29, false, 8, 30}, {2, 30, true, 0, 30},
        {7, 105, true, 0, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " gate " << c.gate);
        GoTo(c.stage, c.gate);
        // The panel is already open from the set-up, so this message is what makes it take over
        // the new stage and gate.
        Send(MessageEnum::gateOrStageChange);
        EXPECT_EQ(panel->level->text, "LEVEL-" + std::to_string(c.stage));
        EXPECT_EQ(Shown(panel->bossBG.Get()), c.atBoss);
        EXPECT_EQ(Shown(panel->bink.Get()), !c.atBoss);
        // The picture belongs to the stage's boss gate, not to the gate the player stands at: at
        // gate 20 it is the car of gate 30.
        EXPECT_EQ(SpriteOf(panel->bossIcon.Get()), "frame_jindu_" + std::to_string(CarAt(c.boss)));
        EXPECT_EQ(CheckPointManager::Initial()->GetCheckPoin(c.boss)->pointType, 1);
        ASSERT_EQ(panel->images.size(), 10u);
        // At the boss all ten dots are green. Elsewhere the dots before the marker are green and
        // those after it white, while the colour of the marker's own dot is left unchecked.
        for (int i = 0; i < 10; ++i) {
            if (c.atBoss) {
                EXPECT_EQ(panel->images[i]->color, UINewStageView::Green) << "dot " << i;
            } else if (i < c.dot) {
                EXPECT_EQ(panel->images[i]->color, UINewStageView::Green) << "dot " << i;
            } else if (i > c.dot) {
                EXPECT_EQ(panel->images[i]->color, UINewStageView::White) << "dot " << i;
            }
        }
        if (!c.atBoss) {
            const rt::Node* dot = panel->images[c.dot]->GetNode();
            // The marker and the dots hang under different parents, so the dot's position is first
            // brought up one level by adding its parent's offset.
            const rt::Vec3 dotAt = dot->Parent()->LocalPosition() + dot->LocalPosition();
            EXPECT_FLOAT_EQ(panel->bink->LocalPosition().x, dotAt.x);
            EXPECT_FLOAT_EQ(panel->bink->LocalPosition().y, dotAt.y);
        }
    }
}

// With ten dots gate 15 lands on the last one, dot 9. With 15 or 20 dots gate 8 is on dot 7 either
// way, so spare dots do not stretch the steps, and a single dot holds gate 3 at index 0.
TEST(StageProgressPlace, ShortStagesTakeOneDotPerGateAndAStageWithoutABossEndsAtItsLastGate) {
    // No table loaded: no boss anywhere, so each stage runs to its fifteenth gate.
    CheckPointManager::Initial()->config = {};
    const struct { int gate, dots, dot; bool atBoss; int boss; } cases[] = {
        {1, 10, 0, false, 15}, {15, 10, 9, true, 15}, {8, 15, 7, false, 15}, {8, 20, 7, false, 15}, {3, 1, 0, false, 15},
    };
    for (const auto& c : cases) {
        const UINewStageView::ProgressPlace place = UINewStageView::Place(c.gate, 1, c.dots);
        EXPECT_EQ(place.dot, c.dot) << c.gate << " on " << c.dots;
        EXPECT_EQ(place.atBoss, c.atBoss) << c.gate;
        EXPECT_EQ(place.bossGate, c.boss) << c.gate;
    }
}

TEST_F(StageMap, MissionBoxCountsBattlesThenOffersCollectUntilTaken) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    Spy noob;
    MessageManage::Initial()->Logon(MessageEnum::NoobMission, &noob, &Spy::On);
    for (int i = 0; i < 7; ++i) {
        player->AddMissionCount();
    }
    // Adding battles is followed by no message here, so the panel is shown again to pick up the
    // new count.
    panel->Show();
    EXPECT_TRUE(Shown(panel->mission.mission.Get()));
    EXPECT_EQ(panel->mission.criteria->text, "Batte 7/30");
    EXPECT_FALSE(Shown(panel->mission.collect_Btn->GetNode()));

    // Adds the remaining 23 battles to reach exactly 30, the first count at which the text changes
    // to "Collect".
    for (int i = 7; i < 30; ++i) {
        player->AddMissionCount();
    }
    panel->Show();
    EXPECT_EQ(panel->mission.criteria->text, "Collect");
    ASSERT_TRUE(Shown(panel->mission.collect_Btn->GetNode()));
    // The click only announces NoobMission. The box disappears later, once the award flag is set
    // on the player.
    panel->mission.collect_Btn->Click();
    EXPECT_EQ(noob.count, 1);

    player->SetDailyQuestAward(true);
    panel->Show();
    EXPECT_FALSE(Shown(panel->mission.mission.Get()));
    // The reset clears both the taken award and the count, so the box returns at 0 of 30 instead
    // of offering the award again.
    player->DailyQuestReset();   // the next day
    panel->Show();
    EXPECT_TRUE(Shown(panel->mission.mission.Get()));
    EXPECT_EQ(panel->mission.criteria->text, "Batte 0/30");
}

// Rows hold five gates, so gate 13 stands in slot (13 - 1) % 5 = 2 of the row that begins at gate
// 11, and gate 10 is in the last slot of the row that begins at 6.
TEST_F(StageMap, RowShowsTheFiveGatesOfTheCurrentRowWithKindsResultsAndRing) {
    struct Case {
        int gate;
        int ringSlot;
        int firstOfRow;
    };
    const Case cases[] = {{10, 4, 6}, {11, 0, 11}, {13, 2, 11}};
    PlayerDataManager* player = PlayerDataManager::Initial();
    for (const Case& c : cases) {
        // Each case starts from a cleared player, and only the gates of the row before the current
        // one get a result.
        player->Clear();
        for (int played = c.firstOfRow; played < c.gate; ++played) {
            // Wins on even gates and losses on odd ones make neighbouring slots differ, so an icon
            // shifted by one slot is noticed.
            player->SetGateShow(played, played % 2 == 0 ? GateType::Victory : GateType::Fall);
        }
        GoTo(1, c.gate);
        Send(MessageEnum::gateOrStageChange);
        ASSERT_EQ(row->currentGateTypeList.size(), 5u);
        for (int slot = 0; slot < 5; ++slot) {
            const int gate = c.firstOfRow + slot;
            const int kind = CheckPointManager::Initial()->GetCheckPoin(gate)->pointType;
            EXPECT_EQ(row->currentGateTypeList[slot], kind) << "gate " << gate;
            const rt::Image* icon = row->levelGroup[slot].Get();
            // The first four slots show the results so far and nothing ahead; the fifth its kind.
            std::string expected = "<off>";
            // The fifth slot shows its kind even when the player stands on it, as at gate 10. Kind
            // 0 has no icon, so that slot stays off.
            if (slot < 4 && gate < c.gate) {
                expected = gate % 2 == 0 ? "icon_wim_66" : "icon_fail_66";
            } else if (slot == 4 && kind != 0) {
                expected = UIStageView::KindIcon(kind);
            }
            // A slot is switched off through the image component, so Enabled is asked before the
            // sprite, which could still hold an earlier picture.
            EXPECT_EQ(icon->Enabled() ? SpriteOf(icon) : "<off>", expected) << "gate " << c.gate << " slot " << slot;
            EXPECT_EQ(Shown(row->markCircleGroup[slot]->GetNode()), slot == c.ringSlot)
                << "gate " << c.gate << " slot " << slot;
        }
        EXPECT_EQ(SpriteOf(row->markCircleGroup[c.ringSlot].Get()), "icon_level_mark");
        EXPECT_EQ(row->stageText->text, "Level-1");
    }
}

// The button needs both conditions, the boss seen and the player sent back, so they are set one at
// a time with a redraw after each.
TEST_F(StageMap, BossButtonHiddenUntilSentBackThenJumpsToTheBossAndStopsReacting) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    GoTo(2, 22);
    Send(MessageEnum::gateOrStageChange);
    EXPECT_FALSE(Shown(row->bossChallengeObj.Get()));
    player->SeeBoos();
    Send(MessageEnum::gateOrStageChange);
    EXPECT_FALSE(Shown(row->bossChallengeObj.Get())) << "seen the boss but not sent back";

    player->SetFailBackTrue(true);
    Send(MessageEnum::gateOrStageChange);
    ASSERT_TRUE(Shown(row->bossChallengeObj.Get()));
    EXPECT_EQ(row->bossChallenge_Text->text, "Level-2");

    // These listeners log on after the earlier redraws, so their counts begin with the click.
    Spy cancel;
    Spy change;
    MessageManage::Initial()->Logon(MessageEnum::CancelInteractable, &cancel, &Spy::On);
    MessageManage::Initial()->Logon(MessageEnum::gateOrStageChange, &change, &Spy::On);
    row->bossChallenge_Btn->Click();
    EXPECT_TRUE(Shown(row->transition.Get()));
    EXPECT_FALSE(Shown(row->bossChallengeObj.Get()));
    EXPECT_EQ(player->GetNumber(), 22) << "the jump waits for the overlay to close";
    Step(63);   // one second into the transition
    const int bossGate = UIStageModel::BossGateOfStage(2);
    EXPECT_EQ(bossGate, 30);
    EXPECT_EQ(player->GetNumber(), bossGate);
    int beGate = 0;
    int beStage = 0;
    player->GetBeyondInfo(beGate, beStage);
    EXPECT_EQ(beGate, 22);
    EXPECT_EQ(beStage, 2);
    EXPECT_EQ(cancel.count, 1);
    // The listener saw gate 30 when it was called, so the jump is stored before it is announced
    // and the screens redraw for the boss.
    EXPECT_EQ(change.gateAtSend, bossGate);
    EXPECT_TRUE(row->testAnim->IsInState(UIStageView::EndState));
    EXPECT_FALSE(row->bossChallenge_Btn->IsInteractable());

    // The button stays dead after the jump until this message, which also puts the slider and the
    // row back without waiting for a frame.
    Send(MessageEnum::UIStageMoveBack);
    EXPECT_TRUE(row->bossChallenge_Btn->IsInteractable());
    EXPECT_EQ(row->slider_Obj->LocalPosition(), UIStageView::StageNormal);
    EXPECT_EQ(row->level_Obj->LocalPosition(), UIStageView::RowNormal);
    Step(60);
    EXPECT_FALSE(Shown(row->transition.Get())) << "the overlay closes itself after Transition_end";
}

// The positions are compared exactly, so 20 frames must be enough for a slide to end right on its
// target. Moving back is checked with no frame in between, because it takes effect at once.
TEST_F(StageMap, BothScreensSlideAwayAndComeBackOnTheBus) {
    Send(MessageEnum::UIStageMoveOut);
    Step(20);
    EXPECT_EQ(panel->stagePanle->LocalPosition(), UINewStageView::OutPos);
    EXPECT_EQ(row->slider_Obj->LocalPosition(), UIStageView::StageOut);
    EXPECT_EQ(row->level_Obj->LocalPosition(), UIStageView::RowOut);
    Send(MessageEnum::UIStageMoveBack);
    EXPECT_EQ(panel->stagePanle->LocalPosition(), UINewStageView::NormalPos);
    EXPECT_EQ(row->slider_Obj->LocalPosition(), UIStageView::StageNormal);

    Send(MessageEnum::UIStageMoveToRight);
    // A slide still running would carry the panel off during the next 20 frames, so moving back
    // has to stop it as well as reset the position.
    Send(MessageEnum::UIStageMoveBack);   // before the slide ends: the slide does not finish later
    Step(20);
    EXPECT_EQ(panel->stagePanle->LocalPosition(), UINewStageView::NormalPos);
    EXPECT_EQ(row->level_Obj->LocalPosition(), UIStageView::RowNormal);
}

TEST(StageModel, FullChallengeClearsTheBossReturnOnlyBeforeTheStagesLastGate) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // Gates 14 and 29 come just before the boss gates 15 and 30 and lose the flag; the boss gate
    // 15 itself and gate 13 keep it.
    for (const auto& [gate, cleared] : std::vector<std::pair<int, bool>>{{14, true}, {29, true}, {15, false}, {13, false}}) {
        player->NextGate(gate);
        player->SetFailBackTrue(true);
        UIStageModel::CheckIsFullChallenge();
        EXPECT_EQ(player->GetGate().failBack, !cleared) << "gate " << gate;
    }
    EXPECT_EQ(UIStageModel::MissionCriteria(7), "Batte 7/30");
    // A count past 30 still reads "Collect" rather than 31/30.
    EXPECT_EQ(UIStageModel::MissionCriteria(31), "Collect");
    // No fixture cleans up here, so the test runs the process resets itself after changing the
    // shared player.
    rt::ProcessReset::RunAll();
}

} // namespace
