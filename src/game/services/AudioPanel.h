/*
 * Pairs a numbered list of clips with a table of their resource names and converts one into the
 * other. The enum's number is the index into the table, so the two must change together. Both are
 * fixed at compile time: the lookup allocates nothing, and the views it returns stay valid for the
 * whole run.
 */
#pragma once

#include <array>
#include <string_view>

// Every clip of the game; the name is also the clip's resource name in the folder "Audio".
enum class AudioPanel {
    // The numbers run from 0 without gaps because they serve as indices; a new clip goes at the
    // end here and in the table, and the array size grows with it.
    Background = 0,
    Battle = 1,
    Victory = 2,
    Explode = 3,
    Strengthen = 4,
    Upgrade = 5,
    Button = 6,
    ATK_10004 = 7,
    ATK_50001 = 8,
    ATK_50003 = 9,
    ATK_50004 = 10,
    ATK_60001 = 11,
    ATK_60002 = 12,
    ATK_60003 = 13,
    Cash_20001 = 14,
    ATK_30001 = 15,
    dudio_10009_ATK = 16,
    dudio_10009_Hit = 17,
    ATK_11001 = 18,
    ATK_60004 = 19,
    ATK_60005 = 20,
    dudio_60005_Hit = 21,
    dudio_70004_ATK = 22,
    dudio_70004_Hit = 23,
    dudio_70005_ATk = 24,
    dudio_70005_Hit = 25,
    buff_Atk = 26,
    Transition = 27,
    Equipmentsound = 28,
    Buy = 29,
    dudio_20003_Out = 30,
    dudio_20003_Eat = 31,
    dudio_60007_ATK = 32,
    Transformation = 33,
};

// Entry 14 is "Cash_20001", matching Cash_20001 = 14. The compiler rejects too many entries, but
// it accepts a wrong order, and missing ones become empty names at the end.
inline constexpr std::array<std::string_view, 34> AudioPanelNames = {
    "Background",      "Battle",          "Victory",         "Explode",         "Strengthen",
    "Upgrade",         "Button",          "ATK_10004",       "ATK_50001",       "ATK_50003",
    "ATK_50004",       "ATK_60001",       "ATK_60002",       "ATK_60003",       "Cash_20001",
    "ATK_30001",       "dudio_10009_ATK", "dudio_10009_Hit", "ATK_11001",       "ATK_60004",
    "ATK_60005",       "dudio_60005_Hit", "dudio_70004_ATK", "dudio_70004_Hit", "dudio_70005_ATk",
    "dudio_70005_Hit", "buff_Atk",        "Transition",      "Equipmentsound",  "Buy",
    "dudio_20003_Out", "dudio_20003_Eat", "dudio_60007_ATK", "Transformation",
};

// The clip's resource name; empty for a value outside the list.
inline std::string_view AudioPanelName(AudioPanel value) {
    // The unsigned cast turns a negative value into a huge one, so a single comparison covers both
    // ends: 33 gives "Transformation", 34 and -1 give an empty view.
    const auto index = static_cast<size_t>(value);
    return index < AudioPanelNames.size() ? AudioPanelNames[index] : std::string_view();
}
