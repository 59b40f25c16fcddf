#pragma once

#include <array>
#include <string_view>

// The sound sources (players) of the game, one child of the "Audio" scene object each, named as
// the value. The misspellings are the sources' names and stay.
enum class AudioSourcePanel {
    BackgroundMusic = 0,
    BattleMusic = 1,
    UpgradeSound = 2,
    StrengthenSound = 3,
    PurchaseSound = 4,
    ButtonSound = 5,
    VictorySound = 6,
    FailureSound = 7,
    PlayerFrontSound = 8,
    PlayerRoofSound = 9,
    EnemyFrontSound = 10,
    EnemyRoofSound = 11,
    ExplodeSound = 12,
    PlayerHitSound = 13,
    EnemyHitSound = 14,
    PlayerRearSound = 15,
    EnemyReaarSound = 16,
    Transition = 17,
    Equipmentsound = 18,
    Buy = 19,
    ActivityOut = 20,
    ActivityEat = 21,
    PlayerRearHitSound = 22,
    EnemyReaarHitSound = 23,
    EnemyBossWeaponSound = 24,
    TransformationSound = 25,
};

inline constexpr std::array<std::string_view, 26> AudioSourcePanelNames = {
    "BackgroundMusic", "BattleMusic",      "UpgradeSound",       "StrengthenSound",    "PurchaseSound",
    "ButtonSound",     "VictorySound",     "FailureSound",       "PlayerFrontSound",   "PlayerRoofSound",
    "EnemyFrontSound", "EnemyRoofSound",   "ExplodeSound",       "PlayerHitSound",     "EnemyHitSound",
    "PlayerRearSound", "EnemyReaarSound",  "Transition",         "Equipmentsound",     "Buy",
    "ActivityOut",     "ActivityEat",      "PlayerRearHitSound", "EnemyReaarHitSound", "EnemyBossWeaponSound",
    "TransformationSound",
};

// The source's name; empty for a value outside the list.
inline std::string_view AudioSourcePanelName(AudioSourcePanel value) {
    const auto index = static_cast<size_t>(value);
    return index < AudioSourcePanelNames.size() ? AudioSourcePanelNames[index] : std::string_view();
}
