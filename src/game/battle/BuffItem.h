#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <functional>
#include <string>

namespace rt {
class Image;
}

// One buff icon in a side's status bar (a copy of the "BarItem" template). A timed item counts
// its duration down and, when it runs out or the fight ends, calls its callBack once with the
// amount it applied so the modifier returns to where it was; a permanent item only shows its
// icon and goes away with the fight.
//
// The template's "Icon" child (or the item itself) shows the buff; an optional "Timer" child, a
// radial filled image, darkens the share of the time gone.
class BuffItem : public rt::Component {
public:
    using Callback = std::function<void(bool isPlayer, float value)>;

    rt::Handle<rt::Image> image;
    Callback callBack;
    bool isPlayer = false;
    float value = 0.0f;
    float duration = 0.0f;        // seconds left
    int buffId = 0;               // BuffEnum kind; refreshable items only
    int weaponId = 0;             // the weapon that applied it; refreshable items only
    bool isDele = false;          // in CombatManager's buff list of its side
    bool isPerpetual = true;      // true: timed, counting down; false: permanent

    // A timed, stacking item (attack up, defence up).
    void Init(bool isPlayer, float value, const std::string& icon, int duration, Callback Callback);
    // A timed item refreshed per (buff, weapon) (attack down, defence down).
    void Init(bool isPlayer, float value, const std::string& icon, float duration, Callback Callback,
              int weaponId, int buffId);
    // A permanent item: an icon for the rest of the fight.
    void PerpetualBuffInit(const std::string& icon);
    // A refresh: the amount and the time left (the timer ring starts full again).
    void SetDuration(float value, float duration);
    int GetBuffId() const { return buffId; }
    int GetWeaponId() const { return weaponId; }
    // The fight is over (or the time ran out): undo a timed item's amount, leave the list, go.
    void EndGame();

    // Removes the item without undoing its amount (the modifiers it changed were reset).
    void Discard();

    // Whether the item has already ended (it is then being removed).
    bool HasEnded() const { return ended; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetIcon(const std::string& icon);
    void ShowTimer();

    rt::Handle<rt::Image> timer;
    float fullDuration = 0.0f;    // seconds, for the timer ring
    bool ended = false;
};
