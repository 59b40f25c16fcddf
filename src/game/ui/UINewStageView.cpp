#include "ui/UINewStageView.h"

#include "anim/Tween.h"
#include "app/MessageManage.h"
#include "app/ResourcesManager.h"
#include "core/ComponentRegistry.h"
#include "core/Node.h"
#include "data/CheckPointManager.h"
#include "render/Sprite.h"
#include "save/PlayerDataManager.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UIStageModel.h"
#include "ui/WidgetHandles.h"


RT_REGISTER_COMPONENT(UINewStageView);

namespace {

constexpr const char* kPanel = "Dynamic/StagePanle";
constexpr const char* kStage = "Dynamic/StagePanle/Stage/";
constexpr const char* kBossPictures = "UI/icon/Stage";

} // namespace

int UINewStageView::BossPictureGate(int gateNumber) {
    const int per = UIStageModel::GatesPerProgress;
    const int rest = gateNumber % per;
    return rest == 0 ? gateNumber : gateNumber - rest + per;
}

void UINewStageView::Awake() {
    stagePanle.Reset(Widget(kPanel));
    mission.Find(Widget(std::string(kPanel) + "/Mission"));
    level = ComponentAt<rt::Text>(Widget(std::string(kStage) + "Level"));
    bossBG.Reset(Widget(std::string(kStage) + "BossBG"));
    bossIcon = ComponentAt<rt::Image>(Widget(std::string(kStage) + "BossIcon"));
    bink.Reset(Widget(std::string(kStage) + "Blink"));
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
            rt::Tween::Fade(ring, 0.25f, BlinkSeconds).SetLoops(-1, rt::LoopType::Yoyo);
        }
    }
    MessageManage* bus = MessageManage::Initial();
    bus->Logon(MessageEnum::gateOrStageChange, this, &UINewStageView::Show);
    bus->Logon(MessageEnum::UIStageMoveOut, this, &UINewStageView::MoveOut);
    bus->Logon(MessageEnum::UIStageMoveBack, this, &UINewStageView::MoveBack);
    bus->Logon(MessageEnum::UIStageMoveToRight, this, &UINewStageView::MoveToRight);
}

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
        rt::Tween::Kill(panel);
        panel->SetLocalPosition(RestPos());
    }
    mission.Show();
    ShowProgressList();
}

void UINewStageView::ShowProgressList() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    const int g = player->GetNumber();
    const int c = g % UIStageModel::GatesPerProgress;
    if (rt::Text* text = level.Get()) {
        text->SetText("LEVEL-" + std::to_string(player->GetGate().stage));
    }
    SetActive(bink, c != 0);
    SetActive(bossBG, c == 0);

    for (int i = 0; i < static_cast<int>(images.size()); ++i) {
        rt::Image* dot = images[i].Get();
        if (dot == nullptr) {
            continue;
        }
        if (i + 1 == c) {
            // The marker and the dots share the panel's coordinates through the list.
            if (rt::Node* marker = bink.Get()) {
                const rt::Node* list = dot->GetNode()->Parent();
                const rt::Vec3 at = list->LocalPosition() + dot->GetNode()->LocalPosition();
                marker->SetLocalPosition(rt::Vec3{at.x, at.y, marker->LocalPosition().z});
            }
        } else if (c == 0 || i < c - 1) {
            dot->color = Green;
        } else if (i >= c) {
            dot->color = White;
        }
    }

    const CheckPoin* row = CheckPointManager::Initial()->GetCheckPoin(BossPictureGate(g));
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

void UINewStageView::MoveBack() {
    if (rt::Node* panel = stagePanle.Get()) {
        rt::Tween::Kill(panel);
        panel->SetLocalPosition(RestPos());
    }
}

void UINewStageView::CollectMmission() {
    MessageManage::Initial()->Send(MessageEnum::NoobMission);
}
