/*
 * Turns the player's gate and stage into dots, a blinking marker and a boss picture on a sliding
 * panel. Awake finds the widgets, and Start hooks the collect button and four bus messages, so a
 * gate or stage change runs Show again. Show puts the panel at its rest position and redraws the
 * mission and the progress list, with the static Place doing the arithmetic. MoveOut and MoveBack
 * slide the panel off and snap it home, and both kill a running tween first because they share one
 * node.
 */
#include "game/ui/UINewStageView.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/data/CheckPointManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStageModel.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <algorithm>
#include <cmath>

RT_REGISTER_COMPONENT(UINewStageView);

namespace {

constexpr const char* kPanel = "Dynamic/StagePanle";
constexpr const char* kStage = "Dynamic/StagePanle/Stage/";
constexpr const char* kBossPictures = "UI/icon/Stage";

} // namespace

// Pure arithmetic apart from the boss gate lookup, so the dot count comes in as a parameter. With
// ten gates to a stage, stage 3 begins at gate 21.
UINewStageView::ProgressPlace UINewStageView::Place(int gateNumber, int stage, int dots) {
    const int first = CheckPointManager::GatesPerStage * (stage - 1) + 1;
    ProgressPlace place;
    // A boss gate of 0 means the stage has no boss row, and the stage's last gate then stands in
    // for it.
    place.bossGate = CheckPointManager::Initial()->BossGate(stage);
    if (place.bossGate == 0) {
        place.bossGate = CheckPointManager::GatesPerStage * stage;
    }
    const int gates = place.bossGate - first + 1;
    // The clamp keeps a gate outside the stage on the first or last step. The inner max matters
    // because std::clamp is undefined when its upper bound is below its lower one, which a boss
    // gate before the stage's first gate would cause.
    const int step = std::clamp(gateNumber - first, 0, std::max(gates - 1, 0));
    place.atBoss = gateNumber >= place.bossGate;
    if (dots <= 1 || gates <= 1) {
        place.dot = 0;
    } else if (gates <= dots) {
        // With enough dots there is one gate per dot from the left, and dots past the boss gate
        // stay spare.
        place.dot = step;
    } else {
        // First gate on the first dot, the boss on the last.
        place.dot = static_cast<int>(std::lround(static_cast<double>(step) * (dots - 1) / (gates - 1)));
    }
    return place;
}

void UINewStageView::Awake() {
    stagePanle.Reset(Widget(kPanel));
    mission.Find(Widget(std::string(kPanel) + "/Mission"));
    level = ComponentAt<rt::Text>(Widget(std::string(kStage) + "Level"));
    bossBG.Reset(Widget(std::string(kStage) + "BossBG"));
    bossIcon = ComponentAt<rt::Image>(Widget(std::string(kStage) + "BossIcon"));
    bink.Reset(Widget(std::string(kStage) + "Blink"));
    // Dots are taken in child order, so the order of the list's children is the left to right
    // order Place counts in.
    if (rt::Node* list = Widget(std::string(kStage) + "ProgressList")) {
        for (int i = 0; i < list->ChildCount(); ++i) {
            images.push_back(ComponentAt<rt::Image>(list->GetChild(i)));
        }
    }
}

void UINewStageView::Start() {
    if (rt::Button* collect = mission.collect_Btn.Get()) {
        collect->onClick.AddListener(this, [this] { CollectMmission(); });
    }
    if (rt::Node* marker = bink.Get()) {
        if (rt::Image* ring = marker->GetComponent<rt::Image>()) {
            // Endless yoyo between the ring's own alpha and 0.25, half a second each way, so one
            // pulse lasts a second.
            rt::Tween::Fade(ring, 0.25f, BlinkSeconds).SetLoops(-1, rt::LoopType::Yoyo);
        }
    }
    MessageManage* bus = MessageManage::Initial();
    bus->Logon(MessageEnum::gateOrStageChange, this, &UINewStageView::Show);
    bus->Logon(MessageEnum::UIStageMoveOut, this, &UINewStageView::MoveOut);
    bus->Logon(MessageEnum::UIStageMoveBack, this, &UINewStageView::MoveBack);
    bus->Logon(MessageEnum::UIStageMoveToRight, this, &UINewStageView::MoveToRight);
}

// Takes off the same four message and method pairs that Start logs on. A pair added there needs
// its match here, or the bus would keep a callback into a destroyed view.
void UINewStageView::OnDestroy() {
    MessageManage* bus = MessageManage::Initial();
    bus->Remove(MessageEnum::gateOrStageChange, this, &UINewStageView::Show);
    bus->Remove(MessageEnum::UIStageMoveOut, this, &UINewStageView::MoveOut);
    bus->Remove(MessageEnum::UIStageMoveBack, this, &UINewStageView::MoveBack);
    bus->Remove(MessageEnum::UIStageMoveToRight, this, &UINewStageView::MoveToRight);
}

rt::Vec3 UINewStageView::RestPos() const {
    return UIManager::Initial()->IsAdaptive() ? AdaptivePos : NormalPos;
}

void UINewStageView::Show() {
    UIBase::Show();
    if (rt::Node* panel = stagePanle.Get()) {
        // A slide still running would go on writing the position and carry the panel off again
        // after it was put back.
        rt::Tween::Kill(panel);
        panel->SetLocalPosition(RestPos());
    }
    mission.Show();
    ShowProgressList();
}

void UINewStageView::ShowProgressList() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    const int stage = player->GetGate().stage;
    const ProgressPlace place = Place(player->GetNumber(), stage, static_cast<int>(images.size()));
    if (rt::Text* text = level.Get()) {
        text->SetText("LEVEL-" + std::to_string(stage));
    }
    // Marker and boss background exclude each other: at the boss gate the marker goes and the
    // background lights up.
    SetActive(bink, !place.atBoss);
    SetActive(bossBG, place.atBoss);

    for (int i = 0; i < static_cast<int>(images.size()); ++i) {
        rt::Image* dot = images[i].Get();
        if (dot == nullptr) {
            continue;
        }
        if (!place.atBoss && i == place.dot) {
            // The marker and the dots share the panel's coordinates through the list.
            if (rt::Node* marker = bink.Get()) {
                const rt::Node* list = dot->GetNode()->Parent();
                // Adding the list's offset to the dot's turns a position inside the list into one
                // beside it. The marker keeps its own z, so its depth does not change.
                const rt::Vec3 at = list->LocalPosition() + dot->GetNode()->LocalPosition();
                marker->SetLocalPosition(rt::Vec3{at.x, at.y, marker->LocalPosition().z});
            }
        } else if (place.atBoss || i < place.dot) {
            dot->color = Green;
        } else {
            dot->color = White;
        }
    }

    const CheckPoin* row = CheckPointManager::Initial()->GetCheckPoin(place.bossGate);
    // The picture is chosen by the boss gate's carID, and a gate without a row falls back to
    // frame_jindu_0.
    const int carID = row != nullptr ? row->carID : 0;
    if (rt::Image* icon = bossIcon.Get()) {
        icon->SetSprite(ResourcesManager::Initial()->LoadRes<rt::Sprite>(kBossPictures,
                                                                          "frame_jindu_" + std::to_string(carID)));
    }
}

void UINewStageView::MoveOut() {
    if (rt::Node* panel = stagePanle.Get()) {
        rt::Tween::Kill(panel);
        rt::Tween::Move(panel, OutPos, MoveSeconds);
    }
}

void UINewStageView::MoveToRight() {
    MoveOut();
}

// Snaps back without a slide. It leaves the dots and texts alone, since those follow
// gateOrStageChange.
void UINewStageView::MoveBack() {
    if (rt::Node* panel = stagePanle.Get()) {
        rt::Tween::Kill(panel);
        panel->SetLocalPosition(RestPos());
    }
}

void UINewStageView::CollectMmission() {
    MessageManage::Initial()->Send(MessageEnum::NoobMission);
}
