// The autoplay bot and a rewarded video that may not play: a try is judged by whether it paid,
// and one that did not keeps the bot off videos for a while instead of pressing again.

#include "game/app/AutoplayVideoTries.h"

#include <gtest/gtest.h>

namespace {

using Look = AutoplayVideoTries::Look;

TEST(AutoplayVideoTries, ATryPaysFailsOrWaitsByWhatTheGameShows) {
    // One look after a press at t = 10 on a rung at level 3.
    const struct {
        const char* what;
        double at;
        int level;
        bool running;
        Look look;
    } cases[] = {
        {"the level rose: paid", 10.1, 4, true, Look::Paid},
        {"paid while the ad still closes", 30.0, 4, false, Look::Paid},
        {"the ad shows (game paused): wait", 20.0, 3, false, Look::Waiting},
        {"just pressed: the error or the ad has yet to show", 10.5, 3, true, Look::Waiting},
        {"not loaded (error shown, game runs): failed", 11.1, 3, true, Look::Failed},
        {"closed early, nothing paid: failed", 26.0, 3, true, Look::Failed},
    };
    for (const auto& c : cases) {
        AutoplayVideoTries tries;
        EXPECT_TRUE(tries.CanTry(10.0)) << c.what;
        tries.Tried(10.0, 3);
        EXPECT_FALSE(tries.CanTry(10.0)) << c.what << ": one try at a time";
        EXPECT_EQ(tries.Check(c.at, c.level, c.running), c.look) << c.what;
        EXPECT_EQ(tries.Failures(), c.look == Look::Failed ? 1 : 0) << c.what;
        EXPECT_EQ(tries.CanTry(c.at), c.look == Look::Paid) << c.what;
    }
}

TEST(AutoplayVideoTries, AnAdThatDoesNotLoadIsTriedAgainOnlyLater) {
    AutoplayVideoTries tries;
    EXPECT_EQ(tries.Check(0.0, 1, true), Look::Idle);
    double now = 5.0;
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(tries.CanTry(now)) << round;
        tries.Tried(now, 1);
        now += AutoplayVideoTries::SettleSeconds + 0.1;
        ASSERT_EQ(tries.Check(now, 1, true), Look::Failed) << round;
        EXPECT_EQ(tries.Check(now, 1, true), Look::Idle) << "a failure is told once";
        // Meanwhile the bot takes another path: no video for the retry time.
        EXPECT_FALSE(tries.CanTry(now + AutoplayVideoTries::RetrySeconds - 0.1)) << round;
        now += AutoplayVideoTries::RetrySeconds;
        EXPECT_EQ(tries.Failures(), round);
    }
    // Once the ad loads again, a try pays and videos stay open.
    tries.Tried(now, 1);
    EXPECT_EQ(tries.Check(now + 16.0, 2, true), Look::Paid);
    EXPECT_TRUE(tries.CanTry(now + 16.0));
}

} // namespace
