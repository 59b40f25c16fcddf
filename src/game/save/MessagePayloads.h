#pragma once

#include <cstdint>
#include <string>

// Data for the popups, put into PlayerDataManager's slots before the message is sent.

struct NormalText {
    std::string context;
};

struct CoinMat {
    int value = 0;
    uint8_t imageType = 0;   // 1 coin icon, 2 material icon
};

struct DobbleReward {
    int coinValue = 0;
    int matValue = 0;
};

struct Fragment {
    std::string iconName;
    int awardId = 0;
    int awardType = 0;
};

struct WeaponCarBuff {
    std::string discri;
    std::string imageName;
    int value = 0;
};
