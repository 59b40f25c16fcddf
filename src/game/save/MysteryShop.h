#pragma once

#include <vector>

// A weapon the mystery shop may still offer.
struct MysteryShopAllId {
    int id = 0;        // weapon id
    int buyType = 0;   // 0 money, 1 videos, 2 either
};

// A weapon of today's offer.
struct MysteryShopGoods {
    int id = 0;
    int buyType = 0;   // 0 money, 1 videos
    bool isBuy = false;
};

// Videos watched today for one weapon.
struct MysteryShopWeaponDebri {
    int id = 0;
    int number = 0;
};

// The daily mystery shop.
struct MysteryShop {
    long long data = 0;                           // s, start of the current shop day
    std::vector<MysteryShopAllId> all;            // the stock
    std::vector<MysteryShopGoods> goods;          // today's offer
    std::vector<MysteryShopWeaponDebri> debris;   // today's video counts
};
