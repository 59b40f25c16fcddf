/*
 * Brings the player's saved records from the preference store into memory and writes all ten back
 * together. InitModifiedLine reads the purchase line first; PlayerStorage then takes the other
 * nine in turn, and a record that does not load gets its first-run value and is stored at once.
 * The order matters: the reveal record comes first because the player record, the shop stock and
 * the reveal pass build on it, and the configuration tables must already be loaded. Loaded numbers
 * are clamped before the shop and boss refreshes use them. Later changes live only in the members
 * until Storage writes them.
 */
#include "game/save/PlayerDataManager.h"

#include "game/data/ConfigManager.h"
#include "game/save/DateTime.h"
#include "game/save/Escaping.h"
#include "game/save/NetworkTime.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Random.h"
#include "runtime/io/Prefs.h"

#include <algorithm>
#include <cstdio>
#include <SDL_log.h>

// Loading, first-run values, merging with the tables, and writing.

namespace {

// Keeps undecodable text under a key of its own, so that nothing the player had is lost.
void KeepDamaged(const char* key, const std::string& text, const std::string& why) {
    // The first free name is taken, so an earlier backup is never overwritten:
    // "PlayerData.damaged", then "PlayerData.damaged.2", then "PlayerData.damaged.3".
    std::string backup = std::string(key) + ".damaged";
    for (int n = 2; rt::Prefs::HasKey(backup); ++n) {
        backup = std::string(key) + ".damaged." + std::to_string(n);
    }
    rt::Prefs::SetString(backup, text);
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "save: record \"%s\" cannot be read (%s); kept as \"%s\", starting it over", key,
                 why.c_str(), backup.c_str());
}

// Decodes the record under key. False when it is a first run of that record: the key is absent,
// holds the empty text, or holds text that cannot be decoded (kept aside first).
template <class T>
bool Load(const char* key, T& record) {
    const std::string text = rt::Prefs::GetString(key);
    if (text.empty()) {
        return false;
    }
    std::string why;
    if (!Escaping::TrySerialize(text, record, &why)) {
        // The backup has to be made before returning false, because the caller then stores a
        // first-run value under the same key and the old text would be gone.
        KeepDamaged(key, text, why);
        return false;
    }
    return true;
}

template <class T>
void Store(const char* key, const T& record) {
    rt::Prefs::SetString(key, Escaping::Deserialization(record));
}

// Brings a loaded number into [low, high]; one line when it was outside.
template <class Number>
void Clamp(const char* what, Number& value, Number low, Number high) {
    // Both bounds are inclusive. The value and the bounds share one template type, so callers pass
    // 0LL rather than 0 for a 64-bit field.
    if (value >= low && value <= high) {
        return;
    }
    const Number was = value;
    value = value < low ? low : high;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "save: %s %lld is outside %lld..%lld; now %lld", what,
                static_cast<long long>(was), static_cast<long long>(low), static_cast<long long>(high),
                static_cast<long long>(value));
}

// Saved times use two scales: Unix seconds from 0 to kMaxUnix, and DateTime ticks, which are the
// same span multiplied by TicksPerSecond and shifted by the Unix epoch. A field must be clamped
// with the pair of its own scale.
constexpr long long kMaxUnix = static_cast<long long>(rt::Clock::kMaxUnix);
constexpr long long kMinTicks = DateTime::UnixEpochTicks;
constexpr long long kMaxTicks = DateTime::UnixEpochTicks + kMaxUnix * DateTime::TicksPerSecond;

long long TodayTicks() {
    return DateTime::LocalNow().Date().ticks;
}

} // namespace

void PlayerDataManager::InitModifiedLine() {
    if (!Load("ModifiedLine", modifiedData)) {
        // The fresh player record has no purchase yet.
        modifiedData = ModifiedLine{};
        modifiedData.modifiedLine = data.isAdv;
        Store("ModifiedLine", modifiedData);
    }
}

bool PlayerDataManager::GetModifiedLine() const {
    return modifiedData.modifiedLine;
}

void PlayerDataManager::SetModifiedLine() {
    // A repeated call stops here, so the tables are reloaded only on the first switch. The flag
    // itself changes in memory and reaches the store with the next Storage.
    if (modifiedData.modifiedLine) {
        return;
    }
    modifiedData.modifiedLine = true;
    ConfigManager::Initial()->Init(ConfigManager::modifiedLineFolder);
}

int PlayerDataManager::GetTextJust() const {
    return testToSdjust.toSdjust;
}

void PlayerDataManager::Init() {
    PlayerStorage();
}

void PlayerDataManager::PlayerStorage() {
    // Everything start-up creates lands in the store together, or not at all.
    rt::Prefs::Begin();
    const ConfigManager* config = ConfigManager::Initial();

    if (Load("ShowData", show)) {
        // Merging comes before RevealHeld, so that a held car or weapon whose row is new in the
        // table has a row to reveal.
        MergeShow(config->ConfigShow);
    } else {
        ShowInit();
        Store("ShowData", show);
        rt::Prefs::SetString("Show", "");
    }

    if (Load("PlayerData", data)) {
        NormaliseLoadedPlayer();
    } else {
        PlayerDataInit();
        Store("PlayerData", data);
    }
    RevealHeld();
    // Stored again on both paths: the merge and RevealHeld may have changed the record since it
    // was read or first written.
    Store("ShowData", show);

    if (!Load("TimeData", time)) {
        TimeDataInit();
        Store("TimeData", time);
    }

    if (!Load("TestToSdjust", testToSdjust)) {
        TextJustInit();
        Store("TestToSdjust", testToSdjust);
    }

    if (Load("Interest", interestData)) {
        // Raised to 30 without a log line, so the later clamp to 30..86400 can only report a value
        // above the top.
        interestData.number = std::max(interestData.number, 30);
    } else {
        InterestFile();
        Store("Interest", interestData);
    }

    if (!Load("DailyQuestMission", mission)) {
        DailyQuestReset();
        Store("DailyQuestMission", mission);
    }

    // The result is remembered because the refresh has to wait for ClampLoadedRecords. A shop made
    // just now already has today's start and a first offer, so it skips the refresh.
    const bool mysteryLoaded = Load("Mystery", mysteryShop);
    if (!mysteryLoaded) {
        MysteryShopInit();
        Store("Mystery", mysteryShop);
    }

    const bool worldBossLoaded = Load("WorldBoss", worldBoss);
    if (!worldBossLoaded) {
        WorldBossInit();
        Store("WorldBoss", worldBoss);
    }

    // The saved chain is kept as it is: new table rows are not merged in.
    if (!Load("UnlockData", unlockData)) {
        CarUnlockInit();
        Store("UnlockData", unlockData);
    }

    // Before anything counts with the loaded numbers.
    ClampLoadedRecords();
    if (mysteryLoaded) {
        MysteryShopRefresh();
    }
    if (worldBossLoaded) {
        WorldBossRefresh();
    }

    // What the clamp changed in the other records is not stored by this function; it stays in
    // memory until Storage writes it.
    rt::Prefs::Commit();
}

// Writes every record as it stands, changed or not, so PlayerStorage must have run first: before
// that the members hold defaults, which would replace the player's save. The single transaction
// keeps the records from different moments from mixing.
void PlayerDataManager::Storage() {
    rt::Prefs::Begin();
    Store("ShowData", show);
    Store("PlayerData", data);
    Store("TimeData", time);
    Store("ModifiedLine", modifiedData);
    Store("Interest", interestData);
    Store("TestToSdjust", testToSdjust);
    Store("Mystery", mysteryShop);
    Store("WorldBoss", worldBoss);
    Store("DailyQuestMission", mission);
    Store("UnlockData", unlockData);
    rt::Prefs::Commit();
}

void PlayerDataManager::ShowInit() {
    // A copy of the table: the table itself is replaced when the purchase line reloads it.
    show = ConfigManager::Initial()->ConfigShow;
}

// Ids are compared only when the saved list is shorter than the table. With saved ids 1 and 2 and
// a table of 1, 2 and 3, only 3 is appended, with the table's own reveal flag. Saved rows are
// never altered or removed, so what the player has revealed stays revealed.
void PlayerDataManager::MergeShow(const ShowConfig& table) {
    if (show.carShow.size() < table.carShow.size()) {
        for (const carShow& row : table.carShow) {
            const bool saved = std::any_of(show.carShow.begin(), show.carShow.end(),
                                           [&](const carShow& s) { return s.id == row.id; });
            if (!saved) {
                show.carShow.push_back(carShow{row.id, row.reveal});
            }
        }
    }
    if (show.weaponShow.size() < table.weaponShow.size()) {
        for (const WeaponShow& row : table.weaponShow) {
            const bool saved = std::any_of(show.weaponShow.begin(), show.weaponShow.end(),
                                           [&](const WeaponShow& s) { return s.id == row.id; });
            if (!saved) {
                show.weaponShow.push_back(WeaponShow{row.id, row.reveal, row.weaponType});
            }
        }
    }
}

void PlayerDataManager::RevealHeld() {
    for (const PlayerHoldCar& car : data.holdCar) {
        SetCarShow(car.id);
    }
    for (const PlayerHoldWeapon& weapon : data.holdWeapon) {
        const WeaponShow* row = GetWeaponShow(weapon.weaponId);
        // SetWeaponShow reveals the first row still hidden, so for a weapon with several rows an
        // unguarded call could reveal another one at each start. A null row means the record does
        // not know the weapon, and it is passed over.
        if (row != nullptr && !row->reveal) {
            SetWeaponShow(weapon.weaponId);
        }
    }
}

void PlayerDataManager::ClampLoadedRecords() {
    Clamp("PlayerData.money", data.money, 0, 99999999);
    Clamp("PlayerData.strongFossil", data.strongFossil, 0, 999999);
    // At least 1, so the range below is never upside down: with an empty table the bounds would be
    // 1..0, and even a valid gate 1 would become 0. With 50 rows, a saved gate 53 becomes 50.
    const int gates = std::max(1, static_cast<int>(ConfigManager::Initial()->ConfigCheck.checkPoin.size()));
    Clamp("PlayerData.gate.gateNumber", data.gate.gateNumber, 1, gates);
    Clamp("PlayerData.gate.stage", data.gate.stage, 1, gates);
    Clamp("PlayerData.gate.beyondGateNumber", data.gate.beyondGateNumber, 1, gates);
    Clamp("PlayerData.gate.beyondStage", data.gate.beyondStage, 1, gates);
    for (PlayerCarDebri& debri : data.carDebri) {
        Clamp("PlayerData.carDebri", debri.carDebri, 0, 999999);
    }
    for (PlayerWeaponDebri& debri : data.weaponDebri) {
        Clamp("PlayerData.weaponDebri", debri.weaponDebri, 0, 999999);
    }
    for (PlayerHoldWeapon& weapon : data.holdWeapon) {
        Clamp("PlayerData.holdWeapon.weaponLevel", weapon.weaponLevel, 0, 999);
    }
    for (PlayerProperty& property : data.property) {
        Clamp("PlayerData.property.propertylevel", property.propertylevel, 0, 999999);
    }
    // These four are in ticks; the times from Interest.recordTime on are in Unix seconds.
    Clamp("PlayerData.resetTime.savedTime", data.resetTime.savedTime, kMinTicks, kMaxTicks);
    Clamp("PlayerData.firstLogon.firstLogonTime", data.firstLogon.firstLogonTime, kMinTicks, kMaxTicks);
    Clamp("TimeData._resetTime.savedTime", time._resetTime.savedTime, kMinTicks, kMaxTicks);
    Clamp("TimeData._firstLogon.firstLogonTime", time._firstLogon.firstLogonTime, kMinTicks, kMaxTicks);
    Clamp("Interest.recordTime", interestData.recordTime, 0LL, kMaxUnix);
    Clamp("Interest.residueTime", interestData.residueTime, 0, 86400);
    Clamp("Interest.number", interestData.number, 30, 86400);
    Clamp("Mystery.data", mysteryShop.data, 0LL, kMaxUnix);
    Clamp("WorldBoss.logonTime", worldBoss.logonTime, 0LL, kMaxUnix);
    Clamp("WorldBoss.recordTime", worldBoss.recordTime, 0LL, kMaxUnix);
    // The upper bound is one year in seconds, 31,536,000, which still fits an int.
    Clamp("WorldBoss.cd", worldBoss.cd, 0, 86400 * 365);
    Clamp("WorldBoss.openBossRemainingTimeOn", worldBoss.openBossRemainingTimeOn, 0, 86400 * 365);
    Clamp("WorldBoss.defeatBoosRemainingTimeOn", worldBoss.defeatBoosRemainingTimeOn, 0, 86400 * 365);
}

void PlayerDataManager::NormaliseLoadedPlayer() {
    // A shorter list is filled up with uncollected, unseen slots and a longer one loses its tail,
    // so every slot index below obtainRewardcount is valid.
    data.obtainReward.resize(static_cast<size_t>(obtainRewardcount));
    // The row of gate marks is indexed by slot 0..4.
    data.gate.show.resize(5);
}

void PlayerDataManager::PlayerDataInit() {
    const ConfigManager* config = ConfigManager::Initial();
    // Starting from a fresh struct drops anything a failed decode may have left behind.
    data = PlayerData{};
    data.money = 0;
    data.strongFossil = 0;
    data.name.reset();

    data.gate.stage = 1;
    data.gate.gateNumber = 1;
    data.gate.beyondStage = 1;
    data.gate.beyondGateNumber = 1;
    data.gate.show.assign(5, GateShow{static_cast<int>(GateType::Done)});

    data.obtainReward.assign(static_cast<size_t>(obtainRewardcount), PlayerObtainNoobMissionReward{});

    data.audio.isMusic = true;
    data.audio.isSound = true;
    data.isAdv = false;
    data.isAgain = true;
    data.isRestart = true;

    data.rollingData = RollingData{};
    data.shoppingData = ShoppingData{};

    // Today's date, so the daily draw counts are not reset until the local date changes.
    data.resetTime.savedTime = TodayTicks();
    NetworkTime* network = NetworkTime::GetInstance();
    // The returned time is not needed here. The call comes first because GetCurrentTime counts on
    // from the clock readings noted at the request.
    network->GetNetworkTime();
    // Despite its name, the field holds the end of the task window, not its start: a first run at
    // 10:00 stores 04:00 of the next day, 18 hours on.
    data.firstLogon.firstLogonTime =
        network->GetCurrentTime().AddSeconds(TaskWindowSeconds).ticks;

    data.playerGuide = {PlayerGuide{0, false}, PlayerGuide{1, false}};
    data.guideIndex.guiIndex = 0;

    data.property.clear();
    for (int type = 1; type <= 4; ++type) {
        data.property.push_back(PlayerProperty{type, 0});
    }

    // The starter car, carrying the starter weapon at the weapon's own mount type.
    const auto& cars = config->ConfigCar.buyCar;
    // A purchase value of 0 marks the starter, and the first such row in table order wins. Without
    // one the player owns no car, selectCar stays 0 and no weapon is given either.
    const auto car = std::find_if(cars.begin(), cars.end(), [](const BuyCar& row) { return row.purchase == 0; });
    if (car != cars.end()) {
        data.selectCar = car->_id;
        AddCar(car->_id);
        const auto& weapons = config->ConfigWeapon.buyWeapon;
        const auto weapon =
            std::find_if(weapons.begin(), weapons.end(), [](const BuyWeapon& row) { return row.purchase == 0; });
        if (weapon != weapons.end()) {
            const auto& shown = config->ConfigShow.weaponShow;
            // The mount type is taken from the show table, since the weapon is found by id only.
            // If it has no row there, the starter car stays unarmed and the weapon is not added.
            const auto row = std::find_if(shown.begin(), shown.end(),
                                          [&](const WeaponShow& s) { return s.id == weapon->_id; });
            if (row != shown.end()) {
                CarEquipWeapon(car->_id, row->weaponType, weapon->_id);
                AddWeapon(weapon->_id, row->weaponType);
            }
        }
    }

    data.carDebri.clear();
    data.weaponDebri.clear();
}

void PlayerDataManager::TimeDataInit() {
    time = TimeData{};
    time._resetTime.savedTime = TodayTicks();
    NetworkTime* network = NetworkTime::GetInstance();
    // A first run asks the server once; the player record may have asked already.
    const DateTime now = network->GetNetworkTime();
    // The same window end as in the player record, kept separately. When both records are new, the
    // second call sends no request and returns the running time, so the two ends agree closely.
    time._firstLogon.firstLogonTime = now.AddSeconds(TaskWindowSeconds).ticks;
}

// Drawn once per save: later runs load the stored number, so it stays the same until the record
// has to be started over.
void PlayerDataManager::TextJustInit() {
    testToSdjust.toSdjust = rt::Random::Range(1, 3);
}

void PlayerDataManager::InterestFile() {
    interestData = Interest{};
    interestData.number = 30;
    interestData.residueTime = 200;
    interestData.interest = static_cast<int>(InterestEnum::Money);
    interestData.recordTime = rt::Clock::UtcNowUnix();
    // The day is counted in local time, so the UTC offset is added first. With an offset of 3600,
    // second 84600 (23:30 UTC) becomes 88200, past 86400, and belongs to the next day.
    interestData.day = DateTime::FromUnixSeconds(static_cast<double>(interestData.recordTime) +
                                                 rt::Clock::UtcOffsetSeconds())
                           .DayNumber();
}

// The stock takes the secret-store rows whose weapon is still hidden or has no show row. It relies
// on RevealHeld having run, which keeps weapons the player already owns out of it. The offer is
// refreshed only after the stock is filled.
void PlayerDataManager::MysteryShopInit() {
    mysteryShop = MysteryShop{};
    mysteryShop.data = MysteryShopDayStart();
    for (const secretStoren& row : ConfigManager::Initial()->ConfigSecretStore.SecretStoren) {
        const WeaponShow* shown = GetWeaponShow(row.id);
        if (shown == nullptr || !shown->reveal) {
            mysteryShop.all.push_back(MysteryShopAllId{row.id, row.buyType});
        }
    }
    CommodityRefresh();
    rt::Prefs::SetString("MysteryShop", "");
}

void PlayerDataManager::WorldBossInit() {
    worldBoss = WorldBossData{};
    for (const WorldBoss& row : ConfigManager::Initial()->ConfigWorldBoss.worldBoss) {
        // Only this boss supplies the starting health; if the table has no such row, hp keeps the
        // default of a fresh record.
        if (row.bossId == 30006) {
            worldBoss.hp = row.life;
            break;
        }
    }
    worldBoss.cd = 0;
    worldBoss.isEndBoss = false;
    worldBoss.isOpenBoss = false;
    worldBoss.openBossRemainingTimeOn = 86362;
    worldBoss.defeatBoosRemainingTimeOn = 237600;
    worldBoss.logonTime = rt::Clock::UtcNowUnix();
    worldBoss.recordTime = 0;
}

// The chain is copied from the car table into the save before GetNextCarUnlock is called, so that
// call works on the new list. The shake setting lives in this record too, so starting the record
// over also switches shaking back on.
void PlayerDataManager::CarUnlockInit() {
    unlockData = CarUnlockData{};
    unlockData.unlockCount = 0;
    unlockData.isFinish = false;
    unlockData.isShake = true;
    unlockData.carUnlock = ConfigManager::Initial()->ConfigCar.carUnlock;
    GetNextCarUnlock(1);
}
