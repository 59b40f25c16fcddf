#pragma once

#include <string>
#include <vector>

// A buff a support weapon casts.
struct BuffAttributes {
    int id = 0;         // Buff.id
    int duration = 0;   // seconds
};

// A support (Rear) weapon.
struct BuffWeapon {
    int _id = 0;
    int buffType = 0;
    float cd = 0.0f;           // seconds between casts
    std::string introduce{};     // "null": no description
    std::vector<BuffAttributes> buffAttributes{};
};

// A weapon's special effect.
struct SpecialAttributes {
    int id = 0;              // effect kind (a BuffEnum value)
    int value = 0;           // strength: percent, or damage for poison kinds
    float duration = 0.0f;   // seconds
    int probability = 0;     // percent chance per hit
};

// An attacking weapon's special attributes.
struct Weapon {
    int _id = 0;
    int special = 0;           // non-zero: specialAttributes applies
    std::string introduce{};     // "null": no description
    std::vector<SpecialAttributes> specialAttributes{};
};

// How a weapon is obtained, in garage order.
struct BuyWeapon {
    int _id = 0;
    int purchase = 0;   // 0 owned from the start, 1 money, 2 videos (as fragments), 3 reached gate
    int price = 0;      // money (1), fragments (2) or gate number (3)
};

// Root of "WeaponConfig".
struct WeaponConfig {
    std::vector<BuffWeapon> buffWeapon{};
    std::vector<Weapon> weapon{};
    std::vector<BuyWeapon> buyWeapon{};
};
