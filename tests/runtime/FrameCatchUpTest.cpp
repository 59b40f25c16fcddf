#include "runtime/core/Clock.h"
#include "runtime/core/Component.h"
#include "runtime/core/Node.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/core/Time.h"
#include "runtime/loop/App.h"
#include "runtime/loop/FramePacer.h"

#include <gtest/gtest.h>

namespace {

class StepCounter : public rt::Component {
public:
    int steps = 0;
    int updates = 0;
    void FixedUpdate() override { ++steps; }
    void Update() override { ++updates; }
};

// A late frame covers the frames it missed: the physics steps each of them and game time and the
// simulated device clock move by all of them, never by more than five frames at once.
TEST(FrameCatchUpTest, ALateFrameStepsTheFramesItCovers) {
    rt::ProcessReset::RunAll();
    rt::Clock::UseSimulated(1000.0);
    rt::AppDef def;
    def.headless = true;
    rt::App app(def);
    app.Start();
    auto* counter = app.GetScene().CreateNode("Counter")->AddComponent<StepCounter>();
    app.Frame();

    struct Case {
        int frames;
        int steps;
    };
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{12, 5}, Case{0, 1}}) {
        const int stepsBefore = counter->steps;
        const int updatesBefore = counter->updates;
        const double timeBefore = rt::Time::time;
        const double clockBefore = rt::Clock::UtcNowSeconds();
        app.Frame(c.frames);
        EXPECT_EQ(counter->steps - stepsBefore, c.steps) << c.frames;
        EXPECT_EQ(counter->updates - updatesBefore, 1) << c.frames;
        EXPECT_NEAR(rt::Time::time - timeBefore, c.steps / 60.0, 1e-5) << c.frames;
        EXPECT_NEAR(rt::Clock::UtcNowSeconds() - clockBefore, c.steps / 60.0, 1e-5) << c.frames;
    }
    app.Leave();
    rt::Clock::Reset();
}

// The window's pacing: on time it waits for the next frame; late it covers the whole frames missed
// (at most five) and drops what is beyond them.
TEST(FrameCatchUpTest, ThePacerCoversMissedFramesUpToTheBound) {
    using std::chrono::milliseconds;
    const rt::FramePacer::Clock::time_point start{};
    rt::FramePacer pacer(60, 5, start);
    const auto at = [&](int ms) { return start + milliseconds(ms); };

    EXPECT_EQ(pacer.Next(at(5)), 1);                 // early: wait for the frame's end
    EXPECT_GT(pacer.WakeAt(), at(16));
    EXPECT_LT(pacer.WakeAt(), at(17));
    EXPECT_EQ(pacer.Next(at(20)), 1);
    EXPECT_EQ(pacer.Next(at(95)), 3);                // the frame from 33 ms ran to 95 ms: 50..100 due
    EXPECT_LT(pacer.WakeAt(), at(95));               // late: no wait
    EXPECT_EQ(pacer.Next(at(98)), 1);                // caught up
    EXPECT_EQ(pacer.Next(at(2000)), 5);              // a stall: five frames, the rest dropped
    EXPECT_EQ(pacer.Next(at(2001)), 1);
    EXPECT_GT(pacer.WakeAt(), at(2001));
}

} // namespace
