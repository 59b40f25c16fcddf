#pragma once

// The player's A/B group.
struct TextJust {
    int toSdjust = 0;   // 1 or 2
};
