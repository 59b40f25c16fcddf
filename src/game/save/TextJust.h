#pragma once

#include "data/JsonRecord.h"

// The player's A/B group.
struct TextJust {
    int toSdjust = 0;   // 1 or 2
};

ZORVIK_JSON_RECORD(TextJust, toSdjust)
