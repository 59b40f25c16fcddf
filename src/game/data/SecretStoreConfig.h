#pragma once

#include <string>
#include <vector>

// One item of the mystery shop's stock.
struct secretStoren {
    int id = 0;           // weapon id
    int buyType = 0;      // 0 money, 1 videos
    int moneyPrice = 0;   // coins
    int videoPrice = 0;   // rewarded videos needed
    int label = 0;
    std::string labelIcon{};   // label sprite on the item
};

// Root of "SecretStoreConfig".
struct SecretStoreConfig {
    std::vector<secretStoren> SecretStoren{};
};
