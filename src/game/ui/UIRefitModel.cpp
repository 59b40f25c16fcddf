/*
 * Holds the garage's own copies of the car, upgrade and weapon tables and answers row lookups by
 * scanning them from the front. Load has to run first, since a lookup in an empty table finds
 * nothing; the pointers returned point into those copies and are good until the tables are loaded
 * again. Two static helpers convert between canvas and world positions, and SelectIndex keeps the
 * request that the description popup reads later.
 */
#include "game/ui/UIRefitModel.h"

#include "game/data/ConfigManager.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

namespace {

template <typename Row, typename Match>
const Row* FirstRow(const std::vector<Row>& rows, Match match) {
    for (const Row& row : rows) {
        if (match(row)) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

void UIRefitModel::Load() {
    const ConfigManager* config = ConfigManager::Initial();
    cars = config->ConfigCar;
    upgrade = config->ConfigUpgrade;
    weapon = config->ConfigWeapon;
}

const CarAll* UIRefitModel::GetCarAll(int carId) const {
    return FirstRow(cars.carAll, [carId](const CarAll& row) { return row.id == carId; });
}

const BuyCar* UIRefitModel::GetBuyCar(int carId) const {
    return FirstRow(cars.buyCar, [carId](const BuyCar& row) { return row._id == carId; });
}

// The pair of type and level picks the rung. Since -1 stands for a missing rung, a table row whose
// own value is -1 could not be told apart from it.
int UIRefitModel::GetProperty(int property, int level) const {
    const Property* row = FirstRow(upgrade.property, [property, level](const Property& p) {
        return p.propertyType == property && p.level == level;
    });
    return row != nullptr ? row->upgradeValue : -1;
}

const BuffWeaponUpgrade* UIRefitModel::GetBuffWeaponUpgrade(int weaponId, int level) const {
    return FirstRow(upgrade.buffWeaponUpgrade, [weaponId, level](const BuffWeaponUpgrade& row) {
        return row.buffWeaponID == weaponId && row.level == level;
    });
}

const WeaponUpgrade* UIRefitModel::GetWeaponUpgrade(int weaponId, int level) const {
    return FirstRow(upgrade.weaponUpgrade, [weaponId, level](const WeaponUpgrade& row) {
        return row.weaponID == weaponId && row.level == level;
    });
}

const BuffWeapon* UIRefitModel::GetBuffWeapon(int id) const {
    return FirstRow(weapon.buffWeapon, [id](const BuffWeapon& row) { return row._id == id; });
}

const Weapon* UIRefitModel::GetWeapon(int id) const {
    return FirstRow(weapon.weapon, [id](const Weapon& row) { return row._id == id; });
}

const BuyWeapon* UIRefitModel::GetBuyWeapon(int id) const {
    return FirstRow(weapon.buyWeapon, [id](const BuyWeapon& row) { return row._id == id; });
}

void UIRefitModel::SelectIndex(int selectID, rt::Vec3 pos, uint8_t carOrWeapon) {
    selectInfo = InfoData{selectID, pos, carOrWeapon};
}

namespace {

// The size of the canvas a widget is on, in canvas units; the reference size when it is on none.
rt::Vec2 CanvasSizeOf(const rt::Node& widget) {
    // The walk starts at the widget itself and passes over canvases that are not root canvases, so
    // a nested canvas does not change the size used.
    for (const rt::Node* n = &widget; n != nullptr; n = n->Parent()) {
        if (const auto* canvas = n->GetComponent<rt::Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
            return canvas->Size();
        }
    }
    return rt::Vec2{1080.0f, 1920.0f};
}

} // namespace

rt::Vec3 UIRefitModel::WorldPosition(const rt::Node& widget) {
    rt::UiRect rect;
    if (!rt::ResolveUiRect(widget, rect)) {
        return {};
    }
    const rt::Vec2 centre = rect.toCanvas.Apply(rt::Vec2{0.0f, 0.0f});   // the pivot
    // On a 1080 by 1920 canvas, a pivot at (732, 960) gives x = (732 - 540) / 192 = 1 and y = 0.
    const rt::Vec2 half = CanvasSizeOf(widget) * 0.5f;
    return rt::Vec3{(centre.x - half.x) / CanvasUnitsPerWorldUnit, (centre.y - half.y) / CanvasUnitsPerWorldUnit, 0.0f};
}

// Undoes WorldPosition only when both calls see the same canvas size, because half of that size is
// the offset added back.
rt::Vec2 UIRefitModel::CanvasPoint(rt::Vec3 world, const rt::Node& onCanvas) {
    const rt::Vec2 half = CanvasSizeOf(onCanvas) * 0.5f;
    return rt::Vec2{world.x * CanvasUnitsPerWorldUnit + half.x, world.y * CanvasUnitsPerWorldUnit + half.y};
}
