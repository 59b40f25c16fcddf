#pragma once

// The play-day counter, stored under "Dimensionality".
struct GADimensionality {
    int count = 0;                // play day: 1 on the first day, one more each later day, at most 10
    int dimensionalityTime = 0;   // local date of the last raise, yyyyMMdd
};
