#pragma once

#include "game/app/Singleton.h"
#include "game/data/CarConfig.h"
#include "game/data/ShowConfig.h"
#include "game/save/AudioType.h"
#include "game/save/CarUnlockData.h"
#include "game/save/CurrencyType.h"
#include "game/save/DailyQuestMission.h"
#include "game/save/GateType.h"
#include "game/save/Interest.h"
#include "game/save/InterestEnum.h"
#include "game/save/MessagePayloads.h"
#include "game/save/ModifiedLine.h"
#include "game/save/MysteryShop.h"
#include "game/save/NoobMissionUnlockCondition.h"
#include "game/save/PlayerData.h"
#include "game/save/TextJust.h"
#include "game/save/TimeData.h"
#include "game/save/WorldBossData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Owns every piece of persistent player state. The ten records live in memory for the whole run
// and reach the preference store only at Storage() (after start-up, on pause, on removal of the
// start component, in purchase callbacks and when the player leaves a result screen).
class PlayerDataManager : public Singleton<PlayerDataManager> {
public:
    static constexpr int MoneyLimit = 99'999'999;
    static constexpr int MaterialLimit = 999'999;
    static constexpr int TaskWindowSeconds = 64'800;   // 18 h
    static constexpr int DailyQuestFights = 30;

    // The stored keys, in the order Storage() writes them.
    static constexpr const char* StoredKeys[] = {"ShowData",    "PlayerData", "TimeData", "ModifiedLine",
                                                 "Interest",    "TestToSdjust", "Mystery", "WorldBoss",
                                                 "DailyQuestMission", "UnlockData"};

    PlayerDataManager() = default;

    // ---- Storage ----------------------------------------------------------------------------

    // Reads or creates the purchase-line record (before the tables are loaded).
    void InitModifiedLine();
    bool GetModifiedLine() const;
    // Switches to the purchase line once and reloads every table from "ModifiedLine".
    void SetModifiedLine();
    // Loads every record, or makes its first-run value, and merges it with the loaded tables.
    // A record whose text cannot be decoded keeps that text under "<key>.damaged" and starts
    // over; the other records load normally.
    void PlayerStorage();
    void Init();
    // Writes the ten records in one transaction.
    void Storage();
    int GetTextJust() const;

    // ---- Message payload slots (never stored) ----------------------------------------------

    void MessageSendText(const std::string& content);
    void MessageSendDataGoldMat(int value, uint8_t imageType);
    void MessageSendDobbleRewardData(int coinValue, int matValue);
    void MessageSendFragMentData(const std::string& iconName);
    void MessageGetFragmentWeaponData(int id, int awardType);
    void MessageSendDataWeaponCarBuff(const std::string& discri, const std::string& imageNum, int value);
    const NormalText* MessageGetText() const { return conText.get(); }
    const CoinMat* MessageGetDataGoldMat() const { return coinMatData.get(); }
    const DobbleReward* MessageGetDobbleRewardData() const { return dobbleRewardData.get(); }
    const Fragment* MessageGetFragmentData() const { return fragmentData.get(); }
    void NoobMissionTips() {}

    // ---- Money and material -----------------------------------------------------------------

    std::string GetMoney(CurrencyType type) const;
    int GetRealMoney(CurrencyType type) const;
    // Adds (or with a negative amount takes) and clamps to 0..limit; sends MoneyChange or
    // StrongChange.
    void AddMoney(int amount, CurrencyType type);
    // False, and nothing changes, when the balance is smaller than amount.
    bool SubtractMoney(int amount, CurrencyType type);

    // ---- Cars -------------------------------------------------------------------------------

    int GetSelectCar() const;
    void SetSelectCar(int carId);
    const std::vector<PlayerHoldCar>& GetHoldCar() const;
    const PlayerHoldCar* GetCarAll(int carId) const;
    bool GetCarExist(int carId) const;
    void AddCar(int id);
    void AddCar(int id, int weaponType, int weaponId);
    void CarEquipWeapon(int carId, int weaponType, int weaponId);
    // The selected car has weaponId fitted at any mount.
    bool GetCarWeapon(int weaponId) const;

    // ---- Weapons ----------------------------------------------------------------------------

    const std::vector<PlayerHoldWeapon>& GetHoldWeapon() const;
    const PlayerHoldWeapon* GetSpecificHoldWeapon(int weaponId) const;
    bool GetWeaponExist(int weaponId) const;
    // Appends at level 0 and sends AddWeapon, unless already owned.
    void AddWeapon(int weaponId, int weaponType);
    int GetWeaponReinforce(int weaponId) const;
    void SetWeaponReinforce(int weaponId);
    int TotalWeaponLevel() const;

    // ---- Fragments --------------------------------------------------------------------------

    const std::vector<PlayerCarDebri>& GetCarDebri() const;
    const std::vector<PlayerWeaponDebri>& GetWeaponDebri() const;
    int GetPlayerCarDebri(int carId) const;
    int GetPlayerWeaponDebri(int weaponId) const;
    void AddCarDebri(int carId, int debriNumber);
    void AddWeaponDebri(int weaponId, int debriNumber);
    void RemoveCarDebri(int carId);
    void RemoveWeaponDebri(int weaponId);

    // ---- Reveal flags -----------------------------------------------------------------------

    const ShowConfig& GetShow() const;
    const WeaponShow* GetWeaponShow(int weaponId) const;
    const carShow* GetcarShow(int carId) const;
    // Reveals the first unrevealed row of that weapon.
    void SetWeaponShow(int weaponId);
    // Reveals every row of that car.
    void SetCarShow(int carId);
    // Reveals the car once and tells the player (FoundNewCar with the id in the fragment slot).
    void UnlockCar(int carid);

    // ---- Settings and flags -----------------------------------------------------------------

    const std::optional<std::string>& GetName() const;
    void SetName(const std::string& name);
    const GameAudio& GetGameAudio() const;
    void SetGameAudio(bool on, AudioType type);
    bool GetIsShake() const;
    void SetIsShake(bool on);
    bool GetAdv() const;
    void BuyAdv();
    const std::vector<PlayerProperty>& GetProperty() const;
    // The property list itself, for PropertyManager which reads it live.
    std::vector<PlayerProperty>& GetPropertyList() { return data.property; }
    void SetProperty(int propertyType, int level);
    const ShoppingData& GetShoppingData() const;
    void SetShoppingData(const ShoppingData& shopping);
    const RollingData& GetRollTimes() const;
    void ChangeCoinRollTimes();
    void ChangeMatRollTime();

    // ---- Gates and stages -------------------------------------------------------------------

    const Gate& GetGate() const;
    int GetNumber() const;
    // Sets the gate; reaching gate 35 reveals car 10008, gate 65 car 10009.
    void NextGate(int gateNumber);
    // Sets stage and gate (50 when the gate is past the gate table) and clears the stage flags.
    void NextStage(int stage, int gateNumber);
    void SetGateShow(int num, GateType type);
    void Clear();
    void SeeBoos();
    void HasGetDebris();
    void SaveBeyondGateNum();
    void GetBeyondInfo(int& beGateNum, int& beStage) const;
    void SetFailBackTrue(bool failBack);
    void PlayerGameClear(bool playerClearGame);
    void Again(bool again);
    bool GetAgain() const;
    void Restart(bool restart);
    bool GetRestart() const;
    // Mark slot of gate n in its row of five.
    static int GateShowSlot(int num);

    // ---- Tutorial guide ---------------------------------------------------------------------

    // The last entry of that stage; a fresh (stage 0, not done) one, not added, when none.
    PlayerGuide GetGuideStage(int stage) const;
    void SetGuideStage(int stage);
    void NextGuiIndex();
    int GetGuideIndex() const;

    // ---- Calendar day -----------------------------------------------------------------------

    // Resets the daily draw counts when the local date has changed (either way).
    void CheckResetTheSaveTime();
    long long GetSaveTime() const;
    void ChangeSaveTime(long long todayTicks);
    void ResetCoinAndMatData();

    // ---- Tutorial tasks ---------------------------------------------------------------------

    NoobMissionUnlockCondition GetUnlockCondition() const;
    const std::vector<PlayerObtainNoobMissionReward>& GetHasObtain() const;
    void MarkObtain(int obtainIndex);
    long long GetPlayFirstLogonTime() const;
    // Whole seconds left in the task window, 0 once under a second is left.
    long long CompareCurrentTimeWithLimitTime() const;
    // The time server answered after the first run had started on the device clock: the first
    // logon moves with the clock, so the task window stays 18 h of the server's time.
    void ShiftFirstLogon(int64_t ticks);
    void PlayerCheckTask();
    bool DeterMindShowRedDot() const;

    // ---- Daily quest ------------------------------------------------------------------------

    void AddMissionCount();
    int GetMissionCount() const;
    void SetDailyQuestAward(bool received);
    bool GetDailyQuestAward() const;
    void DailyQuestReset();

    // ---- Mystery shop -----------------------------------------------------------------------

    // Renews the offer and the daily quest when a new shop day has begun.
    void MysteryShopRefresh();
    void CommodityRefresh();
    // A new offer from the stock: all of it up to 3 entries, else 3 distinct ones at random.
    std::vector<MysteryShopGoods> GetMysteryShopGoods() const;
    const std::vector<MysteryShopGoods>& GetGoods() const;
    const std::vector<MysteryShopWeaponDebri>& GetDebri() const;
    void BuyDelete(int id);
    void SetDebri(int id);
    int GetWeaponDebri(int weaponid) const;
    // Start of today's shop day: local midnight read as Unix seconds, minus 8 h.
    static long long MysteryShopDayStart();

    // ---- Bonus-round cool-down --------------------------------------------------------------

    void RefreshDay();
    int GetResidueTime() const;
    void SetResidueTime(int time);
    int GetInterestNumber() const;
    InterestEnum GetInterestEnum() const;
    void ChangeActivityInterest();

    // ---- Car-unlock chain -------------------------------------------------------------------

    void GetNextCarUnlock(int num);
    void GetNextCarUnlock();
    void NextTask();
    const CarUnlock* GetCarUnlock(int carId) const;
    const CarUnlock* GetCarUnlock() const;
    int GetUnlockCount() const;
    void SetUnlockCount();
    bool GetCompletion() const;

    // ---- World boss -------------------------------------------------------------------------

    int GetWorldBossHP() const;
    void SetWorldBossHP(int hp);
    void SetWorldBossDefeat();
    bool IsOpenWorldBoss() const;
    bool IsEndWorldBoss() const;
    int GetWorldCd() const;
    void ChallengeTimeReset(int cd);
    long long GetOpenWorldBoss() const;
    long long GetDefeatWorldBoss() const;
    void WorldBossCountDown();
    void WorldBossRefresh();

    // ---- State ------------------------------------------------------------------------------

    // The ten stored records.
    ShowConfig show;
    PlayerData data;
    TimeData time;
    ModifiedLine modifiedData;
    Interest interestData;
    TextJust testToSdjust;
    MysteryShop mysteryShop;
    WorldBossData worldBoss;
    DailyQuestMission mission;
    CarUnlockData unlockData;

    int obtainRewardcount = 4;   // tutorial-task reward slots

    // Payload slots: each write replaces the record; null until written.
    std::shared_ptr<NormalText> conText;
    std::shared_ptr<CoinMat> coinMatData;
    std::shared_ptr<DobbleReward> dobbleRewardData;
    std::shared_ptr<Fragment> fragmentData;
    std::shared_ptr<WeaponCarBuff> weaponCarBuffData;

private:
    // First-run values.
    void ShowInit();
    void PlayerDataInit();
    void TimeDataInit();
    void TextJustInit();
    void InterestFile();
    void MysteryShopInit();
    void WorldBossInit();
    void CarUnlockInit();

    // Merges a loaded show record with the table: rows the save lacks are appended.
    void MergeShow(const ShowConfig& table);
    // Held cars and weapons are always revealed.
    void RevealHeld();
    // Loaded lists that must have a fixed length get it.
    void NormaliseLoadedPlayer();
    // Every loaded number brought into its range (money, material, gates, times in the years
    // 1970 to 9999), one line for each that was not, so no later sum overflows.
    void ClampLoadedRecords();
    bool IsTaskComplete(int slot) const;
};
