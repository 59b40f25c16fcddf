#pragma once

#include "game/app/Singleton.h"
#include "game/data/PropertyType.h"
#include "game/save/PlayerData.h"

#include <string>
#include <vector>

struct Property;

// Reads and raises the player's property levels (Life, Defend, Weight, Earnings). Works on the
// player's own list, so a level raised here is the level the save writes.
class PropertyManager : public Singleton<PropertyManager> {
public:
    PropertyManager() = default;

    // Takes the loaded player's property list.
    void Init();

    // The level of the player's property of that PropertyType; -1 without such an entry.
    int GetPropertyLevel(int type) const;
    // Raises that property by one level and sends its analytics event; the caller has paid.
    // Without such an entry nothing happens.
    void ElevateProperty(int type);

    // The analytics event of reaching `level` in property `type` ("upgrade_hp_Level_3"), or
    // empty for a type that is not a property.
    static std::string LevelEventName(int type, int level);

    // The upgrade table's rung of property `type` at `level`; null without one.
    static const Property* GetPropertyRow(PropertyType type, int level);
    // The percent that rung applies; 0 without one.
    static int GetPropertyPercent(PropertyType type, int level);
    // The level of property `type` in a property list; 0 without an entry.
    static int LevelIn(const std::vector<PlayerProperty>& list, PropertyType type);

    std::vector<PlayerProperty>* properties = nullptr;
};
