/*
 * Keeps the player's position in gates and stages, the tutorial steps and the last calendar day
 * seen, all in the saved data record. Moving to another gate or stage overwrites the current
 * position, while a second pair of fields holds a copy taken on request. CheckResetTheSaveTime
 * compares the local date with the stored one and clears the roll counters when they differ.
 */
#include "game/save/PlayerDataManager.h"

#include "game/data/ConfigManager.h"
#include "game/save/DateTime.h"

#include <algorithm>

// Gates and stages, the tutorial guide, and the calendar day.

// ---- Gates and stages ---------------------------------------------------------------------------

const Gate& PlayerDataManager::GetGate() const {
    return data.gate;
}

int PlayerDataManager::GetNumber() const {
    return data.gate.gateNumber;
}

void PlayerDataManager::NextGate(int gateNumber) {
    data.gate.gateNumber = gateNumber;
    // The match is exact, so jumping past 35 or 65 reveals no car here. UnlockCar ignores a car
    // that is already revealed.
    if (gateNumber == 35) {
        UnlockCar(10008);
    } else if (gateNumber == 65) {
        UnlockCar(10009);
    }
}

void PlayerDataManager::NextStage(int stage, int gateNumber) {
    const size_t rows = ConfigManager::Initial()->ConfigCheck.checkPoin.size();
    data.gate.stage = stage;
    // A gate past the last table row falls back to 50: with 60 rows, 60 stays and 61 becomes 50.
    // The max keeps a negative number from turning into a huge unsigned value.
    data.gate.gateNumber = static_cast<size_t>(std::max(gateNumber, 0)) > rows ? 50 : gateNumber;
    data.gate.seeBoos = false;
    data.gate.getDebris = false;
    data.gate.failBack = false;
}

int PlayerDataManager::GateShowSlot(int num) {
    // Gates are shown in rows of five: 1 gives slot 0, 4 gives slot 3, and both 5 and 10 give slot
    // 4.
    const int inRow = num % 5;
    return inRow == 0 ? 4 : inRow - 1;
}

void PlayerDataManager::SetGateShow(int num, GateType type) {
    const int slot = GateShowSlot(num);
    if (slot >= 0 && static_cast<size_t>(slot) < data.gate.show.size()) {
        data.gate.show[static_cast<size_t>(slot)].gate = static_cast<int>(type);
    }
}

void PlayerDataManager::Clear() {
    for (GateShow& mark : data.gate.show) {
        mark.gate = static_cast<int>(GateType::Done);
    }
}

void PlayerDataManager::SeeBoos() {
    data.gate.seeBoos = true;
}

void PlayerDataManager::HasGetDebris() {
    data.gate.getDebris = true;
}

void PlayerDataManager::SaveBeyondGateNum() {
    data.gate.beyondStage = data.gate.stage;
    data.gate.beyondGateNumber = data.gate.gateNumber;
}

void PlayerDataManager::GetBeyondInfo(int& beGateNum, int& beStage) const {
    beGateNum = data.gate.beyondGateNumber;
    beStage = data.gate.beyondStage;
}

void PlayerDataManager::SetFailBackTrue(bool failBack) {
    data.gate.failBack = failBack;
}

void PlayerDataManager::PlayerGameClear(bool playerClearGame) {
    data.gate.gameClear = playerClearGame;
}

void PlayerDataManager::Again(bool again) {
    data.isAgain = again;
}

bool PlayerDataManager::GetAgain() const {
    return data.isAgain;
}

void PlayerDataManager::Restart(bool restart) {
    data.isRestart = restart;
}

bool PlayerDataManager::GetRestart() const {
    return data.isRestart;
}

// ---- Tutorial guide -----------------------------------------------------------------------------

PlayerGuide PlayerDataManager::GetGuideStage(int stage) const {
    // Searched from the back, so the last of several rows for one stage wins.
    for (auto it = data.playerGuide.rbegin(); it != data.playerGuide.rend(); ++it) {
        if (it->guiStage == stage) {
            return *it;
        }
    }
    return PlayerGuide{};
}

void PlayerDataManager::SetGuideStage(int stage) {
    for (PlayerGuide& guide : data.playerGuide) {
        if (guide.guiStage == stage) {
            guide.hasDown = true;
        }
    }
}

void PlayerDataManager::NextGuiIndex() {
    ++data.guideIndex.guiIndex;
}

int PlayerDataManager::GetGuideIndex() const {
    return data.guideIndex.guiIndex;
}

// ---- Calendar day -------------------------------------------------------------------------------

void PlayerDataManager::CheckResetTheSaveTime() {
    const long long today = DateTime::LocalNow().Date().ticks;
    // Any difference counts, so a clock set back to an earlier day also resets the counters.
    if (today != GetSaveTime()) {
        ChangeSaveTime(today);
        ResetCoinAndMatData();
    }
}

long long PlayerDataManager::GetSaveTime() const {
    return data.resetTime.savedTime;
}

void PlayerDataManager::ChangeSaveTime(long long todayTicks) {
    // The date is held in two records, which must change together.
    data.resetTime.savedTime = todayTicks;
    time._resetTime.savedTime = todayTicks;
}

void PlayerDataManager::ResetCoinAndMatData() {
    data.rollingData.rollCoins = 0;
    data.rollingData.rollMat = 0;
}
