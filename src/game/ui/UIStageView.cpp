/*
 * Draws the row of five gates around the player's current one and offers the jump to the stage's
 * boss. Awake collects the widgets, Start subscribes to the message bus and draws for the first
 * time, and later redraws come through gateOrStageChange. Each redraw copies the player's gate
 * into playerGate, lays down the gate kinds and then puts results over them. Other messages slide
 * the blocks away or put them back, and ChallengeBoss starts the overlay animation whose event
 * makes the actual jump.
 */
#include "game/ui/UIStageView.h"

#include "game/app/MessageManage.h"
#include "game/app/ModelManager.h"
#include "game/app/ResourcesManager.h"
#include "game/data/CheckPointManager.h"
#include "game/save/GateType.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GAManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStageModel.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/anim/Animator.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"


RT_REGISTER_COMPONENT(UIStageView);

namespace {

constexpr const char* kSlider = "Dynamic/LevelSlider/";
constexpr const char* kKindIcons = "UI/Icon/Stage";
constexpr const char* kResultMarks = "Divide/US";
constexpr const char* kRingSprite = "icon_level_mark";
constexpr int kRowSize = UIStageModel::GatesPerRow;
constexpr int kDrawnResults = 4;   // the row's fifth mark is never drawn
constexpr float kEventSeconds = 1.0f;

std::shared_ptr<rt::Sprite> Picture(const char* folder, const char* name) {
    return ResourcesManager::Initial()->LoadRes<rt::Sprite>(folder, name);
}

} // namespace

const char* UIStageView::KindIcon(int pointType) {
    switch (pointType) {
        case 1: return "icon_boss_66";
        case 2: return "icon_coin_66";
        case 3: return "icon_strengthen_66";
        default: return "";
    }
}

const char* UIStageView::ResultMark(int gateType) {
    switch (static_cast<GateType>(gateType)) {
        case GateType::Victory: return "icon_wim_66";
        case GateType::Fall: return "icon_fail_66";
        case GateType::Draw: return "icon_draw_66";
        default: return "";
    }
}

// ---- making the screen ------------------------------------------------------------------------

void UIStageView::Awake() {
    model = ModelManager::Initial()->GetT<UIStageModel>();
    const std::string slider = kSlider;
    stageText = ComponentAt<rt::Text>(Widget(slider + "StageNum/Text"));
    bossChallengeObj.Reset(Widget(slider + "ChallengeBossBtn"));
    bossChallenge_Btn = ComponentAt<rt::Button>(bossChallengeObj.Get());
    bossChallenge_Text = ComponentAt<rt::Text>(Widget(slider + "ChallengeBossBtn/Level_Text"));
    dynamic.Reset(Widget("Dynamic"));
    slider_Obj.Reset(Widget(slider + "StageNum"));
    level_Obj.Reset(Widget(slider + "LvSlider"));
    // The row's daily mission box is optional: where the progress panel carries the stage row,
    // the panel's own box stands for both.
    mission.Find(GetNode()->Find(slider + "LvSlider/Mission"));   // no warning: optional
    // Both lists grow together, so one index names a gate's icon and its ring. A slot without a
    // child still adds an empty ring handle to keep them aligned. More than five children are
    // ignored.
    if (rt::Node* group = Widget(slider + "LvSlider/levelGroup")) {
        for (int i = 0; i < kRowSize && i < group->ChildCount(); ++i) {
            rt::Node* slot = group->GetChild(i);
            levelGroup.push_back(ComponentAt<rt::Image>(slot));
            markCircleGroup.push_back(ComponentAt<rt::Image>(slot->ChildCount() > 0 ? slot->GetChild(0) : nullptr));
        }
    }
    transition.Reset(Widget("Dynamic/Transition"));
    testAnim = ComponentAt<rt::Animator>(transition.Get());

    GAManager::Initial()->GADesignEvent("Jumpboss_" + std::to_string(PlayerDataManager::Initial()->GetGate().stage));
    SetActive(bossChallengeObj, false);
    if (rt::Animator* animator = testAnim.Get()) {
        // One second into the start state the overlay's UIStageAnim receives "Event_0" and makes
        // the jump, so this name has to match the one tested there.
        animator->AddEvent(StartState, kEventSeconds, "Event_0");
        animator->Rebind();
        for (const rt::AnimationClip& clip : animator->Clips()) {
            clips.push_back(clip.name);
        }
    }
}

void UIStageView::Start() {
    if (rt::Button* button = bossChallenge_Btn.Get()) {
        button->onClick.AddListener(this, [this] { ChallengeBoss(); });
    }
    if (rt::Button* collect = mission.collect_Btn.Get()) {
        collect->onClick.AddListener(this, [this] { CollectMmission(); });
    }
    // The bus is given this object and its member functions, so each Logon here needs its matching
    // Remove in OnDestroy.
    MessageManage* bus = MessageManage::Initial();
    bus->Logon(MessageEnum::gateOrStageChange, this, &UIStageView::Show);
    bus->Logon(MessageEnum::UIStageMoveOut, this, &UIStageView::MoveOut);
    bus->Logon(MessageEnum::UIStageMoveBack, this, &UIStageView::MoveBack);
    bus->Logon(MessageEnum::UIStageMoveToRight, this, &UIStageView::MoveToRight);
    bus->Logon(MessageEnum::CancelInteractable, this, &UIStageView::CancelInteractable);
    // No screen manager opens the row; it shows the current row as soon as it is up.
    Show();
}

void UIStageView::OnDestroy() {
    // Mirrors the list in Start; a subscription left behind would point at a destroyed row.
    MessageManage* bus = MessageManage::Initial();
    bus->Remove(MessageEnum::gateOrStageChange, this, &UIStageView::Show);
    bus->Remove(MessageEnum::UIStageMoveOut, this, &UIStageView::MoveOut);
    bus->Remove(MessageEnum::UIStageMoveBack, this, &UIStageView::MoveBack);
    bus->Remove(MessageEnum::UIStageMoveToRight, this, &UIStageView::MoveToRight);
    bus->Remove(MessageEnum::CancelInteractable, this, &UIStageView::CancelInteractable);
}

// ---- the row ----------------------------------------------------------------------------------

void UIStageView::Show() {
    UIBase::Show();
    // Icons start switched off because the steps below skip some slots: those past the end of the
    // gate table and those of an unknown kind. Without this they would keep the previous row's
    // picture.
    for (int slot = 0; slot < static_cast<int>(levelGroup.size()); ++slot) {
        DisableIcon(slot);
    }
    SetActive(bossChallengeObj, false);

    ShowPlayerCurrentStage();

    // Place stops a running slide, so a redraw settles the blocks it moves at once. Outside the
    // adaptive layout that is the button alone; MoveBack sets the stage label and the row there.
    if (UIManager::Initial()->IsAdaptive()) {
        Place(bossChallengeObj, ButtonAdaptive);
        Place(slider_Obj, StageAdaptive);
        Place(level_Obj, RowAdaptive);
    } else {
        Place(bossChallengeObj, ButtonNormal);
    }
    mission.Show();
}

void UIStageView::ShowPlayerCurrentStage() {
    playerGate = PlayerDataManager::Initial()->GetGate();
    // The slot is used as an index further down, so it is checked against the ring list before
    // use.
    const int current = PlayerDataManager::GateShowSlot(playerGate.gateNumber);
    const std::string stage = "Level-" + std::to_string(playerGate.stage);
    if (rt::Text* text = stageText.Get()) {
        text->SetText(stage);
    }

    // Kinds come first and results second, since a result mark replaces the kind icon in the same
    // slot.
    CalculateLevelIndex();
    ShowGateFightResult();

    // Rings left from the previous gate go dark before the current one is lit.
    for (const rt::Handle<rt::Image>& ring : markCircleGroup) {
        if (rt::Image* image = ring.Get()) {
            image->GetNode()->SetActive(false);
        }
    }
    if (current >= 0 && current < static_cast<int>(markCircleGroup.size())) {
        if (rt::Image* ring = markCircleGroup[current].Get()) {
            ring->GetNode()->SetActive(true);
            ring->SetSprite(Picture(kKindIcons, kRingSprite));
        }
    }

    // Both flags must be set for the offer; otherwise the button is hidden, even if it was visible
    // before.
    const bool offerBoss = playerGate.seeBoos && playerGate.failBack;
    SetActive(bossChallengeObj, offerBoss);
    if (offerBoss) {
        if (rt::Text* text = bossChallenge_Text.Get()) {
            text->SetText(stage);
        }
    }
}

void UIStageView::CalculateLevelIndex() {
    const int gateNumber = playerGate.gateNumber;
    // Rounds the gate number up to the end of its row of five. Gate 7 gives (7 + 4) / 5 * 5 = 10,
    // so positions 6 to 10 are shown; gate 10 also gives 10, and gate 11 gives 15.
    const int last = (gateNumber + kRowSize - 1) / kRowSize * kRowSize;
    const std::vector<CheckPoin>& rows = CheckPointManager::Initial()->config.checkPoin;
    currentGateTypeList.clear();
    for (int position = last - kRowSize + 1; position <= last; ++position) {
        // Positions count from 1 and the table from 0. Positions outside the table are left out,
        // so a last row that is cut short gives a list of fewer than five.
        if (position >= 1 && position <= static_cast<int>(rows.size())) {
            currentGateTypeList.push_back(rows[position - 1].pointType);
        }
    }
    for (int slot = 0; slot < static_cast<int>(currentGateTypeList.size()) && slot < static_cast<int>(levelGroup.size());
         ++slot) {
        const int kind = currentGateTypeList[slot];
        // Zero is an ordinary gate and gets no icon. A kind above 3 changes nothing, so its slot
        // stays as Show left it, switched off.
        if (kind == 0) {
            DisableIcon(slot);
        } else if (kind >= 1 && kind <= 3) {
            SetIcon(slot, kKindIcons, KindIcon(kind));
        }
    }
}

void UIStageView::ShowGateFightResult() {
    const int marks = static_cast<int>(playerGate.show.size());
    for (int slot = 0; slot < kDrawnResults && slot < marks && slot < static_cast<int>(levelGroup.size()); ++slot) {
        const int result = playerGate.show[slot].gate;
        // Done removes the kind icon, a win, loss or draw replaces it, and an unknown value leaves
        // it standing.
        if (result == static_cast<int>(GateType::Done)) {
            DisableIcon(slot);
        } else if (ResultMark(result)[0] != '\0') {
            SetIcon(slot, kResultMarks, ResultMark(result));
        }
    }
}

void UIStageView::SetIcon(int slot, const char* folder, const char* sprite) {
    // The slot must already be within levelGroup, as the callers check; only an empty handle is
    // handled here.
    if (rt::Image* icon = levelGroup[slot].Get()) {
        icon->SetSprite(Picture(folder, sprite));
        icon->SetEnabled(true);
    }
}

void UIStageView::DisableIcon(int slot) {
    if (rt::Image* icon = levelGroup[slot].Get()) {
        icon->SetEnabled(false);
    }
}

// ---- moves ------------------------------------------------------------------------------------

void UIStageView::Place(const rt::Handle<rt::Node>& node, const rt::Vec3& position) {
    if (rt::Node* n = node.Get()) {
        // A slide still running would pull the block away from the position set next, so it is
        // stopped first.
        rt::Tween::Kill(n);
        n->SetLocalPosition(position);
    }
}

void UIStageView::Slide(const rt::Handle<rt::Node>& node, const rt::Vec3& position) {
    if (rt::Node* n = node.Get()) {
        // Stops the earlier slide so that two moves do not compete for the same block. The new one
        // starts from wherever the block is now.
        rt::Tween::Kill(n);
        rt::Tween::Move(n, position, MoveSeconds);
    }
}

void UIStageView::MoveOut() {
    // The stage label and the row leave upwards while the boss button drops below the screen.
    Slide(slider_Obj, StageOut);
    Slide(level_Obj, RowOut);
    Slide(bossChallengeObj, ButtonOut);
}

void UIStageView::MoveToRight() {
    Slide(slider_Obj, StageRight);
    Slide(level_Obj, RowRight);
    Slide(bossChallengeObj, ButtonRight);
}

void UIStageView::MoveBack() {
    // The blocks jump to their resting places instead of sliding, and any slide under way is
    // cancelled by Place.
    if (UIManager::Initial()->IsAdaptive()) {
        Place(bossChallengeObj, ButtonAdaptive);
        Place(slider_Obj, StageAdaptive);
        Place(level_Obj, RowAdaptive);
    } else {
        Place(bossChallengeObj, ButtonNormal);
        Place(slider_Obj, StageNormal);
        Place(level_Obj, RowNormal);
    }
    // Undoes CancelInteractable, which the boss jump sends; without this the button would stay
    // dead after the first jump.
    if (rt::Button* button = bossChallenge_Btn.Get()) {
        button->SetInteractable(true);
    }
}

void UIStageView::CollectMmission() {
    // Only announces the press; the row itself pays nothing and marks nothing as collected.
    MessageManage::Initial()->Send(MessageEnum::NoobMission);
}

void UIStageView::CancelInteractable() {
    if (rt::Button* button = bossChallenge_Btn.Get()) {
        button->SetInteractable(false);
    }
}

void UIStageView::ChallengeBoss() {
    // The gate does not change here: that waits for the animation event, when the overlay has been
    // playing for a second. Hiding the button in the meantime keeps a second press from restarting
    // the transition.
    SetActive(transition, true);
    if (rt::Animator* animator = testAnim.Get()) {
        animator->Play(StartState);
    }
    SetActive(bossChallengeObj, false);
    AudioManager::Initial()->Transition();
}
