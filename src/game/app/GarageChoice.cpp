#include "game/app/GarageChoice.h"

#include "game/battle/BuffEnum.h"

#include <algorithm>
#include <cmath>

namespace GarageChoice {

namespace {

constexpr int Kind(BuffEnum kind) { return static_cast<int>(kind); }

// Weapons whose hits ignore defence.
bool TrueDamage(int weaponId) { return weaponId == 10004; }

constexpr float kTypicalEnemyHit = 30.0f;    // damage of a typical enemy hit, before defence
constexpr float kMinThrough = 0.25f;         // defence never stops more than this share of it
constexpr float kEnemyHitsPerSecond = 5.0f;  // hits a defence buff works on
constexpr float kPoisonPerSecond = 0.3f;     // a poison shell hurts on by 30% of its damage a second

} // namespace

int SlotOf(int weaponType) { return weaponType >= 2 ? 2 : weaponType; }

float HitsPerSecond(int weaponId) {
    // Read off the weapon templates' cycles: saws and the jet every 0.2 s of contact, rams once a
    // charge, each gun its own interval, launchers ten shells a second. Gears hit once a touch of
    // their turning edge: measured with the bot holding one, about once a second.
    struct Rate { int id; float hits; };
    static const Rate kRates[] = {
        {50001, 5.0f}, {50002, 5.0f}, {50005, 5.0f}, {50006, 5.0f}, {10004, 5.0f},
        {50003, 0.37f}, {50008, 0.37f}, {50009, 0.37f},
        {50004, 1.0f}, {50007, 0.9f},
        {60001, 1.7f}, {60003, 0.33f}, {60005, 0.75f}, {10009, 1.2f},
        {60002, 10.0f}, {60006, 10.0f}, {60004, 5.0f}, {60007, 1.4f},
    };
    for (const Rate& r : kRates) {
        if (r.id == weaponId) {
            return r.hits;
        }
    }
    return 0.0f;
}

float Score(const Weapon& weapon, const Fight& fight, float offence) {
    if (weapon.type == 0 || weapon.type == 1) {
        const float perHit = TrueDamage(weapon.id) ? weapon.value : std::max(1.0f, weapon.value - fight.enemyDefense);
        return perHit * HitsPerSecond(weapon.id);
    }
    if (weapon.cd <= 0.0f || weapon.effects.empty()) {
        return 0.0f;
    }
    if (weapon.type == 3) {
        // A shell or a ray: its damage, with the poison's after-hurt, once a cycle.
        float perUse = weapon.value;
        bool ignoresDefence = false;
        for (const Effect& e : weapon.effects) {
            if (e.kind == Kind(BuffEnum::中毒)) {
                perUse *= 1.0f + kPoisonPerSecond * e.seconds;
            }
            ignoresDefence = ignoresDefence || e.kind == Kind(BuffEnum::真实伤害);
        }
        if (!ignoresDefence) {
            perUse = std::max(1.0f, perUse - fight.enemyDefense);
        }
        return perUse / weapon.cd;
    }
    // A buff weapon (value in percent): one of its effects a use, on average.
    float sum = 0.0f;
    for (const Effect& e : weapon.effects) {
        const float share = weapon.value / 100.0f;
        const float held = std::min(1.0f, e.seconds / weapon.cd);
        if (e.kind == Kind(BuffEnum::治愈)) {
            sum += share * fight.life / weapon.cd;
        } else if (e.kind == Kind(BuffEnum::攻击上升)) {
            sum += share * offence * held;
        } else if (e.kind == Kind(BuffEnum::防御上升)) {
            sum += share * fight.defense * kEnemyHitsPerSecond * held;
        }
    }
    return sum / static_cast<float>(weapon.effects.size());
}

namespace {

bool HasPoint(const PointType& points, int slot) {
    return slot == 0 ? points.one : slot == 1 ? points.two : points.three;
}

const Weapon* Find(const std::vector<Weapon>& held, int id) {
    for (const Weapon& w : held) {
        if (w.id == id) {
            return &w;
        }
    }
    return nullptr;
}

} // namespace

std::array<int, kSlots> BestFit(const std::vector<Weapon>& held, const PointType& points, const Fight& fight) {
    std::array<int, kSlots> fit{};
    std::array<float, kSlots> best{};
    float offence = 0.0f;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (slot == 2) {
            // The Rear weapon is chosen with the damage of the other two known.
            offence = best[0] + best[1];
        }
        if (!HasPoint(points, slot)) {
            continue;
        }
        for (const Weapon& w : held) {
            if (SlotOf(w.type) != slot) {
                continue;
            }
            const float s = Score(w, fight, offence);
            if (fit[slot] == 0 || s > best[slot]) {
                fit[slot] = w.id;
                best[slot] = s;
            }
        }
    }
    return fit;
}

float FitScore(const std::vector<Weapon>& held, const std::array<int, kSlots>& fit, const Fight& fight) {
    float offence = 0.0f;
    float total = 0.0f;
    for (int slot = 0; slot < kSlots; ++slot) {
        const Weapon* w = Find(held, fit[slot]);
        if (w == nullptr) {
            continue;
        }
        const float s = Score(*w, fight, offence);
        total += s;
        if (slot < 2) {
            offence += s;
        }
    }
    return total;
}

float EffectiveLife(const Car& car) {
    const float through = std::max(kMinThrough, (kTypicalEnemyHit - car.defense) / kTypicalEnemyHit);
    const float kept = std::max(0.05f, 1.0f - car.reduction / 100.0f);
    return car.life / (through * kept);
}

int BestCar(const std::vector<Car>& cars, float enemyDefense, int current) {
    constexpr float kWorthASwap = 1.02f;   // a car barely better is not worth the change
    int bestId = 0;
    float bestValue = -1.0f;
    float currentValue = -1.0f;
    for (const Car& car : cars) {
        const Fight fight{enemyDefense, car.life, car.defense};
        // Damage counts more than health: a fight is on a clock, and the weaker side must still
        // be beaten before it runs out.
        const float value = EffectiveLife(car) * std::pow(FitScore(car.weapons, BestFit(car.weapons, car.points, fight), fight), 1.5f);
        if (car.id == current) {
            currentValue = value;
        }
        if (value > bestValue) {
            bestId = car.id;
            bestValue = value;
        }
    }
    return currentValue >= 0.0f && currentValue * kWorthASwap >= bestValue ? current : bestId;
}

int BestStep(const std::vector<Step>& steps, int material, bool videoAllowed) {
    int best = -1;
    float bestRate = 0.0f;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const Step& s = steps[i];
        if (s.video) {
            if (videoAllowed) {
                return i;
            }
            continue;
        }
        if (s.price > material || s.price <= 0) {
            continue;
        }
        const float rate = s.gain / static_cast<float>(s.price);
        if (best < 0 || rate > bestRate) {
            best = i;
            bestRate = rate;
        }
    }
    return best;
}

} // namespace GarageChoice
