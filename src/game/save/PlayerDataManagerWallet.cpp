/*
 * Holds what the player owns and has chosen: money, cars, weapons, fragments, reveal flags and
 * settings, together with the payload slots that popups read. Lookups go through one search helper
 * that returns a pointer into the stored list, or null when nothing matches, and the add methods
 * use it to keep one row per id. Changes to money, a new weapon and a newly revealed car are also
 * announced as messages. Where a message has a payload, the slot is filled first and the message
 * sent after it.
 */
#include "game/save/PlayerDataManager.h"

#include "game/app/MessageManage.h"
#include "game/services/AdUtils.h"

#include <algorithm>

// Wallet, inventory, reveal flags, settings and the popup payload slots.

namespace {

// Returns a pointer to the first match, const for a const list and writable otherwise, so one
// helper serves both getters and setters. The pointer is good only until the list grows or loses
// rows.
template <class List, class Match>
auto FindIn(List& list, Match match) -> decltype(&list.front()) {
    const auto it = std::find_if(list.begin(), list.end(), match);
    return it != list.end() ? &*it : nullptr;
}

void Send(MessageEnum message) {
    MessageManage::Initial()->Send(message);
}

} // namespace

// ---- Payload slots ------------------------------------------------------------------------------

void PlayerDataManager::MessageSendText(const std::string& content) {
    // A new object goes into the slot each time instead of changing the old one, so code still
    // holding the earlier payload keeps its text. The other slots work the same way.
    conText = std::make_shared<NormalText>(NormalText{content});
}

void PlayerDataManager::MessageSendDataGoldMat(int value, uint8_t imageType) {
    coinMatData = std::make_shared<CoinMat>(CoinMat{value, imageType});
}

void PlayerDataManager::MessageSendDobbleRewardData(int coinValue, int matValue) {
    dobbleRewardData = std::make_shared<DobbleReward>(DobbleReward{coinValue, matValue});
}

void PlayerDataManager::MessageSendFragMentData(const std::string& iconName) {
    // This form carries just an icon name and leaves the two numbers at 0; the weapon form below
    // uses the id both as icon name and as number.
    fragmentData = std::make_shared<Fragment>(Fragment{iconName, 0, 0});
}

void PlayerDataManager::MessageGetFragmentWeaponData(int id, int awardType) {
    fragmentData = std::make_shared<Fragment>(Fragment{std::to_string(id), id, awardType});
}

void PlayerDataManager::MessageSendDataWeaponCarBuff(const std::string& discri, const std::string& imageNum,
                                                     int value) {
    weaponCarBuffData = std::make_shared<WeaponCarBuff>(WeaponCarBuff{discri, imageNum, value});
}

// ---- Money and material -------------------------------------------------------------------------

std::string PlayerDataManager::GetMoney(CurrencyType type) const {
    return std::to_string(GetRealMoney(type));
}

int PlayerDataManager::GetRealMoney(CurrencyType type) const {
    switch (type) {
    case CurrencyType::Money:
        return data.money;
    case CurrencyType::strongFossil:
        return data.strongFossil;
    }
    return 0;
}

void PlayerDataManager::AddMoney(int amount, CurrencyType type) {
    // Summed in 64 bits so that a large amount cannot wrap past the limit.
    if (type == CurrencyType::Money) {
        // The total is held between 0 and the limit, so with 100 in hand an amount of -150 gives
        // 0. The message goes out even when the clamp leaves the total unchanged.
        data.money = static_cast<int>(std::clamp<long long>(static_cast<long long>(data.money) + amount, 0, MoneyLimit));
        Send(MessageEnum::MoneyChange);
    } else if (type == CurrencyType::strongFossil) {
        data.strongFossil = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(data.strongFossil) + amount, 0, MaterialLimit));
        Send(MessageEnum::StrongChange);
    }
}

bool PlayerDataManager::SubtractMoney(int amount, CurrencyType type) {
    // Needed before the balance test: GetRealMoney gives 0 for an unknown type, so a price of 0
    // would otherwise count as paid.
    if (type != CurrencyType::Money && type != CurrencyType::strongFossil) {
        return false;
    }
    // Refuses the whole payment if the balance falls short, so nothing is taken in part. With 50
    // in hand, a price of 50 passes and 51 does not.
    if (GetRealMoney(type) < amount) {
        return false;
    }
    // Paying through AddMoney means that the change message is sent for spending as well.
    AddMoney(-amount, type);
    return true;
}

// ---- Cars ---------------------------------------------------------------------------------------

int PlayerDataManager::GetSelectCar() const {
    return data.selectCar;
}

void PlayerDataManager::SetSelectCar(int carId) {
    // Stored without checking that the car is owned; GetCarWeapon copes with a missing car by
    // returning false.
    data.selectCar = carId;
}

const std::vector<PlayerHoldCar>& PlayerDataManager::GetHoldCar() const {
    return data.holdCar;
}

const PlayerHoldCar* PlayerDataManager::GetCarAll(int carId) const {
    // The pointer leads into the saved list, and AddCar may move that list, so fetch it again
    // after adding a car.
    return FindIn(data.holdCar, [&](const PlayerHoldCar& c) { return c.id == carId; });
}

bool PlayerDataManager::GetCarExist(int carId) const {
    return GetCarAll(carId) != nullptr;
}

void PlayerDataManager::AddCar(int id) {
    // An owned car keeps its row and its fitted weapons; a new one starts with none.
    if (!GetCarExist(id)) {
        data.holdCar.push_back(PlayerHoldCar{id, {}});
    }
}

void PlayerDataManager::AddCar(int id, int weaponType, int weaponId) {
    // The car has to be in the list first, since CarEquipWeapon does nothing for a car that is not
    // owned. For an owned car the call just changes the fitting.
    AddCar(id);
    CarEquipWeapon(id, weaponType, weaponId);
}

void PlayerDataManager::CarEquipWeapon(int carId, int weaponType, int weaponId) {
    PlayerHoldCar* car = FindIn(data.holdCar, [&](const PlayerHoldCar& c) { return c.id == carId; });
    if (car == nullptr) {
        return;
    }
    // A car holds one weapon per type: fitting a second one of the same type replaces the id,
    // while a new type adds a row.
    EquipWeapon* fitted = FindIn(car->weapons, [&](const EquipWeapon& w) { return w.weaponType == weaponType; });
    if (fitted != nullptr) {
        fitted->weaponId = weaponId;
    } else {
        car->weapons.push_back(EquipWeapon{weaponType, weaponId});
    }
}

bool PlayerDataManager::GetCarWeapon(int weaponId) const {
    // Looks at the selected car alone, so a weapon fitted to another car gives false.
    const PlayerHoldCar* car = GetCarAll(data.selectCar);
    return car != nullptr && std::any_of(car->weapons.begin(), car->weapons.end(),
                                         [&](const EquipWeapon& w) { return w.weaponId == weaponId; });
}

// ---- Weapons ------------------------------------------------------------------------------------

const std::vector<PlayerHoldWeapon>& PlayerDataManager::GetHoldWeapon() const {
    return data.holdWeapon;
}

const PlayerHoldWeapon* PlayerDataManager::GetSpecificHoldWeapon(int weaponId) const {
    return FindIn(data.holdWeapon, [&](const PlayerHoldWeapon& w) { return w.weaponId == weaponId; });
}

bool PlayerDataManager::GetWeaponExist(int weaponId) const {
    return GetSpecificHoldWeapon(weaponId) != nullptr;
}

void PlayerDataManager::AddWeapon(int weaponId, int weaponType) {
    // A weapon already owned keeps its level, and no message is sent for it. New weapons start at
    // level 0.
    if (GetWeaponExist(weaponId)) {
        return;
    }
    data.holdWeapon.push_back(PlayerHoldWeapon{weaponId, weaponType, 0});
    Send(MessageEnum::AddWeapon);
}

int PlayerDataManager::GetWeaponReinforce(int weaponId) const {
    const PlayerHoldWeapon* weapon = GetSpecificHoldWeapon(weaponId);
    // A result of 0 can mean either a weapon at its starting level or one that is not owned;
    // GetWeaponExist tells them apart.
    return weapon != nullptr ? weapon->weaponLevel : 0;
}

void PlayerDataManager::SetWeaponReinforce(int weaponId) {
    PlayerHoldWeapon* weapon =
        FindIn(data.holdWeapon, [&](const PlayerHoldWeapon& w) { return w.weaponId == weaponId; });
    if (weapon != nullptr) {
        // Raises the level by one per call, with no upper limit applied here.
        ++weapon->weaponLevel;
    }
}

int PlayerDataManager::TotalWeaponLevel() const {
    int total = 0;
    for (const PlayerHoldWeapon& weapon : data.holdWeapon) {
        total += weapon.weaponLevel;
    }
    return total;
}

// ---- Fragments ----------------------------------------------------------------------------------

const std::vector<PlayerCarDebri>& PlayerDataManager::GetCarDebri() const {
    return data.carDebri;
}

const std::vector<PlayerWeaponDebri>& PlayerDataManager::GetWeaponDebri() const {
    // These are the fragments in the main save record. The overload that takes an id reads the
    // mystery shop's own list, which is emptied at each shop refresh.
    return data.weaponDebri;
}

int PlayerDataManager::GetPlayerCarDebri(int carId) const {
    const PlayerCarDebri* entry = FindIn(data.carDebri, [&](const PlayerCarDebri& d) { return d.carId == carId; });
    // Having no row and having 0 fragments look the same to the caller.
    return entry != nullptr ? entry->carDebri : 0;
}

int PlayerDataManager::GetPlayerWeaponDebri(int weaponId) const {
    const PlayerWeaponDebri* entry =
        FindIn(data.weaponDebri, [&](const PlayerWeaponDebri& d) { return d.weaponId == weaponId; });
    return entry != nullptr ? entry->weaponDebri : 0;
}

void PlayerDataManager::AddCarDebri(int carId, int debriNumber) {
    PlayerCarDebri* entry = FindIn(data.carDebri, [&](const PlayerCarDebri& d) { return d.carId == carId; });
    // The first gain creates the row and later ones add to it: 5 and then 3 give 8.
    if (entry != nullptr) {
        entry->carDebri += debriNumber;
    } else {
        data.carDebri.push_back(PlayerCarDebri{carId, debriNumber});
    }
}

void PlayerDataManager::AddWeaponDebri(int weaponId, int debriNumber) {
    PlayerWeaponDebri* entry =
        FindIn(data.weaponDebri, [&](const PlayerWeaponDebri& d) { return d.weaponId == weaponId; });
    if (entry != nullptr) {
        entry->weaponDebri += debriNumber;
    } else {
        data.weaponDebri.push_back(PlayerWeaponDebri{weaponId, debriNumber});
    }
}

void PlayerDataManager::RemoveCarDebri(int carId) {
    // Drops the whole row whatever its count, so the next AddCarDebri starts from its own amount.
    std::erase_if(data.carDebri, [&](const PlayerCarDebri& d) { return d.carId == carId; });
}

void PlayerDataManager::RemoveWeaponDebri(int weaponId) {
    std::erase_if(data.weaponDebri, [&](const PlayerWeaponDebri& d) { return d.weaponId == weaponId; });
}

// ---- Reveal flags -------------------------------------------------------------------------------

const ShowConfig& PlayerDataManager::GetShow() const {
    return show;
}

const WeaponShow* PlayerDataManager::GetWeaponShow(int weaponId) const {
    return FindIn(show.weaponShow, [&](const WeaponShow& s) { return s.id == weaponId; });
}

const carShow* PlayerDataManager::GetcarShow(int carId) const {
    return FindIn(show.carShow, [&](const carShow& s) { return s.id == carId; });
}

void PlayerDataManager::SetWeaponShow(int weaponId) {
    // Rows already revealed are skipped, so if an id occurs twice, each call reveals one more row.
    // SetCarShow differs in that it reveals all matching rows at once.
    WeaponShow* row = FindIn(show.weaponShow, [&](const WeaponShow& s) { return s.id == weaponId && !s.reveal; });
    if (row != nullptr) {
        row->reveal = true;
    }
}

void PlayerDataManager::SetCarShow(int carId) {
    for (carShow& row : show.carShow) {
        if (row.id == carId) {
            row.reveal = true;
        }
    }
}

void PlayerDataManager::UnlockCar(int carid) {
    carShow* row = FindIn(show.carShow, [&](const carShow& s) { return s.id == carid; });
    // A car that has no row or is already revealed ends the call, so the popup is not announced
    // twice for the same row.
    if (row == nullptr || row->reveal) {
        return;
    }
    // This changes the reveal flag alone; the car does not join the owned list until AddCar is
    // called.
    row->reveal = true;
    // Filled before the message is sent, so that whoever handles it finds this car's icon name in
    // the slot.
    MessageSendFragMentData(std::to_string(carid));
    Send(MessageEnum::FoundNewCar);
}

// ---- Settings and flags -------------------------------------------------------------------------

const std::optional<std::string>& PlayerDataManager::GetName() const {
    return data.name;
}

void PlayerDataManager::SetName(const std::string& name) {
    data.name = name;
}

const GameAudio& PlayerDataManager::GetGameAudio() const {
    return data.audio;
}

void PlayerDataManager::SetGameAudio(bool on, AudioType type) {
    if (type == AudioType::Music) {
        data.audio.isMusic = on;
    } else if (type == AudioType::Sound) {
        data.audio.isSound = on;
    }
}

bool PlayerDataManager::GetIsShake() const {
    // The shake setting is stored with the car-unlock data, not beside the music and sound
    // switches.
    return unlockData.isShake;
}

void PlayerDataManager::SetIsShake(bool on) {
    unlockData.isShake = on;
}

bool PlayerDataManager::GetAdv() const {
    return data.isAdv;
}

void PlayerDataManager::BuyAdv() {
    // The flag is set once and no method here clears it, so the banner is hidden on the first call
    // and later calls do nothing.
    if (data.isAdv) {
        return;
    }
    data.isAdv = true;
    AdUtils::HideBanner();
}

const std::vector<PlayerProperty>& PlayerDataManager::GetProperty() const {
    return data.property;
}

void PlayerDataManager::SetProperty(int propertyType, int level) {
    PlayerProperty* entry =
        FindIn(data.property, [&](const PlayerProperty& p) { return p.propertyType == propertyType; });
    if (entry != nullptr) {
        // The argument is an amount to add, not the new level: at level 2, passing 1 gives 3. A
        // type without a row is ignored.
        entry->propertylevel += level;
    }
}

const ShoppingData& PlayerDataManager::GetShoppingData() const {
    return data.shoppingData;
}

void PlayerDataManager::SetShoppingData(const ShoppingData& shopping) {
    data.shoppingData = shopping;
}

const RollingData& PlayerDataManager::GetRollTimes() const {
    return data.rollingData;
}

void PlayerDataManager::ChangeCoinRollTimes() {
    // Both roll counters go up by one per call and return to 0 through ResetCoinAndMatData when
    // the day changes.
    ++data.rollingData.rollCoins;
}

void PlayerDataManager::ChangeMatRollTime() {
    ++data.rollingData.rollMat;
}
