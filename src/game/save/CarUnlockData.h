#pragma once

#include "game/data/CarConfig.h"

#include <vector>

// Vibration setting and the car-unlock task chain (copied from the car table on the first run).
struct CarUnlockData {
    bool isShake = false;                 // vibration on
    int unlockCount = 0;                  // wins towards the open task
    bool isFinish = false;                // the chain is finished
    std::vector<CarUnlock> carUnlock;
};
