/*
 * Runs the parts of the save that depend on time or on step-by-step progress: tutorial tasks, the
 * daily quest, the mystery shop, the bonus-round wait, the car-unlock chain and the world boss.
 * The timers have no thread of their own; they move when a refresh or countdown method is called
 * and compares the current time with a stored one. Wait times are kept as seconds left plus the
 * moment they were last brought up to date, so both must be written together. The shop refresh
 * also starts a new daily quest, and the car chain relies on the list of owned cars to decide
 * which task is open.
 */
#include "game/save/PlayerDataManager.h"

#include "game/app/CountdownManager.h"
#include "game/save/DateTime.h"
#include "game/save/NetworkTime.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Random.h"

#include <algorithm>
#include <cstdio>
#include <SDL_log.h>

// Tutorial tasks, daily quest, mystery shop, bonus-round cool-down, car-unlock chain, world boss.

// ---- Tutorial tasks -----------------------------------------------------------------------------

NoobMissionUnlockCondition PlayerDataManager::GetUnlockCondition() const {
    // The thresholds are the defaults of the type, built afresh on each call, and do not come from
    // the save.
    return NoobMissionUnlockCondition{};
}

const std::vector<PlayerObtainNoobMissionReward>& PlayerDataManager::GetHasObtain() const {
    return data.obtainReward;
}

void PlayerDataManager::MarkObtain(int obtainIndex) {
    if (obtainIndex >= 0 && static_cast<size_t>(obtainIndex) < data.obtainReward.size()) {
        data.obtainReward[static_cast<size_t>(obtainIndex)].hasGetReward = true;
    }
}

long long PlayerDataManager::GetPlayFirstLogonTime() const {
    return data.firstLogon.firstLogonTime;
}

// Moves the time in both records by the same amount so that they stay equal in step; a negative
// value brings the deadline closer.
void PlayerDataManager::ShiftFirstLogon(int64_t ticks) {
    data.firstLogon.firstLogonTime += ticks;
    time._firstLogon.firstLogonTime += ticks;
}

long long PlayerDataManager::CompareCurrentTimeWithLimitTime() const {
    // The stored time serves as a deadline here. Ticks are divided down to whole seconds and the
    // fraction is dropped, so half a second left already reads as 0, and a passed deadline reads
    // as 0 too.
    const long long left = (data.firstLogon.firstLogonTime - NetworkTime::GetInstance()->GetCurrentTime().ticks) /
                           DateTime::TicksPerSecond;
    return std::max(left, 0LL);
}

bool PlayerDataManager::IsTaskComplete(int slot) const {
    const NoobMissionUnlockCondition condition = GetUnlockCondition();
    // Slots 0 and 2 compare the number of owned weapons and cars with the thresholds, slot 1 waits
    // for the deadline to pass, and slot 3 needs stage 4 or later. Any other slot counts as not
    // complete.
    switch (slot) {
    case 0:
        return static_cast<int>(data.holdWeapon.size()) >= condition.getMatWeaponNumRequire;
    case 1:
        return CompareCurrentTimeWithLimitTime() <= 0;
    case 2:
        return static_cast<int>(data.holdCar.size()) >= condition.getCoinsWeaponNumRequire;
    case 3:
        return data.gate.stage >= 4;
    default:
        return false;
    }
}

void PlayerDataManager::PlayerCheckTask() {
    for (int slot = 0; slot < 4 && static_cast<size_t>(slot) < data.obtainReward.size(); ++slot) {
        PlayerObtainNoobMissionReward& reward = data.obtainReward[static_cast<size_t>(slot)];
        // Slot 3 is marked as seen only while its reward is unclaimed; the other slots are marked
        // once complete, claimed or not.
        if (IsTaskComplete(slot) && (slot != 3 || !reward.hasGetReward)) {
            reward.playerHasCheck = true;
        }
    }
}

bool PlayerDataManager::DeterMindShowRedDot() const {
    bool show = false;
    for (int slot = 0; slot < 4 && static_cast<size_t>(slot) < data.obtainReward.size(); ++slot) {
        const PlayerObtainNoobMissionReward& reward = data.obtainReward[static_cast<size_t>(slot)];
        // The dot needs a task that is complete, unclaimed and not yet seen. PlayerCheckTask sets
        // the seen flag, which is what puts the dot out without a claim.
        if (IsTaskComplete(slot) && !reward.hasGetReward && !reward.playerHasCheck) {
            show = true;
        }
    }
    return show;
}

// ---- Daily quest --------------------------------------------------------------------------------

void PlayerDataManager::AddMissionCount() {
    ++mission.count;
    // The count goes on rising past the target, and the complete flag stays set until
    // DailyQuestReset.
    if (mission.count >= DailyQuestFights) {
        mission.isComplete = true;
    }
}

int PlayerDataManager::GetMissionCount() const {
    return mission.count;
}

void PlayerDataManager::SetDailyQuestAward(bool received) {
    mission.isReceive = received;
}

bool PlayerDataManager::GetDailyQuestAward() const {
    return mission.isReceive;
}

void PlayerDataManager::DailyQuestReset() {
    // Replacing the whole record resets the count, the complete flag and the award flag in one go.
    mission = DailyQuestMission{};
}

// ---- Mystery shop -------------------------------------------------------------------------------

long long PlayerDataManager::MysteryShopDayStart() {
    return CountdownManager::DateTimeToUnixTimestamp(DateTime::LocalNow().Date()) - 28800;
}

void PlayerDataManager::MysteryShopRefresh() {
    if (mysteryShop.all.empty()) {
        return;
    }
    const long long dayStart = MysteryShopDayStart();
    // A refresh needs a gap of at least 86400 seconds between day starts, which is one full day. A
    // second call on the same day gives 0, and a clock set back gives a negative gap, so neither
    // redraws the goods.
    if (dayStart - mysteryShop.data > 86399) {
        // Today's start is stored rather than the old value plus a day, so several missed days
        // lead to a single refresh.
        mysteryShop.data = dayStart;
        CommodityRefresh();
        DailyQuestReset();
    }
    // Set on every call that gets this far, even when the goods stay as they are, so that the
    // countdown starts from the stored day.
    CountdownManager::beginDate = mysteryShop.data;
}

void PlayerDataManager::CommodityRefresh() {
    // The new offer replaces the old one along with its bought marks, and the debris counted since
    // the last refresh is dropped.
    mysteryShop.goods = GetMysteryShopGoods();
    mysteryShop.debris.clear();
}

std::vector<MysteryShopGoods> PlayerDataManager::GetMysteryShopGoods() const {
    const std::vector<MysteryShopAllId>& stock = mysteryShop.all;
    std::vector<const MysteryShopAllId*> picked;
    // With three entries or fewer there is nothing to choose, so all are offered in stock order.
    if (stock.size() <= 3) {
        for (const MysteryShopAllId& entry : stock) {
            picked.push_back(&entry);
        }
    } else {
        // Draws three different entries by removing each pick from a list of pointers. The
        // pointers refer to the stock itself, which must not change until the goods are built.
        std::vector<const MysteryShopAllId*> left;
        for (const MysteryShopAllId& entry : stock) {
            left.push_back(&entry);
        }
        for (int i = 0; i < 3; ++i) {
            // This relies on Range leaving out its upper bound; otherwise the index could land one
            // past the end.
            const int index = rt::Random::Range(0, static_cast<int>(left.size()));
            picked.push_back(left[static_cast<size_t>(index)]);
            left.erase(left.begin() + index);
        }
    }

    // At most one "either" entry of an offer comes out as videos.
    bool eitherGaveVideos = false;
    std::vector<MysteryShopGoods> goods;
    for (const MysteryShopAllId* entry : picked) {
        int buyType = 0;
        // Type 1 stays 1, type 2 is settled by a draw of 0 or 1, and anything else becomes 0. With
        // two entries of type 2, a first draw of 1 forces the second to 0, while a first draw of 0
        // lets the second draw as well.
        if (entry->buyType == 1) {
            buyType = 1;
        } else if (entry->buyType == 2 && !eitherGaveVideos) {
            buyType = rt::Random::Range(0, 2);
            eitherGaveVideos = buyType == 1;
        }
        goods.push_back(MysteryShopGoods{entry->id, buyType, false});
    }
    return goods;
}

const std::vector<MysteryShopGoods>& PlayerDataManager::GetGoods() const {
    return mysteryShop.goods;
}

const std::vector<MysteryShopWeaponDebri>& PlayerDataManager::GetDebri() const {
    return mysteryShop.debris;
}

void PlayerDataManager::BuyDelete(int id) {
    const auto stock = std::find_if(mysteryShop.all.begin(), mysteryShop.all.end(),
                                    [&](const MysteryShopAllId& e) { return e.id == id; });
    // Taking the entry out of the stock keeps it from being drawn on later days. The current offer
    // keeps its row, marked as bought, so the goods list does not shrink.
    if (stock != mysteryShop.all.end()) {
        mysteryShop.all.erase(stock);
    }
    const auto offer = std::find_if(mysteryShop.goods.begin(), mysteryShop.goods.end(),
                                    [&](const MysteryShopGoods& g) { return g.id == id; });
    if (offer != mysteryShop.goods.end()) {
        offer->isBuy = true;
    }
}

void PlayerDataManager::SetDebri(int id) {
    const auto entry = std::find_if(mysteryShop.debris.begin(), mysteryShop.debris.end(),
                                    [&](const MysteryShopWeaponDebri& d) { return d.id == id; });
    // One row is kept per id: the first call adds it with 1 and each later call raises it by one.
    if (entry != mysteryShop.debris.end()) {
        ++entry->number;
    } else {
        mysteryShop.debris.push_back(MysteryShopWeaponDebri{id, 1});
    }
}

int PlayerDataManager::GetWeaponDebri(int weaponid) const {
    int number = 0;
    for (const MysteryShopWeaponDebri& entry : mysteryShop.debris) {
        if (entry.id == weaponid) {
            number = entry.number;
        }
    }
    return number;
}

// ---- Bonus-round cool-down ----------------------------------------------------------------------

void PlayerDataManager::RefreshDay() {
    const long long now = rt::Clock::UtcNowUnix();
    // A clock set back neither adds to nor takes from the wait.
    const long long elapsed = std::max(now - interestData.recordTime, 0LL);
    // The record moves to the current time even after a clock set back, so the next call measures
    // from the new clock.
    interestData.recordTime = now;
    // With 100 seconds left, 30 elapsed leave 70 and 150 elapsed leave 0. The test also ensures
    // that the elapsed time fits an int before the cast.
    if (elapsed < interestData.residueTime) {
        interestData.residueTime -= static_cast<int>(elapsed);
    } else {
        interestData.residueTime = 0;
    }
}

int PlayerDataManager::GetResidueTime() const {
    return interestData.residueTime;
}

void PlayerDataManager::SetResidueTime(int time) {
    interestData.residueTime = time;
    // Starting a wait caps the number at 30; clearing the wait with 0 leaves it alone.
    if (time != 0 && interestData.number > 30) {
        interestData.number = 30;
    }
}

int PlayerDataManager::GetInterestNumber() const {
    return interestData.number;
}

InterestEnum PlayerDataManager::GetInterestEnum() const {
    return static_cast<InterestEnum>(interestData.interest);
}

void PlayerDataManager::ChangeActivityInterest() {
    // Switches between two activities; any stored value other than Money turns into Money.
    interestData.interest = static_cast<int>(GetInterestEnum() == InterestEnum::Money ? InterestEnum::Strengthen
                                                                                       : InterestEnum::Money);
}

// ---- Car-unlock chain ---------------------------------------------------------------------------

void PlayerDataManager::GetNextCarUnlock(int num) {
    std::vector<CarUnlock>& chain = unlockData.carUnlock;
    // A chain that loops back on itself through owned cars would never reach -1.
    size_t steps = 0;
    // Walks the chain from the given task, closing those whose car is already owned, and opens the
    // first one whose car is not. Reaching -1 means no car is left to unlock, and the chain is
    // marked finished. An id without a row ends the walk with the finish flag untouched.
    while (num != -1) {
        const auto row =
            std::find_if(chain.begin(), chain.end(), [&](const CarUnlock& task) { return task.taskId == num; });
        if (row == chain.end()) {
            return;
        }
        if (!GetCarExist(row->carId)) {
            row->openTask = true;
            return;
        }
        row->openTask = false;
        num = row->nextTaskId;
        // A chain of three rows can take three steps without a repeat, so a fourth proves a loop.
        if (++steps > chain.size()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "save: the car-unlock chain loops at task %d; treated as finished", num);
            break;
        }
    }
    unlockData.isFinish = true;
}

void PlayerDataManager::GetNextCarUnlock() {
    for (CarUnlock& task : unlockData.carUnlock) {
        if (task.openTask) {
            // The open task is closed before the walk goes on, so that two tasks are not open at
            // once. The return matters too: the walk may open a later row, which this loop would
            // otherwise reach and close again.
            task.openTask = false;
            GetNextCarUnlock(task.nextTaskId);
            return;
        }
    }
    // With no open task, the walk starts from task 0.
    GetNextCarUnlock(0);
}

void PlayerDataManager::NextTask() {
    // The count belongs to the current task, so it starts again at 0 before the next one opens.
    unlockData.unlockCount = 0;
    GetNextCarUnlock();
}

const CarUnlock* PlayerDataManager::GetCarUnlock(int carId) const {
    const auto& chain = unlockData.carUnlock;
    const auto row = std::find_if(chain.begin(), chain.end(), [&](const CarUnlock& t) { return t.carId == carId; });
    return row != chain.end() ? &*row : nullptr;
}

const CarUnlock* PlayerDataManager::GetCarUnlock() const {
    const auto& chain = unlockData.carUnlock;
    const auto row = std::find_if(chain.begin(), chain.end(), [](const CarUnlock& t) { return t.openTask; });
    // Points into the chain itself, so the result must not be kept across a change to the list.
    // Null means that no task is open.
    return row != chain.end() ? &*row : nullptr;
}

int PlayerDataManager::GetUnlockCount() const {
    return unlockData.unlockCount;
}

void PlayerDataManager::SetUnlockCount() {
    ++unlockData.unlockCount;
}

bool PlayerDataManager::GetCompletion() const {
    return unlockData.isFinish;
}

// ---- World boss ---------------------------------------------------------------------------------

int PlayerDataManager::GetWorldBossHP() const {
    return worldBoss.hp;
}

void PlayerDataManager::SetWorldBossHP(int hp) {
    worldBoss.hp = hp;
}

void PlayerDataManager::SetWorldBossDefeat() {
    worldBoss.isEndBoss = true;
}

bool PlayerDataManager::IsOpenWorldBoss() const {
    return worldBoss.isOpenBoss;
}

bool PlayerDataManager::IsEndWorldBoss() const {
    return worldBoss.isEndBoss;
}

int PlayerDataManager::GetWorldCd() const {
    return worldBoss.cd;
}

void PlayerDataManager::ChallengeTimeReset(int cd) {
    worldBoss.cd = cd;
    // Stamped together with the new value, so that the next run-down does not also take off time
    // from before the reset.
    worldBoss.recordTime = rt::Clock::UtcNowUnix();
}

long long PlayerDataManager::GetOpenWorldBoss() const {
    // The stored span counts from the logon time: a span of 600 with 200 seconds gone leaves 400.
    const long long left = worldBoss.openBossRemainingTimeOn - (rt::Clock::UtcNowUnix() - worldBoss.logonTime);
    return std::max(left, 0LL);
}

long long PlayerDataManager::GetDefeatWorldBoss() const {
    const long long left = worldBoss.defeatBoosRemainingTimeOn - (rt::Clock::UtcNowUnix() - worldBoss.logonTime);
    return std::max(left, 0LL);
}

namespace {

// The cool-down runs down in real time; a clock set back does not add to it.
void RunDownCoolDown(WorldBossData& boss, long long now) {
    // With 50 left and 20 elapsed the result is 30; it stops at 0. Moving the record time on keeps
    // the same seconds from being taken off twice.
    const long long elapsed = std::max(now - boss.recordTime, 0LL);
    boss.recordTime = now;
    boss.cd = static_cast<int>(std::max<long long>(boss.cd - elapsed, 0));
}

} // namespace

void PlayerDataManager::WorldBossCountDown() {
    // The end flag is final for this method and for WorldBossRefresh; neither one clears it.
    if (worldBoss.isEndBoss) {
        return;
    }
    const long long now = rt::Clock::UtcNowUnix();
    if (!worldBoss.isOpenBoss) {
        if (now - worldBoss.logonTime >= worldBoss.openBossRemainingTimeOn) {
            worldBoss.isOpenBoss = true;
        }
    }
    // Tested again rather than joined with an else, so a boss opened just above also gets its
    // cool-down and end checks in the same call.
    if (worldBoss.isOpenBoss) {
        RunDownCoolDown(worldBoss, now);
        if (now - worldBoss.logonTime >= worldBoss.defeatBoosRemainingTimeOn) {
            worldBoss.isEndBoss = true;
        }
    }
}

void PlayerDataManager::WorldBossRefresh() {
    if (worldBoss.isEndBoss) {
        return;
    }
    const long long now = rt::Clock::UtcNowUnix();
    // The end is checked before the opening, so a player who was away through the whole event goes
    // straight to ended. Both flags are then set, as if the boss had opened in between.
    if (now - worldBoss.logonTime >= worldBoss.defeatBoosRemainingTimeOn) {
        worldBoss.isEndBoss = true;
        worldBoss.isOpenBoss = true;
        return;
    }
    if (worldBoss.isOpenBoss) {
        // Unlike WorldBossCountDown, a boss that opens in this call has its cool-down left for the
        // next one.
        RunDownCoolDown(worldBoss, now);
        return;
    }
    if (now - worldBoss.logonTime >= worldBoss.openBossRemainingTimeOn) {
        worldBoss.isOpenBoss = true;
    }
}
