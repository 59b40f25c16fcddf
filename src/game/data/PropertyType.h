#pragma once

// The four player properties (PlayerProperty.propertyType, Property.propertyType).
enum class PropertyType {
    Life = 1,
    Defend = 2,
    Weight = 3,
    Earnings = 4,
};
