#pragma once

// The arena rule.
enum class MapType {
    without = 0,
    weightlessness = 1,
    toxicosis = 2,
};
