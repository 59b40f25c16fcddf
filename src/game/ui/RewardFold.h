#pragma once

// The weighted fold draw (a multiplier from 1 to 10) that the garage's material "+", the shop's
// daily draws and the hub's draws pay with. The weights sum to 100.
struct RewardFold {
    static constexpr int weightA = 3;
    static constexpr int weightB = 70;
    static constexpr int weightC = 15;
    static constexpr int weightD = 7;
    static constexpr int weightE = 3;
    static constexpr int weightF = 2;

    // The fold range of one band, inclusive.
    struct Range {
        int min = 0;
        int max = 0;
    };

    // The band (rangeType 1..6) that a roll r in 1..100 lands in: the first whose running sum
    // of weights reaches r. Rolls past 100 land in the last band, below 1 in the first.
    static int RangeType(int r);
    // The folds band rangeType pays; {0, 0} for no band.
    static Range FoldRange(int rangeType);
    // Draws r uniformly from 1..100, then the fold uniformly inside its band's range.
    static int RandomGetCoinsAccordingToWeight();
};

