/*
 * Checks the reward fold draw from two sides: first the fixed mapping from a roll to a band and
 * from a band to its folds, then the shares that 20000 random draws produce. The fixed seed makes
 * the second test repeatable, so its margins cannot fail by chance from run to run.
 */
#include "runtime/core/Random.h"
#include "game/ui/RewardFold.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(FoldDraw, RollsLandInTheirBandsAtEveryEdge) {
    struct Case {
        int r;
        int rangeType;
        int min, max;
    };
    // The band edges are running sums of the weights: 3, 73, 88, 95, 98 and 100. A roll of 73 is
    // still in band 2, and 74 opens band 3.
    const Case cases[] = {
        {1, 1, 1, 1},   {3, 1, 1, 1},   {4, 2, 2, 4},   {73, 2, 2, 4},  {74, 3, 5, 6},   {88, 3, 5, 6},
        {89, 4, 7, 7},  {95, 4, 7, 7},  {96, 5, 8, 9},  {98, 5, 8, 9},  {99, 6, 10, 10}, {100, 6, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(RewardFold::RangeType(c.r), c.rangeType);
        EXPECT_EQ(RewardFold::FoldRange(c.rangeType).min, c.min);
        EXPECT_EQ(RewardFold::FoldRange(c.rangeType).max, c.max);
    }
    // Bands run from 1 to 6; a type outside them yields a maximum of 0.
    EXPECT_EQ(RewardFold::FoldRange(0).max, 0);
    EXPECT_EQ(RewardFold::FoldRange(7).max, 0);
}

TEST(FoldDraw, DrawsEveryFoldFromOneToTenWithTheTablesWeights) {
    rt::Random::InitState(20240310);
    constexpr int kDraws = 20000;
    // Indexed by the fold itself, so slot 0 stays unused.
    std::array<int, 11> seen{};
    for (int i = 0; i < kDraws; ++i) {
        const int fold = RewardFold::RandomGetCoinsAccordingToWeight();
        ASSERT_GE(fold, 1);
        ASSERT_LE(fold, 10);
        ++seen[static_cast<size_t>(fold)];
    }
    for (int fold = 1; fold <= 10; ++fold) {
        EXPECT_GT(seen[static_cast<size_t>(fold)], 0) << fold;
    }
    // Band shares against the weights 3, 70, 15, 7, 3, 2 (percent), with room for chance.
    auto share = [&](int from, int to) {
        int n = 0;
        for (int f = from; f <= to; ++f) n += seen[static_cast<size_t>(f)];
        return 100.0 * n / kDraws;
    };
    EXPECT_NEAR(share(1, 1), 3.0, 0.8);
    EXPECT_NEAR(share(2, 4), 70.0, 2.0);
    EXPECT_NEAR(share(5, 6), 15.0, 1.5);
    EXPECT_NEAR(share(7, 7), 7.0, 1.0);
    EXPECT_NEAR(share(8, 9), 3.0, 0.8);
    EXPECT_NEAR(share(10, 10), 2.0, 0.6);
}

} // namespace
