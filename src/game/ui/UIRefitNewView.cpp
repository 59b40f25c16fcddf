/*
 * Runs the garage screen, where three tabs pick a weapon type and two modes pick the list: weapons
 * revealed in the player's show list, or weapons held, for strengthening. Awake finds the widgets
 * and stores the page positions, Start binds buttons and messages, and Show returns to weapon mode
 * on the front tab. The field content holds the chosen tab, isWeapon the mode and clone the weapon
 * page in view. ShowSwitch reads the mode to decide whether to slide pages or rebuild the
 * strengthening list. List items are destroyed and made again from player data and the tables in
 * UIRefitModel.
 */
#include "game/ui/UIRefitNewView.h"

#include "game/app/MessageManage.h"
#include "game/app/ModelManager.h"
#include "game/app/ResourcesManager.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/CarNewItem.h"
#include "game/ui/RewardFold.h"
#include "game/ui/StrengthenItem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRefitModel.h"
#include "game/ui/WeaponItem.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/io/Template.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <SDL_log.h>

RT_REGISTER_COMPONENT(UIRefitNewView);

namespace {

constexpr const char* kGeneral = "Reality/RefitPanel/General/";
constexpr const char* kProperty = "Reality/RefitPanel/General/PropertyPanel/";
constexpr const char* kTabs = "Reality/RefitPanel/General/Btn/";
constexpr const char* kDepotPanel = "Reality/RefitPanel/WeaponDepotPanel";
constexpr const char* kDepot = "Reality/RefitPanel/WeaponDepotPanel/WeaponDepot";
constexpr const char* kViewport = "Reality/RefitPanel/WeaponDepotPanel/WeaponDepot/WeaponViewport";
// The last part of kViewport on its own, for SetScrollContent, which needs a path that starts at
// the depot node. The two must name the same node.
constexpr const char* kViewportName = "WeaponViewport";
// Canvas units between the depot and the screen's bottom: the banner strip (50 of 320 points
// across the width, about 170 units) and a little air.
constexpr float kDepotBottomMargin = 190.0f;
constexpr float kDepotInset = 18.0f;          // the depot's frame around its viewport

// The weapon types of the show list.
constexpr int kFrontType = 0;
constexpr int kRoofType = 1;
constexpr int kRearType = 2;
constexpr int kSpecialRearType = 3;

} // namespace

// ---- making the screen ------------------------------------------------------------------------


void UIRefitNewView::FindWidgets() {
    // These paths must match the node names in the screen's template letter for letter, so
    // spellings such as "RooftUp" and "ReartUp" cannot be changed here alone.
    const std::string general = kGeneral;
    const std::string property = kProperty;
    const std::string tabs = kTabs;
    const std::string viewport = std::string(kViewport) + "/";
    reality.Reset(Widget("Reality"));
    lifeValue = ComponentAt<rt::Text>(Widget(property + "Life/LifeValue"));
    defenseValue = ComponentAt<rt::Text>(Widget(property + "Defense/DefenseValue"));
    weightValue = ComponentAt<rt::Text>(Widget(property + "Weight/WeightValue"));
    speedValue = ComponentAt<rt::Text>(Widget(property + "Speed/SpeedValue"));
    frontDown.Reset(Widget(tabs + "Front/FrontDown"));
    frontUp.Reset(Widget(tabs + "Front/FrontUp"));
    roofDown.Reset(Widget(tabs + "Roof/RoofDown"));
    roofUp.Reset(Widget(tabs + "Roof/RooftUp"));
    rearDown.Reset(Widget(tabs + "Rear/RearDown"));
    rearUp.Reset(Widget(tabs + "Rear/ReartUp"));
    btn_Refit.Reset(Widget(tabs + "Equip/Btn_Refit"));
    btn_Strengthen.Reset(Widget(tabs + "Equip/Btn_Strengthen"));
    btn_Close.Reset(Widget("Btn_Close"));
    strongFossilNumber = ComponentAt<rt::Text>(Widget(general + "StrongFossil/StrongFossilShow/StrongFossilNumber"));
    AddstrongFossil.Reset(Widget(general + "StrongFossil/AddStrongFossil"));
    weaponContentFront.Reset(Widget(viewport + "WeaponContentFront"));
    weaponContentRoof.Reset(Widget(viewport + "WeaponContentRoof"));
    weaponContentRear.Reset(Widget(viewport + "WeaponContentRear"));
    strengthenContent.Reset(Widget(viewport + "StrengthenContent"));
    scroll = ComponentAt<rt::ScrollRect>(Widget(kDepot));
    descript_Obj.Reset(Widget("Descript"));
    info_BG = ComponentAt<rt::Image>(Widget("Descript/discript_BG"));
    info_Text = ComponentAt<rt::Text>(Widget("Descript/discript_BG/discript_Text"));
    carShowPos.Reset(Widget("Reality/RefitPanel/CarShow/CarPos"));
    carShowPos1.Reset(Widget("Reality/RefitPanel/CarShow/CarPos1"));
    carIntroduce = ComponentAt<rt::Text>(Widget("Reality/RefitPanel/CarShow/CarIntroduce"));
    emptyHint = ComponentAt<rt::Text>(GetNode()->Find(std::string(kDepotPanel) + "/EmptyHint"));
}

void UIRefitNewView::Awake() {
    model = ModelManager::Initial()->GetT<UIRefitModel>();
    // Starting on Rear makes the first ShowSwitch(Content::Front) in Show a real change. With
    // Front here, that call would return early and the tab images would not be set.
    content = Content::Rear;
    FindWidgets();
    SetActive(strengthenContent, false);
    SetActive(descript_Obj, false);
    // The front page's height is used for all three weapon pages, so they slide along one line and
    // differ only in x.
    const float y = weaponContentFront ? weaponContentFront->LocalPosition().y : 0.0f;
    leftPos = rt::Vec3{-PageOffset, y, 0.0f};
    centrePos = rt::Vec3{0.0f, y, 0.0f};
    rightPos = rt::Vec3{PageOffset, y, 0.0f};
    if (rt::Node* page = strengthenContent.Get()) {
        // Remembered before any scrolling, so that WeaponStreng can put the list back at its top.
        strengthenTopY = page->LocalPosition().y;
    }
}

void UIRefitNewView::Start() {
    auto sprite = [](const rt::Handle<rt::Node>& node, const char* name) {
        SetSprite(ComponentAt<rt::Image>(node.Get()), ButtonFolder, name);
    };
    sprite(btn_Refit, "btn_Weaponry");
    sprite(btn_Strengthen, "btn_upgrade");
    sprite(frontDown, "btn_Front1");
    sprite(roofDown, "btn_Roof1");
    sprite(rearDown, "btn_Rear1");
    sprite(frontUp, "btn_Front");
    sprite(roofUp, "btn_Roof");
    sprite(rearUp, "btn_Rear");

    // Listeners go on the "Down" images alone. The selected tab shows its "Up" image instead, so
    // pressing the tab already open does nothing. A node that is absent or has no Button is passed
    // over.
    auto bind = [this](const rt::Handle<rt::Node>& node, void (UIRefitNewView::*action)()) {
        rt::Button* button = node ? node->GetComponent<rt::Button>() : nullptr;
        if (button != nullptr) {
            button->onClick.AddListener(this, [this, action] { (this->*action)(); });
        }
    };
    bind(btn_Close, &UIRefitNewView::Close);
    bind(frontDown, &UIRefitNewView::FrontDown);
    bind(roofDown, &UIRefitNewView::RoofDown);
    bind(rearDown, &UIRefitNewView::RearDown);
    bind(btn_Refit, &UIRefitNewView::WeaponRefit);
    bind(btn_Strengthen, &UIRefitNewView::WeaponStreng);
    bind(AddstrongFossil, &UIRefitNewView::AddStrong);

    // The screen listens from here until OnDestroy, also while it is inactive, so a handler that
    // needs a visible screen has to check for itself, as ShowInfo does.
    MessageManage* bus = MessageManage::Initial();
    bus->Logon(MessageEnum::RefreshWeapon, this, &UIRefitNewView::CreateShowWeapon);
    bus->Logon(MessageEnum::StrongChange, this, &UIRefitNewView::RefreshStrongFossil);
    bus->Logon(MessageEnum::PlayCheckInfo, this, &UIRefitNewView::ShowInfo);
    bus->Logon(MessageEnum::RefreshProperty, this, &UIRefitNewView::GetChangePropertyShow);
    // Fills in the amount once by hand, as StrongChange messages sent before the registration
    // above did not reach this screen.
    RefreshStrongFossil();
}

// Each Logon in Start needs its matching Remove here. The bus was given this object's pointer, and
// a registration left behind would outlive the object.
void UIRefitNewView::OnDestroy() {
    MessageManage* bus = MessageManage::Initial();
    bus->Remove(MessageEnum::RefreshWeapon, this, &UIRefitNewView::CreateShowWeapon);
    bus->Remove(MessageEnum::StrongChange, this, &UIRefitNewView::RefreshStrongFossil);
    bus->Remove(MessageEnum::PlayCheckInfo, this, &UIRefitNewView::ShowInfo);
    bus->Remove(MessageEnum::RefreshProperty, this, &UIRefitNewView::GetChangePropertyShow);
}

void UIRefitNewView::Update() {
    // The press is not tested against the popup's area: pressing anywhere closes it, the popup
    // itself included.
    if (rt::Input::PrimaryPressedThisFrame()) {
        CloseInfo();
    }
    if (rt::Screen::width != fittedWidth || rt::Screen::height != fittedHeight) {
        FitDepotToScreen();   // the window was resized
    }
}

// ---- opening and closing ----------------------------------------------------------------------

void UIRefitNewView::Show() {
    UIBase::Show();
    // Close leaves this flag set, so without the reset the close button would be dead from the
    // second opening on.
    closing = false;
    if (!UIManager::Initial()->IsAdaptive()) {
        if (rt::Node* r = reality.Get()) {
            r->SetLocalPosition(ShortRealityPos);
        }
        if (rt::Node* b = btn_Close.Get()) {
            b->SetLocalPosition(ShortClosePos);
        }
    }
    FitDepotToScreen();
    // Has to come before ShowSwitch: it sets isWeapon, so a screen last left in strengthening mode
    // slides weapon pages below instead of building the strengthening list. It still works with
    // the tab of the previous opening, and ShowSwitch then moves to Front if that was another one.
    WeaponRefit();
    ButtonEvent::Initial()->ClickPopUpWindows(reality.Get());
    ShowSwitch(Content::Front);
    CarPropertyShow(PlayerDataManager::Initial()->GetSelectCar());
    CreateShowCar();
}

void UIRefitNewView::Freeze() {
    UIBase::Freeze();
    ItemManager::Initial()->ClearWeapon();
}

void UIRefitNewView::Close() {
    if (closing) {
        return;   // the panel is already on its way out; a second press must not send twice
    }
    closing = true;
    // The popup sits beside Reality in the screen, not under it, so it has to be closed separately
    // from the node handed to ClickRecycleWindows.
    CloseInfo();
    MessageManage* bus = MessageManage::Initial();
    bus->Send(MessageEnum::CreatePlayer);
    bus->Send(MessageEnum::CloseRefit);
    ButtonEvent::Initial()->ClickRecycleWindows(reality.Get(), UIPanel::UIRefitNew, true);
    UIManager::Initial()->UIOpenPanel(UIPanel::UIHome);
    bus->Send(MessageEnum::UIStageMoveBack);
    bus->Send(MessageEnum::AddMoneySwitch);
    bus->Send(MessageEnum::GetOnRef);
}

// Stretches the depot from its present top edge down to the bottom margin, then sizes the viewport
// to fit inside it. It gives up without a change when a node or rect is absent, and may be called
// again at any time, since it works from the current top edge and sets sizes instead of adding to
// them.
void UIRefitNewView::FitDepotToScreen() {
    rt::Node* panel = GetNode()->Find(kDepotPanel);
    rt::Node* viewport = GetNode()->Find(kViewport);
    rt::Node* r = reality.Get();
    if (panel == nullptr || viewport == nullptr || r == nullptr) {
        return;
    }
    auto* panelRect = panel->GetComponent<rt::RectTransform>();
    auto* viewRect = viewport->GetComponent<rt::RectTransform>();
    if (panelRect == nullptr || viewRect == nullptr) {
        return;
    }
    // Measured at rest: a pop-in still running scales the panel.
    const rt::Vec3 scaleNow = r->LocalScale();
    // The scale is set to 1 just for the measurement and put back at once, before the result is
    // checked, so a failed measurement does not leave the panel at the wrong scale.
    r->SetLocalScale(rt::Vec3{1.0f, 1.0f, 1.0f});
    rt::UiRect rect;
    const bool resolved = rt::ResolveUiRect(*panel, rect);
    r->SetLocalScale(scaleNow);
    if (!resolved) {
        return;
    }
    // Recorded only after a successful measurement. Until then the sizes differ from the screen's
    // and Update tries again on the next frame.
    fittedWidth = rt::Screen::width;
    fittedHeight = rt::Screen::height;
    const float top = rect.toCanvas.Apply(rt::Vec2{rect.min.x, rect.min.y + rect.size.y}).y;
    // With the top edge at 1000 the height is 1000 - 190 = 810. Below a top edge of 390 the floor
    // of 200 takes over and the depot reaches into the bottom margin.
    const float height = std::max(200.0f, top - kDepotBottomMargin);
    panelRect->sizeDelta.y = height;
    // The viewport is drawn enlarged (pages wait a screen's width away); its own size is the
    // depot's inside divided by that scale.
    const rt::Vec3 scale = viewport->LocalScale();
    // A zero scale counts as 1, which avoids a division by zero below.
    const float sx = scale.x != 0.0f ? scale.x : 1.0f;
    const float sy = scale.y != 0.0f ? scale.y : 1.0f;
    // The inset comes off both sides before the division: a depot 810 tall leaves 810 - 36 = 774
    // inside, and at a scale of 2 the viewport's own height becomes 387.
    viewRect->sizeDelta = rt::Vec2{(panelRect->sizeDelta.x - 2.0f * kDepotInset) / sx,
                                   (height - 2.0f * kDepotInset) / sy};
}

// ---- tabs and modes ---------------------------------------------------------------------------

void UIRefitNewView::FrontDown() { ShowSwitch(Content::Front); }
void UIRefitNewView::RoofDown() { ShowSwitch(Content::Roof); }
void UIRefitNewView::RearDown() { ShowSwitch(Content::Rear); }

// Switches to the weapon pages. The button of the mode being entered is hidden and the other one
// shown, so the two buttons act as a toggle.
void UIRefitNewView::WeaponRefit() {
    isWeapon = true;
    SetActive(btn_Strengthen, true);
    SetActive(btn_Refit, false);
    SetActive(weaponContentFront, true);
    SetActive(weaponContentRoof, true);
    SetActive(weaponContentRear, true);
    SetActive(strengthenContent, false);
    // The items are made before WeaponShow picks the page, so that the empty hint refreshed at its
    // end counts the new items.
    CreateShowWeapon();
    WeaponShow(content);
    MessageManage::Initial()->Send(MessageEnum::UIStageMoveToRight);
}

void UIRefitNewView::WeaponStreng() {
    GAManager::Initial()->GADesignEvent(GADotID::EquipmentUpgrade);
    isWeapon = false;
    SetActive(btn_Strengthen, false);
    SetActive(btn_Refit, true);
    SetActive(weaponContentFront, false);
    SetActive(weaponContentRoof, false);
    SetActive(weaponContentRear, false);
    SetActive(strengthenContent, true);
    if (rt::Node* page = strengthenContent.Get()) {
        // Puts the list back at its top, wherever it was scrolled to when the mode was last left,
        // and stops any tween still moving it.
        SetPage(page, rt::Vec3{0.0f, strengthenTopY, 0.0f});
        SetScrollContent(page);
    }
    StrengShow(content);
}

void UIRefitNewView::ShowSwitch(Content temp) {
    // Pressing the current tab again neither restarts a slide nor rebuilds the strengthening list.
    if (temp == content) {
        return;
    }
    // All three tabs are first put in the unselected look, so exactly one is selected afterwards
    // whichever was open before.
    SetTabLook(Content::Front, false);
    SetTabLook(Content::Roof, false);
    SetTabLook(Content::Rear, false);
    if (isWeapon) {
        WeaponShow(temp);
    } else {
        StrengShow(temp);
    }
    SetTabLook(temp, true);
    // Kept up to date in both modes, so a tab chosen while strengthening is the one WeaponRefit
    // opens afterwards.
    content = temp;
}

void UIRefitNewView::SetTabLook(Content tab, bool selected) {
    switch (tab) {
    case Content::Front:
        SetActive(frontDown, !selected);
        SetActive(frontUp, selected);
        break;
    case Content::Roof:
        SetActive(roofDown, !selected);
        SetActive(roofUp, selected);
        break;
    case Content::Rear:
        SetActive(rearDown, !selected);
        SetActive(rearUp, selected);
        break;
    }
}

rt::Node* UIRefitNewView::Page(Content tab) const {
    switch (tab) {
    case Content::Front: return weaponContentFront.Get();
    case Content::Roof: return weaponContentRoof.Get();
    case Content::Rear: return weaponContentRear.Get();
    }
    return nullptr;
}

void UIRefitNewView::MovePage(rt::Node* page, rt::Vec3 to) {
    if (page == nullptr) {
        return;
    }
    // An earlier slide of the same page is stopped first, or two tweens would pull it towards
    // different places when tabs are pressed quickly.
    rt::Tween::Kill(page);
    ButtonEvent::Initial()->ClickPosMove(page, to, SlideSeconds);
}

void UIRefitNewView::SetPage(rt::Node* page, rt::Vec3 to) {
    if (page == nullptr) {
        return;
    }
    // A slide still running would overwrite the position set on the next line.
    rt::Tween::Kill(page);
    page->SetLocalPosition(to);
}

void UIRefitNewView::SetScrollContent(rt::Node* page) {
    if (rt::ScrollRect* s = scroll.Get(); s != nullptr && page != nullptr) {
        // The path is relative to the depot node that carries the ScrollRect, for example
        // "WeaponViewport/WeaponContentFront". The momentum of the old page is stopped so that it
        // does not carry over to the new one.
        s->contentPath = std::string(kViewportName) + "/" + page->name;
        s->StopMovement();
    }
}

// Slides the page of the given tab into view and parks the other two so that pages of lower tabs
// wait on the left and higher ones on the right. It compares with clone and not with content,
// because the two can differ after a tab change in strengthening mode, which leaves the weapon
// pages where they were.
void UIRefitNewView::WeaponShow(Content temp) {
    // The first call has no page in view yet, so the three are placed without a slide, Front in
    // the centre.
    if (!clone) {
        SetPage(weaponContentFront.Get(), centrePos);
        SetPage(weaponContentRoof.Get(), rightPos);
        SetPage(weaponContentRear.Get(), rightPos);
        clone.Reset(weaponContentFront.Get());
    }
    rt::Node* inView = clone.Get();
    rt::Node* next = Page(temp);
    const int n = static_cast<int>(temp);
    // p becomes the tab number of the page in view; it stays at n if no page matches.
    int p = n;
    for (int i = 0; i < 3; ++i) {
        if (Page(static_cast<Content>(i)) == inView) {
            p = i;
        }
    }
    if (next != inView) {
        // Moving to a higher tab pushes the old page out to the left, moving to a lower one to the
        // right.
        MovePage(inView, n > p ? leftPos : rightPos);
        MovePage(next, centrePos);
        // The tab numbers 0, 1 and 2 add up to 3, which leaves the page not involved. From Front
        // (0) to Rear (2) it is 3 - 2 - 0 = 1, Roof, and as 1 < 2 it is put on the left at once,
        // without a slide across the view.
        const int third = 3 - n - p;
        SetPage(Page(static_cast<Content>(third)), third < n ? leftPos : rightPos);
    } else {
        // The page is already the one in view, but it may be scrolled or halfway through a slide,
        // so it is brought back to the centre and the others are parked again.
        MovePage(next, centrePos);
        for (int i = 0; i < 3; ++i) {
            if (i != n) {
                SetPage(Page(static_cast<Content>(i)), i < n ? leftPos : rightPos);
            }
        }
    }
    clone.Reset(next);
    SetScrollContent(next);
    RefreshEmptyHint();
}

// In weapon mode the items of all three pages share one list, so only those whose parent is the
// page in view count. In strengthening mode the list holds just the open tab's items, and its
// being empty is enough.
void UIRefitNewView::RefreshEmptyHint() {
    rt::Text* hint = emptyHint.Get();
    if (hint == nullptr) {
        return;
    }
    bool empty = true;
    if (isWeapon) {
        const rt::Node* page = clone.Get();
        for (const rt::Handle<rt::Node>& item : showWeapons) {
            if (item && item->Parent() == page) {
                empty = false;
                break;
            }
        }
    } else {
        empty = streng.empty();
    }
    hint->SetText(isWeapon ? NoWeaponsHint : NoHeldWeaponsHint);
    hint->GetNode()->SetActive(empty);
}

// ---- the lists --------------------------------------------------------------------------------

void UIRefitNewView::ClearItems(std::vector<rt::Handle<rt::Node>>& items) {
    for (const rt::Handle<rt::Node>& item : items) {
        if (rt::Node* n = item.Get()) {
            n->SetActive(false);   // out of the page's layout now; gone at the end of the frame
            GetScene()->Destroy(n);
        }
    }
    items.clear();
}

// Rebuilds all three weapon pages at once, so changing tabs needs no new items. A RefreshWeapon
// message may also bring it here in strengthening mode; the hidden pages are then filled and the
// hint still follows the strengthening list.
void UIRefitNewView::CreateShowWeapon() {
    ClearItems(showWeapons);
    auto prefab = ResourcesManager::Initial()->LoadRes<rt::Template>(ItemFolder, "WeaponItem");
    if (!prefab) {
        return;   // every row would be skipped
    }
    // The leading :: is needed because inside this class the plain name WeaponShow means the
    // method.
    for (const ::WeaponShow& row : PlayerDataManager::Initial()->GetShow().weaponShow) {
        if (!row.reveal) {
            continue;
        }
        switch (row.weaponType) {
        case kFrontType: ShowWeapon(*prefab, weaponContentFront.Get(), row.id, false, false); break;
        case kRoofType: ShowWeapon(*prefab, weaponContentRoof.Get(), row.id, false, false); break;
        // Both rear types share the Rear page and take their data from the buff tables; only the
        // last argument tells them apart.
        case kRearType: ShowWeapon(*prefab, weaponContentRear.Get(), row.id, true, false); break;
        case kSpecialRearType: ShowWeapon(*prefab, weaponContentRear.Get(), row.id, true, true); break;
        default:
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "UIRefitNew: weapon %d has the unknown type %d", row.id, row.weaponType);
            break;
        }
    }
    RefreshEmptyHint();
}

// Makes one item and fills it from the row for buying and the upgrade row of the weapon's present
// level. When either row is absent the item still stays on the page, as the template shows it.
void UIRefitNewView::ShowWeapon(const rt::Template& prefab, rt::Node* page, int weaponId, bool buff, bool special) {
    if (page == nullptr || model == nullptr) {
        return;
    }
    rt::Node* item = prefab.Instantiate(*GetScene(), page);
    if (item == nullptr) {
        return;
    }
    // Stored before the lookups that may return early, so ClearItems also removes items that were
    // not filled in.
    showWeapons.emplace_back(item);
    WeaponItem* view = item->GetComponent<WeaponItem>();
    if (view == nullptr) {
        view = item->AddComponent<WeaponItem>();
    }
    const int level = PlayerDataManager::Initial()->GetWeaponReinforce(weaponId);
    const BuyWeapon* buy = model->GetBuyWeapon(weaponId);
    if (buy == nullptr) {
        return;   // the item stays as the template shows it
    }
    if (buff) {
        const BuffWeaponUpgrade* upgrade = model->GetBuffWeaponUpgrade(weaponId, level);
        if (upgrade == nullptr) {
            return;
        }
        const BuffWeapon* weapon = model->GetBuffWeapon(weaponId);
        // Stands in when the weapon has no row of its own, so the item is still filled from its
        // other two rows.
        BuffWeapon none;
        none._id = weaponId;
        none.introduce = "null";
        view->Init(*buy, weapon != nullptr ? *weapon : none, *upgrade, special);
    } else {
        const WeaponUpgrade* upgrade = model->GetWeaponUpgrade(weaponId, level);
        if (upgrade == nullptr) {
            return;
        }
        const Weapon* weapon = model->GetWeapon(weaponId);
        Weapon none;
        none._id = weaponId;
        none.introduce = "null";
        view->Init(*buy, weapon != nullptr ? *weapon : none, *upgrade);
    }
}

void UIRefitNewView::StrengShow(Content temp) {
    ClearItems(streng);
    CreateStreng(TypeOf(temp));
    RefreshEmptyHint();
}

// Adds an item for each held weapon of the given type; the rear type takes the special rear
// weapons as well. It does not clear the list, so StrengShow has to do that first.
void UIRefitNewView::CreateStreng(int weaponType) {
    rt::Node* page = strengthenContent.Get();
    auto prefab = ResourcesManager::Initial()->LoadRes<rt::Template>(ItemFolder, "StrengthenItem");
    if (page == nullptr || !prefab) {
        return;
    }
    auto add = [this, page, &prefab](int weaponId, bool isBuff, int index, bool isSpecial) {
        rt::Node* item = prefab->Instantiate(*GetScene(), page);
        if (item == nullptr) {
            return;
        }
        StrengthenItem* view = item->GetComponent<StrengthenItem>();
        if (view == nullptr) {
            view = item->AddComponent<StrengthenItem>();
        }
        view->Init(weaponId, isBuff, index, isSpecial);
        streng.emplace_back(item);
    };
    // A copy: an item's Init may change the player's weapons.
    const std::vector<PlayerHoldWeapon> held = PlayerDataManager::Initial()->GetHoldWeapon();
    for (int index = 0; index < static_cast<int>(held.size()); ++index) {
        // The index handed to the item is the place in the whole held list, not among the items
        // shown. With held types 0, 2, 3 the Rear tab makes items with indices 1 and 2.
        const PlayerHoldWeapon& weapon = held[static_cast<size_t>(index)];
        if (weapon.weaponType == weaponType) {
            add(weapon.weaponId, weaponType == kRearType, index, false);
        } else if (weaponType == kRearType && weapon.weaponType == kSpecialRearType) {
            add(weapon.weaponId, true, index, true);
        }
    }
}

// ---- the car on show --------------------------------------------------------------------------

void UIRefitNewView::CreateShowCar() {
    // The old car is hidden as well as destroyed, so it is not seen together with the new one for
    // the rest of the frame.
    if (rt::Node* old = showcase.Get()) {
        old->SetActive(false);
        GetScene()->Destroy(old);
    }
    showcase.Reset(nullptr);
    if (model == nullptr) {
        return;
    }
    const int carId = PlayerDataManager::Initial()->GetSelectCar();
    auto prefab = ResourcesManager::Initial()->LoadRes<rt::Template>(ShowcaseFolder, "Car" + std::to_string(carId));
    if (!prefab) {
        return;
    }
    const CarAll* car = model->GetCarAll(carId);
    // A car with special attributes stands at CarPos with its introduction beside it. Others, and
    // cars without a table row, stand at CarPos1 with the text cleared, so the last car's words do
    // not remain.
    const bool special = car != nullptr && car->specialAttributes != 0;
    rt::Node* anchor = special ? carShowPos.Get() : carShowPos1.Get();
    if (anchor == nullptr) {
        return;
    }
    SetText(carIntroduce, special ? car->introduce : std::string());
    rt::Node* instance = prefab->Instantiate(*GetScene(), anchor);
    if (instance == nullptr) {
        return;
    }
    showcase.Reset(instance);
    CarNewItem* item = instance->GetComponent<CarNewItem>();
    if (item == nullptr) {
        item = instance->AddComponent<CarNewItem>();
    }
    const BuyCar* buy = model->GetBuyCar(carId);
    // Without a row for buying, the item gets a default row that carries just the car's id.
    BuyCar none;
    none._id = carId;
    item->Init(buy != nullptr ? *buy : none);
}

// The table value is a percentage of the car's base value: 150 of 333 gives 49950 / 100 = 499.
int UIRefitNewView::PropertyValue(int percent, int base) {
    // In 64 bits, so a large table value cannot wrap; the quotient truncates toward zero.
    return static_cast<int>(static_cast<long long>(percent) * base / 100);
}

void UIRefitNewView::CarPropertyShow(int carId) {
    const CarAll* car = model != nullptr ? model->GetCarAll(carId) : nullptr;
    if (car == nullptr) {
        return;
    }
    for (const PlayerProperty& entry : PlayerDataManager::Initial()->GetProperty()) {
        const int v = model->GetProperty(entry.propertyType, entry.propertylevel);
        // No rung exists for this type and level, so the text on screen stays as it was.
        if (v == -1) {
            continue;
        }
        switch (entry.propertyType) {
        case 1: SetText(lifeValue, std::to_string(PropertyValue(v, car->life))); break;
        case 2: SetText(defenseValue, std::to_string(PropertyValue(v, car->defense))); break;
        case 3: SetText(weightValue, std::to_string(PropertyValue(v, car->weight))); break;
        default: break;   // Earnings is not a car value
        }
    }
    // Speed has no property type in the switch above, so the car's base value is shown as it is.
    SetText(speedValue, std::to_string(car->speed));
}

void UIRefitNewView::GetChangePropertyShow() {
    CarPropertyShow(PlayerDataManager::Initial()->GetSelectCar());
}

// ---- material -----------------------------------------------------------------------------------

void UIRefitNewView::RefreshStrongFossil() {
    SetText(strongFossilNumber, PlayerDataManager::Initial()->GetMoney(CurrencyType::strongFossil));
}

// The daily limit is checked before the ad starts, so a player with no draws left gets the tip
// instead of an ad without a reward.
void UIRefitNewView::AddStrong() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    if (player->GetRollTimes().rollMat >= MaterialDrawsPerDay) {
        player->MessageSendText(DrawsUsedUp);
        MessageManage::Initial()->Send(MessageEnum::NormalTipMessage);
        return;
    }
    // The callback captures nothing and calls a static method, so it does not depend on this
    // screen still existing when it runs.
    SDKManager::Initial()->ShowRewardAd([] { RandomGetMat(); });
}

// Pays the drawn fold times MaterialPerFold and counts one draw towards the limit that AddStrong
// checks. It has no screen to work on, so the amount on show is renewed by RefreshStrongFossil
// when StrongChange arrives.
void UIRefitNewView::RandomGetMat() {
    // "all_video" went out with the payout itself (SDKManager counts every rewarded ad once).
    GAManager::Initial()->GADesignEvent(GADotID::EquipmentPlusMaterial);
    SDKManager::Initial()->SDKTime();
    const int amount = RewardFold::RandomGetCoinsAccordingToWeight() * MaterialPerFold;
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddMoney(amount, CurrencyType::strongFossil);
    player->ChangeMatRollTime();
    UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
    player->MessageSendDataGoldMat(amount, MaterialIcon);
    MessageManage::Initial()->Send(MessageEnum::CoinOrMatTipMessage);
}

// ---- the description popup --------------------------------------------------------------------

void UIRefitNewView::ShowInfo() {
    // Whoever sends PlayCheckInfo must call SelectIndex on the model first, since the message
    // carries no data and the weapon and position are read from there.
    if (!IsActiveAndEnabled() || model == nullptr) {
        return;
    }
    SetActive(descript_Obj, true);
    const InfoData& info = model->GetIndex();
    if (info.carOrWeapon != 1) {
        return;
    }
    std::string text;
    if (const Weapon* weapon = model->GetWeapon(info.infoID)) {
        text = weapon->introduce;
    }
    // Looked up second, so the buff weapon's text wins if both tables hold the id; with neither,
    // the text is cleared.
    if (const BuffWeapon* weapon = model->GetBuffWeapon(info.infoID)) {
        text = weapon->introduce;
    }
    SetText(info_Text, text);

    rt::Image* background = info_BG.Get();
    if (background == nullptr) {
        return;
    }
    // The side follows the asking button's world x, where 0 is the middle of the screen. On a
    // canvas 1080 wide a button at 636 has x = (636 - 540) / 192 = 0.5 and gets the middle
    // picture.
    const float x = info.pos.x;
    const char* sprite = nullptr;
    rt::Vec3 anchor;
    if (x <= 0.0f) {
        sprite = "tips_weapon_L";
        anchor = vec_Left_Text;
    } else if (x < 1.0f) {
        sprite = "tips_weapon_Z";
        anchor = vec_Middle_Text;
    } else if (x > 1.0f) {
        sprite = "tips_weapon_R";
        anchor = vec_Right_Text;
    }
    if (sprite == nullptr) {
        return;   // exactly at x = 1 the popup keeps its last side
    }
    background->SetSprite(ResourcesManager::Initial()->LoadRes<rt::Sprite>(TipFolder, sprite));
    if (auto* rect = background->GetNode()->GetComponent<rt::RectTransform>()) {
        // The background is placed at the button itself. The text is its child, so the anchor set
        // below is an offset within the background and has to go with the picture chosen.
        rect->SetCanvasPosition(UIRefitModel::CanvasPoint(info.pos, *background->GetNode()));
    }
    if (rt::Text* t = info_Text.Get()) {
        t->GetNode()->SetLocalPosition(anchor);
    }
}

void UIRefitNewView::CloseInfo() {
    // Acts only on a popup that is showing, so Update and Close can call it without checking
    // first.
    if (rt::Node* popup = descript_Obj.Get(); popup != nullptr && popup->ActiveSelf()) {
        popup->SetActive(false);
    }
}
