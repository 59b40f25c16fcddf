#pragma once

// How a hit was dealt; picks which reflection of the victim answers it.
enum class TheInjuryType {
    None = 0,         // no reflection (the arena turret)
    Infighting = 1,   // melee
    Remote = 2,       // ranged
};
