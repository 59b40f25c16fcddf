// The end-of-fight rule per kind of fight, and the hood trigger.

#include "game/battle/FightRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float Frame = 1.0f / 60.0f;

// The state before one Check call and what must be left after it. GoogleTest takes name as part of
// the test's name, so it has to be unique and made of letters, digits and underscores.
struct Case {
    std::string name;
    FightKind kind;
    float gameTime;
    float hpPlayer;
    float hpEnemy;
    FightEnd end;
    float gameTimeAfter;
    float hpPlayerAfter;
    float hpEnemyAfter;
};

class EndOfFight : public ::testing::TestWithParam<Case> {};

TEST_P(EndOfFight, Decides) {
    const Case& c = GetParam();
    FightState s;
    s.isGame = true;
    s.gameTime = c.gameTime;
    s.hpPlayer = c.hpPlayer;
    s.hpEnemy = c.hpEnemy;
    s.playerInitHP = s.enemyInitHP = 100;
    // Check changes the state while it decides, so the timer and both healths are compared after
    // the call.
    EXPECT_EQ(FightRule::Check(s, c.kind, Frame), c.end);
    EXPECT_FLOAT_EQ(s.gameTime, c.gameTimeAfter);
    EXPECT_FLOAT_EQ(s.hpPlayer, c.hpPlayerAfter);
    EXPECT_FLOAT_EQ(s.hpEnemy, c.hpEnemyAfter);
    EXPECT_TRUE(s.isGame);   // clearing it is the result sequence's first step, not the rule's
}

const float T = 10.0f;
// The same subtraction the rule makes in one frame.
const float TAfter = 10.0f - Frame;

// A row that starts at Frame times out in this very call, and the time-out is decided before any
// death: 0 against -3 is a win and both healths stay as they are. With time left, the player's
// death comes before the enemy's, and only the car that decided the fight is set to 0, so -1 and
// -9 end as 0 and -9.
INSTANTIATE_TEST_SUITE_P(Combat, EndOfFight, ::testing::Values(
    Case{"GateGoesOn", FightKind::Gate, T, 50, 50, FightEnd::None, TAfter, 50, 50},
    Case{"GateTimeOutEqualIsLoss", FightKind::Gate, Frame, 50, 50, FightEnd::Loss, 0, 50, 50},
    Case{"GateTimeOutOnePointAheadIsWin", FightKind::Gate, Frame, 51, 50, FightEnd::Win, 0, 51, 50},
    Case{"GateTimeOutFractionAheadIsWin", FightKind::Gate, 0.001f, 50.5f, 50, FightEnd::Win, 0, 50.5f, 50},
    Case{"GateTimeOutBehindIsLoss", FightKind::Gate, 0.0f, 10, 90, FightEnd::Loss, 0, 10, 90},
    // the time-out decides by health even when a car is already below 0 (true damage is not floored)
    Case{"GateTimeOutBeforeDeath", FightKind::Gate, Frame, 0, -3, FightEnd::Win, 0, 0, -3},
    Case{"GatePlayerDead", FightKind::Gate, T, -4, 50, FightEnd::Loss, TAfter, 0, 50},
    Case{"GateEnemyDead", FightKind::Gate, T, 50, -4, FightEnd::Win, TAfter, 50, 0},
    Case{"GateBothDeadIsLoss", FightKind::Gate, T, 0, 0, FightEnd::Loss, TAfter, 0, 0},
    Case{"GateBothBelowZeroIsLoss", FightKind::Gate, T, -1, -9, FightEnd::Loss, TAfter, 0, -9},
    Case{"BonusTimeOutWinsWithEnemyAlive", FightKind::Activity, Frame, 50, 9000, FightEnd::Win, 0, 50, 9000},
    Case{"BonusEnemyDeadWins", FightKind::Activity, T, 50, 0, FightEnd::Win, TAfter, 50, 0},
    Case{"BonusHasNoLoss", FightKind::Activity, T, -5, 50, FightEnd::None, TAfter, -5, 50},
    Case{"WorldHasNoTimer", FightKind::World, 0.0f, 50, 50, FightEnd::None, 0, 50, 50},
    Case{"WorldPlayerDead", FightKind::World, 0.0f, -2, 50, FightEnd::Loss, 0, 0, 50},
    Case{"WorldEnemyDead", FightKind::World, 0.0f, 50, -2, FightEnd::Win, 0, 50, 0},
    Case{"WorldBothDeadIsLoss", FightKind::World, 0.0f, 0, 0, FightEnd::Loss, 0, 0, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(CombatRule, NothingHappensOutsideARunningFight) {
    // isGame keeps its default of false, so the dead player ends nothing and the timer is not
    // touched.
    FightState s;
    s.gameTime = 5;
    s.hpPlayer = 0;
    EXPECT_EQ(FightRule::Check(s, FightKind::Gate, Frame), FightEnd::None);
    EXPECT_EQ(s.gameTime, 5);
}

TEST(CombatRule, GateTimerRunsOutAfterItsSeconds) {
    FightState s;
    s.isGame = true;
    s.gameTime = 1.0f;
    s.hpPlayer = 60;
    s.hpEnemy = 50;
    int frames = 0;
    // The limit of 1000 turns a timer that never runs out into a failed count instead of an
    // endless loop.
    while (FightRule::Check(s, FightKind::Gate, Frame) == FightEnd::None && frames < 1000) {
        ++frames;
    }
    // Only calls that returned None are counted, so an end on the 60th call leaves 59.
    EXPECT_NEAR(frames, 59, 1);   // the 60th frame (give or take float rounding) ends it
    EXPECT_EQ(s.gameTime, 0);
}

TEST(CombatRule, HoodIsDueAtSeventyPercentWhileTheBarCatchesUp) {
    FightState s;
    s.enemyInitHP = 1000;
    s.isExplode = true;
    s.isEnemy = true;
    // 701 of 1000 is just above 70%, and 700 is on it. From there each block breaks a single
    // condition at 700 and restores it before the next, so every false has one cause.
    s.hpEnemy = 701;
    EXPECT_FALSE(FightRule::HoodExplodeDue(s));
    s.hpEnemy = 700;
    EXPECT_TRUE(FightRule::HoodExplodeDue(s));
    s.isEnemy = false;
    EXPECT_FALSE(FightRule::HoodExplodeDue(s));
    s.isEnemy = true;
    s.isExplode = false;
    EXPECT_FALSE(FightRule::HoodExplodeDue(s));
    s.isExplode = true;
    s.enemyInitHP = 0;   // no enemy numbers yet
    EXPECT_FALSE(FightRule::HoodExplodeDue(s));
}

} // namespace
