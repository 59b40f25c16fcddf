#pragma once

#include "game/data/CarConfig.h"

#include <array>
#include <vector>

// What the autoplay bot fits and strengthens in the garage, and which car it drives: the choice
// of a player who reads the numbers the garage shows. Every weapon is valued as damage per second
// against the coming enemy (its attack per hit less the enemy's defence, times how often it
// hits); a support weapon as the health per second it heals or saves, or the damage it adds. A
// car is valued as its effective health times the damage of the best weapons its mount points
// take (the damage weighted more, fights being on a clock). Plain data in, a choice out: the bot reads the tables, this decides.
namespace GarageChoice {

// Mount slots as a car's equipment stores them: 0 Front, 1 Roof, 2 Rear (types 2 and 3).
constexpr int kSlots = 3;
int SlotOf(int weaponType);

// One support effect of a Rear weapon: a buff kind (BuffEnum value) and its seconds.
struct Effect {
    int kind = 0;
    float seconds = 0.0f;
};

// A held weapon at some level.
struct Weapon {
    int id = 0;
    int type = 0;        // 0 Front, 1 Roof, 2 Rear (value in percent), 3 special Rear (damage)
    float value = 0.0f;  // attack per hit, or the buff weapon's value at this level
    float cd = 0.0f;     // Rear weapons: seconds between uses
    std::vector<Effect> effects;   // Rear weapons: what a use does
};

// Who the weapons are used for and against.
struct Fight {
    float enemyDefense = 0.0f;   // taken off every ordinary hit
    float life = 1000.0f;        // the player's car's health (for heals)
    float defense = 5.0f;        // the player's car's defence (for defence buffs)
};

// Hits a second of a Front or Roof weapon while it reaches the rival; 0 for an unknown id.
float HitsPerSecond(int weaponId);

// Damage (or health) per second a weapon is worth in `fight`; `offence` is the damage per second
// of the Front and Roof weapons beside it (what an attack buff raises).
float Score(const Weapon& weapon, const Fight& fight, float offence);

// The best held weapon for each slot the mount points offer (0 where none fits): Front and Roof
// first, then the Rear weapon with their damage known.
std::array<int, kSlots> BestFit(const std::vector<Weapon>& held, const PointType& points, const Fight& fight);

// The summed score of a fit.
float FitScore(const std::vector<Weapon>& held, const std::array<int, kSlots>& fit, const Fight& fight);

// A car the player holds, with its values after the home upgrades.
struct Car {
    int id = 0;
    float life = 0.0f;
    float defense = 0.0f;
    float reduction = 0.0f;   // percent of damage taken off (bonus 17)
    PointType points{};
    std::vector<Weapon> weapons;   // what it can be fitted with
};

// Effective health: health over the share of each hit that gets through (defence against a
// typical enemy hit, then the reduction).
float EffectiveLife(const Car& car);

// The car to drive: most effective health times the damage of its best fit to the power 1.5.
// The car in use keeps its place unless another is 2% better, so the bot does not swap cars
// for nothing. 0 when `cars` is empty.
int BestCar(const std::vector<Car>& cars, float enemyDefense, int current);

// One level a fitted weapon can buy next.
struct Step {
    int weaponId = 0;
    float gain = 0.0f;   // the score it adds
    int price = 0;       // material; 0 for a level paid by a video
    bool video = false;
};

// The step to buy now: a video level first (it costs nothing but the video) when videos may be
// tried, else the paid level with most gain per material the material covers; -1 for none.
int BestStep(const std::vector<Step>& steps, int material, bool videoAllowed);

} // namespace GarageChoice
