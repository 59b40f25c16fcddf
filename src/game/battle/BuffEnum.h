#pragma once

// The buff kinds: the ids of the Buff table and of the weapons' buff and special attributes.
// The enumerators keep the game's own Chinese identifiers; the English names are the table's.
enum class BuffEnum {
    中毒 = 1,        // poisoning, damage over time
    燃烧 = 2,        // burning, damage over time
    流血 = 3,        // bleeding, damage over time
    重力减少 = 4,    // lowered gravity (table entry only)
    固定中毒 = 5,    // fixed poisoning, damage over time
    固定燃烧 = 6,    // fixed burning, damage over time
    固定流血 = 7,    // fixed bleeding, damage over time
    攻击上升 = 8,    // attack up: timed, stacking
    防御上升 = 9,    // defence up: timed, stacking
    速度上升 = 10,   // speed up (table entry only)
    治愈 = 11,       // heal: instant
    持续治疗 = 12,   // heal over time (table entry only)
    防御下降 = 13,   // defence down: timed, refreshable per weapon
    攻击下降 = 14,   // attack down: timed, refreshable per weapon
    速度下降 = 15,   // speed down (table entry only)
    重伤 = 16,       // grievous wound (table entry only)
    减伤 = 17,       // damage reduction: whole fight, no icon
    近战反伤 = 18,   // melee reflection: whole fight, no icon
    远战反伤 = 19,   // ranged reflection: whole fight, permanent icon
    反伤 = 20,       // reflection (table entry only)
    抗火 = 21,       // fire resistance (table entry only)
    抗毒 = 22,       // poison resistance (table entry only)
    抗流血 = 23,     // bleeding resistance (table entry only)
    真实伤害 = 24,   // true damage, no icon
};

constexpr int kBuffEnumCount = 24;

// The declared name of a kind ("中毒"), or "" for a value outside 1..24.
constexpr const char* BuffEnumName(BuffEnum kind) {
    constexpr const char* names[kBuffEnumCount] = {
        "中毒", "燃烧", "流血", "重力减少", "固定中毒", "固定燃烧", "固定流血", "攻击上升",
        "防御上升", "速度上升", "治愈", "持续治疗", "防御下降", "攻击下降", "速度下降", "重伤",
        "减伤", "近战反伤", "远战反伤", "反伤", "抗火", "抗毒", "抗流血", "真实伤害",
    };
    const int value = static_cast<int>(kind);
    return value >= 1 && value <= kBuffEnumCount ? names[value - 1] : "";
}
