#include "game/ui/UIMysteryShopView.h"

#include "game/app/CountdownManager.h"
#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/PropsItem.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/Clock.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <vector>

RT_REGISTER_COMPONENT(UIMysteryShopView);

const rt::Vec3 UIMysteryShopView::StandardRoot{0.0f, -90.0f, 0.0f};

namespace {

// The money block's place in the template (tall screens, root at 0): over the hub bar's money.
constexpr float kMoneyTallY = -264.0f;

} // namespace
const rt::Vec3 UIMysteryShopView::ClosedPanel{-1000.0f, 0.0f, 0.0f};

std::string UIMysteryShopView::RefreshText(const std::string& countdown) {
    return RefreshLabel + countdown;
}

// ---- making the screen --------------------------------------------------------------------------

void UIMysteryShopView::Awake() {
    reality = rt::Handle<rt::Node>(Widget("Black_bg"));
    realityImage = ComponentAt<rt::Image>(reality.Get());
    obj = rt::Handle<rt::Node>(Widget("Black_bg/Dynamic"));
    moneyText = ComponentAt<rt::Text>(Widget("Black_bg/MoneyInterface/MoneyText"));
    btn_Recharge = ComponentAt<rt::Button>(Widget("Black_bg/MoneyInterface/Btn_Recharge"));
    btn_Close = ComponentAt<rt::Button>(Widget("Black_bg/Btn_Close"));
    refreshText = ComponentAt<rt::Text>(Widget("Black_bg/Dynamic/MysteryShop/Refresh/RefreshText"));
    mysteryHead = ComponentAt<rt::Text>(Widget("Black_bg/Dynamic/MysteryShop/Text"));
    mysteryShopItem = rt::Handle<rt::Node>(Widget("Black_bg/Dynamic/MysteryShopItem"));
}

void UIMysteryShopView::Start() {
    if (rt::Button* b = btn_Recharge.Get()) {
        b->onClick.AddListener(this, [this] { GoToShop(); });
    }
    if (rt::Button* b = btn_Close.Get()) {
        b->onClick.AddListener(this, [this] { Close(); });
    }
    SetText(mysteryHead, HeadLabel);
    MoneyChange();
    MessageManage::Initial()->Logon(MessageEnum::MoneyChange, this, &UIMysteryShopView::MoneyChange);
}

void UIMysteryShopView::OnDestroy() {
    MessageManage::Initial()->Remove(MessageEnum::MoneyChange, this, &UIMysteryShopView::MoneyChange);
}

// ---- every open ---------------------------------------------------------------------------------

void UIMysteryShopView::Show() {
    UIBase::Show();
    closing = false;
    GAManager::Initial()->GADesignEvent(GADotID::OpenWeaponShop);
    CreateGoods();
    if (!UIManager::Initial()->IsAdaptive()) {
        GetNode()->SetLocalPosition(StandardRoot);
        // The money block stays on the hub bar's money, which does not move with the root:
        // one money display, not the panel's and the hub's dimmed one side by side.
        if (rt::Text* text = moneyText.Get(); text != nullptr && text->GetNode()->Parent() != nullptr) {
            rt::Node* block = text->GetNode()->Parent();
            const rt::Vec3 p = block->LocalPosition();
            block->SetLocalPosition(rt::Vec3{p.x, kMoneyTallY - StandardRoot.y, p.z});
        }
    }
    ButtonEvent::Initial()->SwayPosMove(obj.Get());
    FixedUpdate();
}

void UIMysteryShopView::CreateGoods() {
    rt::Node* container = mysteryShopItem.Get();
    if (container == nullptr) {
        return;
    }
    // A second showing of the same screen, or a new shop day, replaces the items it had.
    std::vector<rt::Node*> old;
    for (const auto& child : container->Children()) {
        old.push_back(child.get());
    }
    for (rt::Node* child : old) {
        child->SetActive(false);
        GetScene()->Destroy(child);
    }
    shownDay = CountdownManager::beginDate;
    const std::vector<MysteryShopGoods>& goods = PlayerDataManager::Initial()->GetGoods();
    if (goods.empty()) {
        return;
    }
    auto prefab = ResourcesManager::Initial()->LoadRes<rt::Template>("UI/Prefabs", "PropsItem");
    if (!prefab) {
        return;
    }
    for (const MysteryShopGoods& good : goods) {
        rt::Node* node = prefab->Instantiate(*GetScene(), container);
        if (PropsItem* item = node != nullptr ? node->GetComponent<PropsItem>() : nullptr) {
            item->Init(good);
        }
    }
}

void UIMysteryShopView::FixedUpdate() {
    std::string countdown = CountdownManager::Refresh();
    // The countdown ran out and renewed the offer: the items show the new one, the text the
    // new day's count.
    if (CountdownManager::beginDate != shownDay) {
        CreateGoods();
        countdown = CountdownManager::Refresh();
    }
    // Outside the time zone the shop day is reckoned in, the countdown can run out hours before
    // the day changes; it then waits at zero rather than counting below it.
    const bool ranOut = CountdownManager::beginDate + 86400 - rt::Clock::UtcNowUnix() < 0;
    SetText(refreshText, RefreshText(ranOut ? CountdownManager::GetSecondString(0, true) : countdown));
}

void UIMysteryShopView::MoneyChange() {
    SetText(moneyText, PlayerDataManager::Initial()->GetMoney(CurrencyType::Money));
}

// ---- buttons ------------------------------------------------------------------------------------

void UIMysteryShopView::GoToShop() {
    UIManager::Initial()->UIOpenPanel(UIPanel::UIShopping);
}

void UIMysteryShopView::Close() {
    if (closing) {
        return;
    }
    closing = true;
    if (rt::Image* dim = realityImage.Get()) {
        rt::Tween::Fade(dim, 0.0f, CloseSeconds);
    }
    rt::Node* panel = obj.Get();
    if (panel == nullptr) {
        UIManager::Initial()->UIClosePanel(UIPanel::UIMysteryShop);
        MessageManage::Initial()->Send(MessageEnum::CloseMysteryShop);
        return;
    }
    rt::Tween::Kill(panel);   // a sway-in still running would fight the slide
    rt::Tween::Move(panel, ClosedPanel, CloseSeconds).OnComplete([] {
        UIManager::Initial()->UIClosePanel(UIPanel::UIMysteryShop);
        MessageManage::Initial()->Send(MessageEnum::CloseMysteryShop);
    });
}
