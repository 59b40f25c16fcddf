/*
 * Steps the bot through one visit, a look at a time. Act picks the stage from whether the garage
 * panel is open and from the opened and visitDone flags: select the car, open the garage, let
 * InGarage fit and then upgrade, close. The plan is not stored: WantedFit, Steps and the rest are
 * worked out again from the save at each look, so a press shows its success by changing the next
 * plan. Presses go through Press and list items through Reach, which keep the counters that end a
 * visit without progress. NewVisit must run before another visit can start.
 */
#include "game/app/AutoplayGarage.h"

#include "game/app/AutoplayVideoTries.h"
#include "game/app/ModelManager.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ItemManager.h"
#include "game/data/PropertyManager.h"
#include "game/data/PropertyType.h"
#include "game/save/CurrencyType.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/SelectCar.h"
#include "game/ui/StrengthenItem.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRefitModel.h"
#include "game/ui/WeaponItem.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/loop/App.h"
#include "runtime/ui/RectTransform.h"

#include <map>

namespace {

constexpr const char* kRefitButton = "UIHome/Refit/Btn_Refit";
// The wheel turns over this window, while the car items are children of the content node below it.
constexpr const char* kStrip = "UIHome/Dynamic/CarSelect/Scroll View";
constexpr const char* kStripContent = "UIHome/Dynamic/CarSelect/Scroll View/Viewport/Content";
constexpr const char* kClose = "UIRefitNew/Btn_Close";
constexpr const char* kTabs = "UIRefitNew/Reality/RefitPanel/General/Btn/";
constexpr const char* kDepot = "UIRefitNew/Reality/RefitPanel/WeaponDepotPanel/WeaponDepot";
constexpr const char* kPages = "UIRefitNew/Reality/RefitPanel/WeaponDepotPanel/WeaponDepot/WeaponViewport/";

// Per slot (Front, Roof, Rear): the tab button, its selected marker, the equip page.
struct Tab { const char* button; const char* marker; const char* page; };
// Indexed by slot, and Fitted uses the weapon type as that same index, so the order must stay. The
// marker names are looked up in the scene exactly as spelled here.
constexpr Tab kTabList[GarageChoice::kSlots] = {
    {"Front/FrontDown", "Front/FrontUp", "WeaponContentFront"},
    {"Roof/RoofDown", "Roof/RooftUp", "WeaponContentRoof"},
    {"Rear/RearDown", "Rear/ReartUp", "WeaponContentRear"},
};

bool Shown(rt::App& app, const std::string& path) {
    rt::Node* node = app.GetScene().FindPath(path);
    return node != nullptr && node->ActiveInHierarchy();
}

// Which way the wheel must turn to bring `item` into `view`: -1 shows what lies below or to the
// right, +1 what lies above or to the left, 0 when the item is inside.
int WheelTowards(const rt::Node& item, const rt::Node& view, bool vertical) {
    rt::UiRect itemRect, viewRect;
    // Without both rectangles no direction can be worked out, so the wheel just turns down or
    // right.
    if (!rt::ResolveUiRect(item, itemRect) || !rt::ResolveUiRect(view, viewRect)) {
        return -1;
    }
    const rt::Vec2 a = itemRect.CanvasCentre();
    const rt::Vec2 b = viewRect.CanvasCentre();
    if (vertical) {
        // Canvas y grows upward: an item centred at y 100 in a view centred at y 300 lies below,
        // which gives -1.
        return a.y < b.y ? -1 : 1;
    }
    return a.x > b.x ? -1 : 1;
}

int WeaponIdOf(const rt::Node& node, bool strengthen) {
    if (strengthen) {
        const StrengthenItem* item = node.GetComponent<StrengthenItem>();
        return item != nullptr ? item->weaponId : 0;
    }
    const WeaponItem* item = node.GetComponent<WeaponItem>();
    return item != nullptr ? item->weaponID : 0;
}

} // namespace

// videoWeapon and the state in `videos` are left alone, so an open video try is still judged and
// the wait after a failed one outlasts the visit.
void AutoplayGarage::NewVisit() {
    visitDone = false;
    opened = false;
    closePresses = 0;
    presses = 0;
    target.clear();
    targetTries = 0;
    givenUp.clear();
}

// ---- what the player has ----------------------------------------------------------------------

// The held weapons the garage lists (a car's own weapon is listed only once revealed), and
// those already fitted to the car.
std::vector<GarageChoice::Weapon> AutoplayGarage::Held(int carId) const {
    const ItemManager* items = ItemManager::Initial();
    PlayerDataManager* save = PlayerDataManager::Initial();
    const PlayerHoldCar* car = save->GetCarAll(carId);
    std::vector<GarageChoice::Weapon> held;
    for (const PlayerHoldWeapon& w : save->GetHoldWeapon()) {
        const WeaponShow* show = save->GetWeaponShow(w.weaponId);
        bool fitted = false;
        // An unknown car gives an empty list, so only revealed weapons pass. The conditional makes
        // a temporary copy, which the range-for keeps alive for the whole loop.
        for (const EquipWeapon& e : car != nullptr ? car->weapons : std::vector<EquipWeapon>{}) {
            fitted = fitted || e.weaponId == w.weaponId;
        }
        // A fitted weapon stays in even when it is not revealed; otherwise the current fit would
        // be scored without it.
        if (!fitted && (show == nullptr || !show->reveal)) {
            continue;
        }
        GarageChoice::Weapon out;
        out.id = w.weaponId;
        out.type = w.weaponType;
        // Types 0 and 1 take their attack from the weapon upgrade table; other types use the buff
        // tables, which also supply the cool-down and effect durations. A missing upgrade row
        // leaves the weapon listed with value 0.
        if (w.weaponType == 0 || w.weaponType == 1) {
            const WeaponUpgrade* row = items->GetWeaponUpgrade(w.weaponId, w.weaponLevel);
            out.value = row != nullptr ? static_cast<float>(row->upgradeAttack) : 0.0f;
        } else {
            const BuffWeaponUpgrade* row = items->GetBuffWeaponUpgrade(w.weaponId, w.weaponLevel);
            out.value = row != nullptr ? row->buffUpgradeAttack : 0.0f;
            if (const BuffWeapon* buff = items->GetBuffWeapon(w.weaponId)) {
                out.cd = buff->cd;
                for (const BuffAttributes& a : buff->buffAttributes) {
                    out.effects.push_back({a.id, static_cast<float>(a.duration)});
                }
            }
        }
        held.push_back(out);
    }
    return held;
}

std::vector<GarageChoice::Car> AutoplayGarage::Cars() const {
    const PropertyManager* properties = PropertyManager::Initial();
    // The property levels are shared by all cars, so both percentages are read once. A car with
    // 200 life at 120 percent counts as 200 * 120 / 100 = 240.
    const int lifePercent = PropertyManager::GetPropertyPercent(
        PropertyType::Life, properties->GetPropertyLevel(static_cast<int>(PropertyType::Life)));
    const int defendPercent = PropertyManager::GetPropertyPercent(
        PropertyType::Defend, properties->GetPropertyLevel(static_cast<int>(PropertyType::Defend)));
    std::vector<GarageChoice::Car> cars;
    for (const PlayerHoldCar& held : PlayerDataManager::Initial()->GetHoldCar()) {
        const CarAll* row = ItemManager::Initial()->GetCarAll(held.id);
        const PointType* points = ItemManager::Initial()->GetBuyCarPoint(held.id);
        // A car without a data row or mount points cannot be scored, so it never becomes a
        // candidate.
        if (row == nullptr || points == nullptr) {
            continue;
        }
        GarageChoice::Car car;
        car.id = held.id;
        car.life = static_cast<float>(row->life * lifePercent / 100);
        car.defense = static_cast<float>(row->defense * defendPercent / 100);
        // Bonuses count only when specialAttributes is set, and several reductions on one car add
        // up.
        if (row->specialAttributes != 0) {
            for (const BonusValue& bonus : row->bonusValue) {
                if (bonus.id == 17) {   // damage reduction
                    car.reduction += static_cast<float>(bonus.value);
                }
            }
        }
        car.points = *points;
        car.weapons = Held(held.id);
        cars.push_back(car);
    }
    return cars;
}

float AutoplayGarage::EnemyDefense() const {
    // The row is that of the player's current gate number; without one the enemy counts as having
    // no defense.
    const CheckPoin* row = CheckPointManager::Initial()->GetCheckPoin(PlayerDataManager::Initial()->GetNumber());
    return row != nullptr ? static_cast<float>(row->defense) : 0.0f;
}

GarageChoice::Fight AutoplayGarage::FightFor(int carId) const {
    GarageChoice::Fight fight;
    fight.enemyDefense = EnemyDefense();
    // A car that Cars() left out keeps the default life and defense of Fight.
    for (const GarageChoice::Car& car : Cars()) {
        if (car.id == carId) {
            fight.life = car.life;
            fight.defense = car.defense;
        }
    }
    return fight;
}

std::array<int, GarageChoice::kSlots> AutoplayGarage::Fitted() const {
    // Zero-filled, so 0 stands for an empty mount in all code that compares fits.
    std::array<int, GarageChoice::kSlots> fit{};
    PlayerDataManager* save = PlayerDataManager::Initial();
    if (const PlayerHoldCar* car = save->GetCarAll(save->GetSelectCar())) {
        for (const EquipWeapon& w : car->weapons) {
            // The type is used as an array index, so values outside the slots are dropped.
            if (w.weaponType >= 0 && w.weaponType < GarageChoice::kSlots) {
                fit[w.weaponType] = w.weaponId;
            }
        }
    }
    return fit;
}

std::array<int, GarageChoice::kSlots> AutoplayGarage::WantedFit() const {
    const int carId = PlayerDataManager::Initial()->GetSelectCar();
    const PointType* points = ItemManager::Initial()->GetBuyCarPoint(carId);
    // Answering with the current fit makes wanted and fitted equal, so a car without mount data
    // triggers no refitting.
    if (points == nullptr) {
        return Fitted();
    }
    return GarageChoice::BestFit(Held(carId), *points, FightFor(carId));
}

int AutoplayGarage::WantedCar() const {
    const int current = PlayerDataManager::Initial()->GetSelectCar();
    const int best = GarageChoice::BestCar(Cars(), EnemyDefense(), current);
    // BestCar answers 0 when it has no pick; the selected car is then kept and no car press
    // follows.
    return best != 0 ? best : current;
}

// The next level of each fitted weapon, with the score it adds; `slots` gets each step's slot.
std::vector<GarageChoice::Step> AutoplayGarage::Steps(std::vector<int>& slots) const {
    const ItemManager* items = ItemManager::Initial();
    const std::vector<GarageChoice::Weapon> held = Held(PlayerDataManager::Initial()->GetSelectCar());
    const std::array<int, GarageChoice::kSlots> fit = Fitted();
    const GarageChoice::Fight fight = FightFor(PlayerDataManager::Initial()->GetSelectCar());
    // Baseline for all gains: the score of the current fit at current levels.
    const float before = GarageChoice::FitScore(held, fit, fight);
    std::vector<GarageChoice::Step> steps;
    slots.clear();
    for (int slot = 0; slot < GarageChoice::kSlots; ++slot) {
        // An empty mount has id 0; a slot without a held weapon record offers no step.
        const PlayerHoldWeapon* w = PlayerDataManager::Initial()->GetSpecificHoldWeapon(fit[slot]);
        if (w == nullptr) {
            continue;
        }
        GarageChoice::Step step;
        step.weaponId = w->weaponId;
        // Each step raises a fresh copy, so its gain is that of this one level alone and not of
        // earlier slots' upgrades too.
        std::vector<GarageChoice::Weapon> raised = held;
        for (GarageChoice::Weapon& r : raised) {
            if (r.id != w->weaponId) {
                continue;
            }
            if (w->weaponType == 0 || w->weaponType == 1) {
                const WeaponUpgrade* next = items->GetWeaponUpgrade(w->weaponId, w->weaponLevel + 1);
                // No row for the next level means the weapon is at its top. Leaving the loop here
                // skips the push, so it offers no step.
                if (next == nullptr) {
                    break;
                }
                r.value = static_cast<float>(next->upgradeAttack);
                // A video level costs no material, so its price is 0 and its expenditure is
                // ignored.
                step.video = next->upgradeType == 1;
                step.price = step.video ? 0 : next->expenditure;
            } else {
                const BuffWeaponUpgrade* next = items->GetBuffWeaponUpgrade(w->weaponId, w->weaponLevel + 1);
                if (next == nullptr) {
                    break;
                }
                r.value = next->buffUpgradeAttack;
                step.video = next->buffUpgradeType == 1;
                step.price = step.video ? 0 : next->buffExpenditure;
            }
            // If the fit scores 100 now and 112 with the raised weapon, the gain is 12. Steps and
            // slots are pushed together so that one index serves both lists.
            step.gain = GarageChoice::FitScore(raised, fit, fight) - before;
            steps.push_back(step);
            slots.push_back(slot);
        }
    }
    return steps;
}

// A weapon the garage gives once its list is shown at this gate (unlocked by the gate reached).
bool AutoplayGarage::UnlockWaiting() const {
    const UIRefitModel* model = ModelManager::Initial()->GetT<UIRefitModel>();
    PlayerDataManager* save = PlayerDataManager::Initial();
    if (model == nullptr) {
        return false;
    }
    for (const WeaponShow& show : save->GetShow().weaponShow) {
        const BuyWeapon* buy = model->GetBuyWeapon(show.id);
        // For purchase kind 3 the price is read as a gate number: with price 12 the weapon waits
        // from gate 12 on, until the player owns it.
        if (show.reveal && buy != nullptr && buy->purchase == 3 && save->GetNumber() >= buy->price &&
            !save->GetWeaponExist(show.id)) {
            return true;
        }
    }
    return false;
}

bool AutoplayGarage::NeedsGarage(double now) const {
    if (UnlockWaiting() || WantedFit() != Fitted()) {
        return true;
    }
    std::vector<int> slots;
    const int material = PlayerDataManager::Initial()->GetRealMoney(CurrencyType::strongFossil);
    // BestStep gives an index into the steps, or a negative number when none is worth or able to
    // be taken. The slots are not needed here.
    return GarageChoice::BestStep(Steps(slots), material, videos.CanTry(now)) >= 0;
}

// ---- pressing ---------------------------------------------------------------------------------

bool AutoplayGarage::Press(const std::string& path) {
    // Counted before the tap, so taps that fail also use up the visit's limit and a blocked button
    // cannot hold the bot forever.
    ++presses;
    const std::string why = hands.tap(path);
    pressed = why.empty();
    return pressed;
}

bool AutoplayGarage::GarageOpen() const {
    const UIBase* garage = UIManager::Initial()->Find(UIPanel::UIRefitNew);
    // The panel may exist while hidden, so finding it is not enough.
    return garage != nullptr && garage->GetNode()->ActiveInHierarchy();
}

// Presses `path` on `item`, a child of the list in `view`; when the item is out of sight (off
// the list's window, under its frame) the wheel turns toward it instead. An item tried
// MaxTriesPerTarget times in a row is given up for the visit (false).
bool AutoplayGarage::Reach(const std::string& path, const rt::Node& item, const std::string& view, bool vertical) {
    rt::Node* viewNode = app.GetScene().FindPath(view);
    if (viewNode == nullptr || givenUp.count(path) != 0) {
        return false;
    }
    // The count belongs to one path in a row; turning to another item starts again from zero.
    if (target != path) {
        target = path;
        targetTries = 0;
    }
    // With a limit of 12, twelve calls act on the item; the thirteenth only records it as given up
    // and lets the caller move on.
    if (++targetTries > MaxTriesPerTarget) {
        givenUp.insert(path);
        return false;
    }
    // A failed tap is taken to mean the item is out of sight. The look still counts as used, and
    // the next one taps again.
    if (!Press(path)) {
        hands.scroll(view, WheelTowards(item, *viewNode, vertical));
    }
    return true;
}

bool AutoplayGarage::PressItem(const std::string& page, const std::string& view, int id, bool strengthen,
                               const std::string& button) {
    rt::Node* list = app.GetScene().FindPath(page);
    if (list == nullptr) {
        return false;
    }
    std::map<std::string, int> seen;   // children of one name are told apart by their place
    for (const auto& child : list->Children()) {
        // Counted before the visibility test, so hidden siblings keep their index: the third child
        // of one name is always "[2]".
        const int place = seen[child->name]++;
        if (child->ActiveInHierarchy() && WeaponIdOf(*child, strengthen) == id) {
            const std::string item = page + "/" + child->name + "[" + std::to_string(place) + "]";
            return Reach(item + "/" + button, *child, view, true);
        }
    }
    return false;
}

bool AutoplayGarage::SelectCar(int carId) {
    rt::Node* list = app.GetScene().FindPath(kStripContent);
    if (list == nullptr) {
        return false;
    }
    int place = 0;
    for (const auto& child : list->Children()) {
        // Inside this class plain SelectCar means the method, so the component type needs the
        // leading `::`.
        const ::SelectCar* item = child->GetComponent<::SelectCar>();
        const int k = place++;
        if (item != nullptr && item->carid == carId && child->ActiveInHierarchy()) {
            const std::string path = std::string(kStripContent) + "/" + child->name + "[" + std::to_string(k) + "]/CarIcom";
            return Reach(path, *child, kStrip, false);
        }
    }
    return false;
}

bool AutoplayGarage::EnsureTab(int slot) {
    // False means the tab is already up and the caller may go on; true means this look was spent
    // on a press, whether or not it went through. The next look checks the marker again.
    if (Shown(app, std::string(kTabs) + kTabList[slot].marker)) {
        return false;
    }
    Press(std::string(kTabs) + kTabList[slot].button);
    return true;
}

// Equip mode shows the strengthen button (the mode button always leads to the other mode).
bool AutoplayGarage::EnsureMode(bool strengthen) {
    const std::string toStrengthen = std::string(kTabs) + "Equip/Btn_Strengthen";
    const std::string toEquip = std::string(kTabs) + "Equip/Btn_Refit";
    // Strengthen button shown means equip mode, hidden means strengthen mode. Asking for
    // strengthen while it is hidden is true == true, so nothing is pressed.
    if (strengthen == !Shown(app, toStrengthen)) {
        return false;
    }
    Press(strengthen ? toStrengthen : toEquip);
    return true;
}

bool AutoplayGarage::Close(double now) {
    // Set even if the tap fails: from here Act only repeats the close press and never returns to
    // InGarage in this visit.
    visitDone = true;
    closedAt = now;
    ++closePresses;
    Press(kClose);
    return true;
}

// ---- the visit --------------------------------------------------------------------------------

bool AutoplayGarage::InGarage(double now) {
    PlayerDataManager* save = PlayerDataManager::Initial();
    if (videoWeapon != 0) {
        // While the try is open nothing else is pressed. A zero time scale means the ad has paused
        // the game, so the settle time is not held against it.
        const AutoplayVideoTries::Look look =
            videos.Check(now, save->GetWeaponReinforce(videoWeapon), rt::Time::timeScale > 0.0f);
        if (look == AutoplayVideoTries::Look::Waiting) {
            return true;
        }
        // Paid or failed, the visit goes on. After a failure CanTry refuses videos for a while, so
        // the plan below turns to steps paid with material.
        videoWeapon = 0;
    }
    // Comes after the video check, so the garage is not closed while a try is still open.
    if (presses >= MaxPressesPerVisit) {
        return Close(now);
    }
    const std::array<int, GarageChoice::kSlots> want = WantedFit();
    const std::array<int, GarageChoice::kSlots> have = Fitted();
    for (int slot = 0; slot < GarageChoice::kSlots; ++slot) {
        // A wanted id of 0 leaves the mount as it is; nothing is ever taken off.
        if (want[slot] == 0 || want[slot] == have[slot]) {
            continue;
        }
        // The mode comes before the tab, and the short circuit keeps it to one press a look. Both
        // return false once the right page shows.
        if (EnsureMode(false) || EnsureTab(slot)) {
            return true;
        }
        // False means the weapon is not in the list or was given up, so the next slot gets its
        // turn.
        if (PressItem(std::string(kPages) + kTabList[slot].page, kDepot, want[slot], false, "WeaponBtn/Btn_Select")) {
            return true;
        }
    }
    std::vector<int> slots;
    const std::vector<GarageChoice::Step> steps = Steps(slots);
    const int material = save->GetRealMoney(CurrencyType::strongFossil);
    // Reached only when no fitting press was made, as the steps raise the weapons fitted now.
    const int pick = GarageChoice::BestStep(steps, material, videos.CanTry(now));
    if (pick >= 0) {
        if (EnsureMode(true) || EnsureTab(slots[pick])) {
            return true;
        }
        const int levelBefore = save->GetWeaponReinforce(steps[pick].weaponId);
        pressed = false;
        if (PressItem(std::string(kPages) + "StrengthenContent", kDepot, steps[pick].weaponId, true, "Btn/Btn_Streng")) {
            // Only a tap that went through without raising the level at once opens a try. Pressed
            // at level 4, it pays when a later look finds level 5.
            if (steps[pick].video && pressed && save->GetWeaponReinforce(steps[pick].weaponId) == levelBefore) {
                videoWeapon = steps[pick].weaponId;
                videos.Tried(now, levelBefore);
            }
            return true;
        }
    }
    return Close(now);
}

bool AutoplayGarage::Act(double now) {
    if (GarageOpen()) {
        if (!opened) {
            return false;   // opened by someone else (the tutorial guide leads it)
        }
        if (!visitDone) {
            return InGarage(now);
        }
        // Closing: give the window a second before pressing its close button again.
        if (closePresses >= MaxClosePresses) {
            // The first close press counts too, so four repeats follow it at most. After that
            // false lets the caller carry on.
            return false;
        }
        if (now - closedAt >= CloseWait) {
            Close(now);
        }
        return true;
    }
    // The press limit also covers presses on the home screen, such as a car that cannot be
    // selected.
    if (visitDone || presses >= MaxPressesPerVisit) {
        return false;
    }
    if (opened) {
        // Closed (and sliding home): the visit is over.
        visitDone = true;
        return false;
    }
    const int car = WantedCar();
    // The car comes first because fit and upgrades are worked out for the selected one. If its
    // item is missing or given up, the visit goes on with the current car.
    if (car != PlayerDataManager::Initial()->GetSelectCar() && SelectCar(car)) {
        return true;
    }
    if (!NeedsGarage(now)) {
        visitDone = true;
        return false;
    }
    // `opened` is set only when the tap went through; a failed one is tried again at the next
    // look. The panel must be active by that look, or the visit counts as closed.
    if (Press(kRefitButton)) {
        opened = true;
        return true;
    }
    return false;
}
