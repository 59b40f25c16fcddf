/*
 * Drives the home screen: starting a fight, entering the garage, picking a car and raising four
 * properties. Awake and Init find the widgets and note the resting position, Start binds buttons
 * and bus messages, and Show undoes the last slide and rebuilds the car strip. An upgrade runs
 * from a Promote method through Upgrade, which settles payment, to Elevate, which raises the level
 * and repaints the button; the video way goes through UpgradeView once the ad has paid. Levels
 * live in PropertyManager and the ladder in UIHomeModel, so the buttons hold nothing but display
 * state.
 */
#include "game/ui/UIHomeView.h"

#include "game/app/MessageManage.h"
#include "game/app/ModelManager.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/CameraMove.h"
#include "game/data/ItemManager.h"
#include "game/data/MapManager.h"
#include "game/data/PropertyManager.h"
#include "game/data/UpgradeType.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/SelectCar.h"
#include "game/ui/UIHomeModel.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/anim/Tween.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UIHomeView);

namespace {

// Per property type 1..4: the button, the prefix of its widgets, its sprite in "Divide/US" and
// the analytics event of its video upgrade.
struct PropertyInfo {
    const char* button;
    const char* prefix;
    const char* sprite;
    const char* videoEvent;
};
// Row order is the property type minus one, the same order as the buttons array. Moving a row
// would pair a button with another property's level and event.
constexpr PropertyInfo kProperties[4] = {
    {"Btn_Life", "Life", "btn_life", GADotID::UpgradeHpVideo},
    {"Btn_Defend", "Defend", "btn_defense", GADotID::UpgradeDefenseVideo},
    {"Btn_Weight", "Weight", "btn_weight", GADotID::UpgradeWeightVideo},
    {"Btn_Earnings", "Earnings", "btn_coins", GADotID::UpgradeCoinVideo},
};

constexpr const char* kUpgradePath = "Dynamic/Upgrade/";
constexpr const char* kCarContentPath = "Dynamic/CarSelect/Scroll View/Viewport/Content";
constexpr const char* kCarScrollPath = "Dynamic/CarSelect/Scroll View";
const rt::Vec3 kSlidOut{0.0f, -1400.0f, 0.0f};

bool ValidType(int propertyType) {
    // Types count from 1 and the arrays from 0, so this check comes before indexing with
    // propertyType - 1.
    return propertyType >= 1 && propertyType <= 4;
}

void SetInteractable(const rt::Handle<rt::Button>& button, bool value) {
    if (rt::Button* b = button.Get()) {
        b->SetInteractable(value);
    }
}

} // namespace

// ---- making the screen ------------------------------------------------------------------------

void UIHomeView::Awake() {
    // Fetched first because Init's refresh reads the ladder through it; with a null model the
    // refresh and upgrade methods return without doing anything.
    model = ModelManager::Initial()->GetT<UIHomeModel>();
    FindWidgets();
    for (PropertyButton& b : buttons) {
        SetActive(b.max, false);
    }
    if (rt::Text* label = modlfy.Get()) {
        ButtonEvent::Initial()->ClickButtonBreath(label->GetNode());
    }
    upgradeSound.Reset(AudioManager::Initial()->AddWaitSound(AudioSourcePanel::UpgradeSound, AudioPanel::Upgrade, 0.2f));
}

void UIHomeView::FindWidgets() {
    dynamic.Reset(Widget("Dynamic"));
    refit.Reset(Widget("Refit"));
    startGame = ComponentAt<rt::Button>(Widget("Dynamic/StartGame"));
    startText = ComponentAt<rt::Text>(Widget("Dynamic/StartGame/Text"));
    refitButton = ComponentAt<rt::Button>(Widget("Refit/Btn_Refit"));
    modlfy = ComponentAt<rt::Text>(Widget("Refit/Btn_Refit/Modlfy"));
    carContent.Reset(Widget(kCarContentPath));
    for (int i = 0; i < 4; ++i) {
        const PropertyInfo& info = kProperties[i];
        PropertyButton& b = buttons[i];
        b.propertyType = i + 1;
        const std::string base = std::string(kUpgradePath) + info.button + "/";
        // For the first property the base is "Dynamic/Upgrade/Btn_Life/" and this gives
        // "Dynamic/Upgrade/Btn_Life/Property/Property_Alter/Life", to which the suffixes below are
        // added.
        const std::string alter = base + "Property/Property_Alter/" + info.prefix;
        b.node.Reset(Widget(std::string(kUpgradePath) + info.button));
        b.button = ComponentAt<rt::Button>(b.node.Get());
        b.propertyText = ComponentAt<rt::Text>(Widget(alter + "_Property_text"));
        b.arrows = ComponentAt<rt::Text>(Widget(alter + "_Arrows"));
        b.propertyAdd = ComponentAt<rt::Text>(Widget(alter + "_Property_Add"));
        b.price.Reset(Widget(base + "Price"));
        b.money = ComponentAt<rt::Image>(Widget(base + "Price/" + info.prefix + "_Money"));
        b.moneyText = ComponentAt<rt::Text>(Widget(base + "Price/" + info.prefix + "_MoneyText"));
        b.max.Reset(Widget(base + "Max"));
        b.multiple.Reset(Widget(base + "Multiple"));
    }
}

void UIHomeView::Init() {
    for (int type = 1; type <= 4; ++type) {
        RefreshAddTechweb(type);
    }
    if (rt::Node* d = dynamic.Get()) {
        // Must be taken while the panel still rests in place. Show puts the panel back here, so a
        // position read during or after a slide would become the new resting place.
        originPos = d->LocalPosition();
    }
}

void UIHomeView::Start() {
    ResourcesManager* resources = ResourcesManager::Initial();
    for (int i = 0; i < 4; ++i) {
        if (rt::Button* b = buttons[i].button.Get()) {
            // The sprite goes on the button's own node; a button without an Image there is passed
            // over.
            if (auto* image = b->GetNode()->GetComponent<rt::Image>()) {
                image->SetSprite(resources->LoadRes<rt::Sprite>("Divide/US", kProperties[i].sprite));
            }
        }
    }
    SetText(startText, "Start");
    SetText(modlfy, "Tap to edit");

    // The button handle is used only while binding, but the member pointer is copied into the
    // listener, since action is gone by the time of a press.
    auto bind = [this](const rt::Handle<rt::Button>& button, void (UIHomeView::*action)()) {
        if (rt::Button* b = button.Get()) {
            b->onClick.AddListener(this, [this, action] { (this->*action)(); });
        }
    };
    bind(startGame, &UIHomeView::StartGame);
    bind(refitButton, &UIHomeView::Refit);
    bind(buttons[0].button, &UIHomeView::LifePromote);
    bind(buttons[1].button, &UIHomeView::DefendPromote);
    bind(buttons[2].button, &UIHomeView::WeightPromote);
    bind(buttons[3].button, &UIHomeView::EarningsPromote);

    MessageManage* bus = MessageManage::Initial();
    // These registrations last until OnDestroy and not just while the screen is open, which is why
    // the three handlers check for an active screen themselves.
    bus->Logon(MessageEnum::BossChallenge, this, &UIHomeView::BossChallenge);
    bus->Logon(MessageEnum::SetColor, this, &UIHomeView::SetColor);
    bus->Logon(MessageEnum::CancelInteractable, this, &UIHomeView::CancelInteractable);
    // The arena may have been built before this screen listened: take its rule now.
    SetColor();
}

void UIHomeView::OnDestroy() {
    MessageManage* bus = MessageManage::Initial();
    // Mirrors the three Logon calls in Start. A message added there needs its Remove here, or the
    // bus would keep a handler for a destroyed screen.
    bus->Remove(MessageEnum::BossChallenge, this, &UIHomeView::BossChallenge);
    bus->Remove(MessageEnum::SetColor, this, &UIHomeView::SetColor);
    bus->Remove(MessageEnum::CancelInteractable, this, &UIHomeView::CancelInteractable);
}

// ---- every open -------------------------------------------------------------------------------

void UIHomeView::Show() {
    UIBase::Show();
    SetInteractable(refitButton, true);
    if (rt::Node* r = refit.Get()) {
        r->SetActive(true);
        rt::CanvasGroup* group = ButtonEvent::GroupOf(r);
        rt::Tween::Kill(group);   // a slide still fading it out must not hide it again
        group->alpha = 1.0f;
    }
    if (rt::Node* d = dynamic.Get()) {
        // Stop a slide that is still running before moving the panel back, or the tween would go
        // on carrying it away.
        rt::Tween::Kill(d);
        d->SetLocalPosition(originPos);
    }
    if (!UIManager::Initial()->IsAdaptive()) {
        // A shorter display: everything a little lower.
        GetNode()->SetLocalPosition(rt::Vec3{0.0f, -4.0f, 0.0f});
        if (rt::Button* b = refitButton.Get()) {
            b->GetNode()->SetLocalPosition(rt::Vec3{0.0f, 50.0f, 0.0f});
        }
        if (rt::Button* b = startGame.Get()) {
            b->GetNode()->SetLocalPosition(rt::Vec3{0.0f, -342.0f, 0.0f});
        }
    }
    // StartGame and CancelInteractable switch the whole set off; this is where it comes back on.
    SetButtonsInteractable(true);
    CreateCar();
}

void UIHomeView::CreateCar() {
    for (const rt::Handle<rt::Node>& item : cars) {
        if (rt::Node* n = item.Get()) {
            n->SetActive(false);   // out of the strip's layout now; gone at the end of the frame
            GetScene()->Destroy(n);
        }
    }
    // The nodes are already handed to the scene for destruction, so the handles are dropped before
    // the new items are added.
    cars.clear();
    rt::Node* content = carContent.Get();
    if (content == nullptr) {
        return;
    }
    auto prefab = ResourcesManager::Initial()->LoadRes<rt::Template>("UI/Prefabs", "SelectCar");
    PlayerDataManager* player = PlayerDataManager::Initial();
    int count = 0;
    // Stays 0, the first item, when the selected car is not among the revealed ones.
    int centre = 0;
    if (prefab) {
        for (const carShow& row : player->GetShow().carShow) {
            if (!row.reveal) {
                // Hidden cars take no index: if the second of three rows is hidden, the third row
                // becomes item 1. The index therefore matches the place in the strip and not the
                // row in the save.
                continue;
            }
            rt::Node* item = prefab->Instantiate(*GetScene(), content);
            if (item == nullptr) {
                continue;
            }
            item->AddComponent<SelectCar>()->Init(row.id, count);
            if (row.id == player->GetSelectCar()) {
                centre = count;
            }
            cars.emplace_back(item);
            ++count;
        }
    }
    ItemManager* items = ItemManager::Initial();
    if (items->GetIsNewUnlock()) {
        // A freshly unlocked car takes precedence over the selected one. Clearing the flag makes
        // this happen once, and the next rebuild centres on the selection again.
        centre = items->GetSelerCarIndex();
        items->SetIsNewUnlock(false);
    }
    // The strip's width now, so the scroll view measures the new list, not the old one.
    if (auto* layout = content->GetComponent<rt::LayoutGroup>()) {
        layout->Arrange();
    }
    const rt::Vec3 p = content->LocalPosition();
    // Each item further along moves the content one CarSpacing to the left: item 0 sits at
    // CarCentreOffset, item 2 at CarCentreOffset - 2 * CarSpacing. Only x changes; y and z keep
    // their values.
    const float x = count > 0 ? CarCentreOffset - static_cast<float>(centre) * CarSpacing : 0.0f;
    content->SetLocalPosition(rt::Vec3{x, p.y, p.z});
    // An empty strip has nothing to scroll; left on, the scroll view would pull it into bounds.
    if (rt::Node* scrollNode = GetNode()->Find(kCarScrollPath)) {
        if (auto* scroll = scrollNode->GetComponent<rt::ScrollRect>()) {
            // Left-over scrolling speed from the last visit would carry the strip off the position
            // just set.
            scroll->StopMovement();
            scroll->SetEnabled(count > 0);
        }
    }
}

// ---- upgrades ---------------------------------------------------------------------------------

const UIHomeView::PropertyButton* UIHomeView::Button(int propertyType) const {
    // Null for a type outside 1 to 4, so callers have to check the result.
    return ValidType(propertyType) ? &buttons[propertyType - 1] : nullptr;
}

void UIHomeView::Upgrade(int propertyType) {
    if (model == nullptr || !ValidType(propertyType)) {
        return;
    }
    const int level = PropertyManager::Initial()->GetPropertyLevel(propertyType);
    // The row of the level being bought holds its price and way of paying: at level 3 it is row 4
    // that counts.
    const Property* next = model->GetProperty(propertyType, level + 1);
    if (next == nullptr) {
        return;   // top level
    }
    if (next->upgradeType == static_cast<int>(UpgradeType::Video)) {
        // The ad callback takes no argument, so the type is remembered here for UpgradeView.
        prop = propertyType;
        SDKManager::Initial()->ShowRewardAd(rt::CallWhileAlive(this, &UIHomeView::UpgradeView));
        return;
    }
    if (next->upgradeType == static_cast<int>(UpgradeType::Money)) {
        // The payment comes before the level. If it is refused, the shop opens and the property
        // stays as it was.
        if (!PlayerDataManager::Initial()->SubtractMoney(next->expenditure, CurrencyType::Money)) {
            UIManager::Initial()->UIOpenPanel(UIPanel::UIShopping);
            return;
        }
        Elevate(propertyType);
    }
}

void UIHomeView::UpgradeView() {
    // prop indexes kProperties and, through Elevate, buttons, so a value outside 1 to 4 must stop
    // here.
    if (!ValidType(prop)) {
        return;
    }
    // "all_video" went out with the payout itself (SDKManager counts every rewarded ad once).
    SDKManager::Initial()->SDKTime();
    Elevate(prop);
    GAManager::Initial()->GADesignEvent(kProperties[prop - 1].videoEvent);
}

void UIHomeView::Elevate(int propertyType) {
    if (rt::AudioSource* sound = upgradeSound.Get()) {
        AudioManager::Initial()->PlaySound(sound, false);
    }
    // Indexed without a check here: Upgrade and UpgradeView have both tested the type before
    // calling.
    rt::Node* buttonNode = buttons[propertyType - 1].node.Get();
    if (auto effect = ResourcesManager::Initial()->LoadRes<rt::Template>("Effect", "Level_up")) {
        // The effect hangs on the upgraded button, or on the screen's own node if that button was
        // not found, and is removed after LevelUpSeconds.
        if (rt::Node* instance = effect->Instantiate(*GetScene(), buttonNode != nullptr ? buttonNode : GetNode())) {
            GetScene()->Destroy(instance, LevelUpSeconds);
        }
    }
    // The level must rise before the refresh, which reads it back from PropertyManager to work out
    // the new texts.
    PropertyManager::Initial()->ElevateProperty(propertyType);
    RefreshAddTechweb(propertyType);
}

void UIHomeView::RefreshAddTechweb(int propertyType) {
    if (model == nullptr || !ValidType(propertyType)) {
        return;
    }
    // Paints the offer for the next level. The current percent is written afterwards and
    // separately, so it is also updated at the top level, where Lift returns early.
    switch (propertyType) {
    case 1: LeftLift(); break;
    case 2: DefendLift(); break;
    case 3: WeightLift(); break;
    default: EarningsLift(); break;
    }
    const int level = PropertyManager::Initial()->GetPropertyLevel(propertyType);
    SetText(buttons[propertyType - 1].propertyText, std::to_string(model->GetLevelProperty(propertyType, level)) + "%");
}

void UIHomeView::LeftLift() { Lift(1); }
void UIHomeView::DefendLift() { Lift(2); }
void UIHomeView::WeightLift() { Lift(3); }
void UIHomeView::EarningsLift() { Lift(4); }

void UIHomeView::Lift(int propertyType) {
    if (model == nullptr || !ValidType(propertyType)) {
        return;
    }
    PropertyButton& b = buttons[propertyType - 1];
    const int level = PropertyManager::Initial()->GetPropertyLevel(propertyType);
    const Property* cur = model->GetProperty(propertyType, level);
    const Property* next = model->GetProperty(propertyType, level + 1);
    // Arrow, gain and price appear together and the max mark is their opposite, so a button shows
    // either an offer or its end. The multiple mark is set apart because it also depends on the
    // way of paying.
    auto showParts = [&b](bool hasNext) {
        if (rt::Text* t = b.arrows.Get()) t->GetNode()->SetActive(hasNext);
        if (rt::Text* t = b.propertyAdd.Get()) t->GetNode()->SetActive(hasNext);
        SetActive(b.price, hasNext);
        SetActive(b.max, !hasNext);
    };
    if (next == nullptr) {
        showParts(false);
        SetActive(b.multiple, false);
        return;
    }
    // The tag opens the colour that the closing </color> below ends, so it is chosen together with
    // the way of paying.
    const char* tag = nullptr;
    if (next->upgradeType == static_cast<int>(UpgradeType::Video)) {
        tag = VideoTag;
        if (rt::Image* icon = b.money.Get()) {
            icon->SetSprite(ResourcesManager::Initial()->LoadRes<rt::Sprite>("UI/icon/Generally", "icon_Video"));
        }
        SetText(b.moneyText, "Free");
        SetActive(b.multiple, true);
    } else if (next->upgradeType == static_cast<int>(UpgradeType::Money)) {
        tag = MoneyTag;
        if (rt::Image* icon = b.money.Get()) {
            icon->SetSprite(ResourcesManager::Initial()->LoadRes<rt::Sprite>("UI/icon/Generally", "icon_Money"));
        }
        SetText(b.moneyText, std::to_string(next->expenditure));
        SetActive(b.multiple, false);
    } else {
        return;   // a way of paying this screen does not know: leave the button as it is
    }
    showParts(true);
    // The gain is the difference between two rows: from 110 to 125 shows 15%. Without a row for
    // the current level the base is 0 and the next row's full value is shown.
    const int gain = next->upgradeValue - (cur != nullptr ? cur->upgradeValue : 0);
    SetText(b.propertyAdd, std::string(tag) + std::to_string(gain) + "%</color>");
    SetText(b.arrows, std::string(tag) + "+</color>");
}

void UIHomeView::LifePromote() {
    ButtonEvent::Initial()->ClickButton(buttons[0].node.Get());
    Upgrade(1);
    // Sent whatever Upgrade did, also when the property is at its top level or the coins ran
    // short, so listeners must accept a message without a change.
    MessageManage::Initial()->Send(MessageEnum::PropertyChange);
}

void UIHomeView::DefendPromote() {
    ButtonEvent::Initial()->ClickButton(buttons[1].node.Get());
    Upgrade(2);
}

void UIHomeView::WeightPromote() {
    ButtonEvent::Initial()->ClickButton(buttons[2].node.Get());
    Upgrade(3);
    MessageManage::Initial()->Send(MessageEnum::PropertyChange);
}

void UIHomeView::EarningsPromote() {
    ButtonEvent::Initial()->ClickButton(buttons[3].node.Get());
    Upgrade(4);
}

// ---- leaving the home view --------------------------------------------------------------------

void UIHomeView::SlideAway(bool withGarage) {
    if (withGarage) {
        // Both overloads get the same panel, target, duration and refit node; this one also names
        // the garage screen, UIRefitNew.
        ButtonEvent::Initial()->ClickPosMove(dynamic.Get(), kSlidOut, UIPanel::UIRefitNew, SlideSeconds, refit.Get());
    } else {
        ButtonEvent::Initial()->ClickPosMove(dynamic.Get(), kSlidOut, SlideSeconds, refit.Get());
    }
}

void UIHomeView::StartGame() {
    UIManager* ui = UIManager::Initial();
    // Leaving runs in a fixed order: the display panel closes, the other parts of the home view
    // are told to move, this screen slides out, and then the combat panel opens and the camera is
    // set up.
    ui->UIClosePanel(UIPanel::UIDisPlay);
    MessageManage* bus = MessageManage::Initial();
    bus->Send(MessageEnum::ChangePos);
    bus->Send(MessageEnum::BGMove);
    bus->Send(MessageEnum::UIStageMoveOut);
    SlideAway(false);
    ui->UIOpenPanel(UIPanel::UICombat);
    if (CameraMove* camera = CameraMove::Find()) {
        camera->Init();   // the camera's approach to the cars starts the fight when it arrives
    }
    AudioManager::Initial()->GradienSswitch();
    GAManager::Initial()->GADesignEvent(GADotID::GameBegin);
    // The screen is still visible while it slides, so a second press on Start or an upgrade has to
    // be blocked. Show enables the buttons again.
    SetButtonsInteractable(false);
}

void UIHomeView::Refit() {
    MessageManage* bus = MessageManage::Initial();
    bus->Send(MessageEnum::EnterRefit);
    bus->Send(MessageEnum::GetOnRef);
    // Switched off before the slide, so a second tap cannot start the move to the garage again.
    // Show switches it back on.
    SetInteractable(refitButton, false);
    SlideAway(true);
    GAManager::Initial()->GADesignEvent(GADotID::HomeTapToEdit);
    bus->Send(MessageEnum::AddMoneySwitch);
}

void UIHomeView::BossChallenge() {
    // The message also arrives while the screen is closed, and a hidden panel must not be slid.
    if (!IsActiveAndEnabled()) {
        return;
    }
    SlideAway(false);
}

void UIHomeView::SetColor() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    if (rt::Text* label = modlfy.Get()) {
        const bool plain = MapManager::Initial()->GetMapType() == MapType::without;
        // On a map of type without, c is 0 and the label is black with a white outline; on other
        // maps c is 1 and the two swap. Alpha is carried over, so a fade set elsewhere is kept.
        const float c = plain ? 0.0f : 1.0f;
        label->color = rt::Color{c, c, c, label->color.a};
        // The outline stays the opposite shade, so the label reads on any ground.
        label->outlineColor = rt::Color{1.0f - c, 1.0f - c, 1.0f - c, label->outlineColor.a};
    }
}

void UIHomeView::CancelInteractable() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    SetButtonsInteractable(false);
}

void UIHomeView::SetButtonsInteractable(bool value) {
    // Covers Start, the garage button and the four upgrades; the items of the car strip are not
    // included.
    SetInteractable(startGame, value);
    SetInteractable(refitButton, value);
    for (PropertyButton& b : buttons) {
        SetInteractable(b.button, value);
    }
}
