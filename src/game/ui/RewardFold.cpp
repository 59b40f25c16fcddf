/*
 * Draws a multiplier in two steps: a percentage roll picks a band by weight, then an even draw
 * picks a fold inside it. Weights and fold ranges are matched by position, so both tables need the
 * same order and length.
 */
#include "game/ui/RewardFold.h"

#include "runtime/core/Random.h"

namespace {

constexpr int kWeights[] = {RewardFold::weightA, RewardFold::weightB, RewardFold::weightC,
                            RewardFold::weightD, RewardFold::weightE, RewardFold::weightF};
constexpr RewardFold::Range kFolds[] = {{1, 1}, {2, 4}, {5, 6}, {7, 7}, {8, 9}, {10, 10}};
constexpr int kBands = static_cast<int>(sizeof(kWeights) / sizeof(kWeights[0]));

static_assert(RewardFold::weightA + RewardFold::weightB + RewardFold::weightC + RewardFold::weightD +
                      RewardFold::weightE + RewardFold::weightF == 100,
              "the fold weights are percentages");

} // namespace

// The running sums are 3, 73, 88, 95, 98 and 100, so a roll of 73 gives band 2 and 74 gives band
// 3.
int RewardFold::RangeType(int r) {
    int sum = 0;
    for (int band = 0; band < kBands; ++band) {
        sum += kWeights[band];
        if (sum >= r) {
            return band + 1;
        }
    }
    return kBands;
}

RewardFold::Range RewardFold::FoldRange(int rangeType) {
    if (rangeType < 1 || rangeType > kBands) {
        return {};
    }
    return kFolds[rangeType - 1];
}

int RewardFold::RandomGetCoinsAccordingToWeight() {
    // Range excludes its upper end, hence 101 here and the added 1 below.
    const int r = rt::Random::Range(1, 101);
    const Range folds = FoldRange(RangeType(r));
    return rt::Random::Range(folds.min, folds.max + 1);
}
