#pragma once

#include "game/save/TimeRecords.h"

// Copies of the first-run time and the day last seen (written, not read back).
struct TimeData {
    FirstLogon _firstLogon;
    SavedZeroTime _resetTime;
};
