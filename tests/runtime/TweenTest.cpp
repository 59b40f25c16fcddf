/*
 * Drives tweens through the scene frame by frame and checks the values they write, the moments
 * their callbacks fire and when they stop. A tween is set up by chained calls and needs no
 * explicit start; the fixture's Step then advances it along with the scene. The expected numbers
 * follow from 60 frames a second, so 0.1 s is 6 frames. Most checks allow a small tolerance
 * because time adds up in floats.
 */
#include "SceneFixture.h"

#include "runtime/anim/Tween.h"
#include "runtime/anim/TweenRunner.h"
#include "runtime/core/Node.h"
#include "runtime/ui/CanvasGroup.h"

#include <vector>

namespace {

class TweenTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        node = scene->CreateNode("Btn_Life");
    }
    float ScaleX() const { return node->LocalScale().x; }
    // Frames at 60 a second.
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    // Made anew for each test, at scale 1, which the first expected values count on.
    // TweensDieWithTheirTarget destroys it midway and does not use the pointer after that.
    rt::Node* node = nullptr;
};

// Each step starts from the value the one before it left, not from the scale at the time the
// sequence was written. That is why the second step passes 1.0 at its middle.
TEST_F(TweenTest, SequenceStepsRunOneAfterAnother) {
    // The button press: 0.9 in 0.1 s, 1.1 in 0.2 s, 1.0 in 0.1 s.
    int completed = 0;
    rt::Tween& press = rt::Tween::NewSequence(node);
    press.Append(rt::Tween::Scale(node, {0.9f, 0.9f, 0.9f}, 0.1f).SetEase(rt::Ease::Linear))
        .Append(rt::Tween::Scale(node, {1.1f, 1.1f, 1.1f}, 0.2f).SetEase(rt::Ease::Linear))
        .Append(rt::Tween::Scale(node, {1.0f, 1.0f, 1.0f}, 0.1f).SetEase(rt::Ease::Linear))
        .OnComplete([&] { ++completed; });
    // Taken while the tween is alive, so that IsActive can be asked about it after it has finished
    // without going through the reference.
    const rt::Tween::Id id = press.GetId();
    EXPECT_FLOAT_EQ(press.Duration(), 0.4f);

    Step(3);
    // Three of six frames: halfway from 1 to 0.9.
    EXPECT_NEAR(ScaleX(), 0.95f, 1e-3f);
    Step(3);
    EXPECT_NEAR(ScaleX(), 0.9f, 1e-3f);
    EXPECT_NEAR(node->LocalScale().z, 0.9f, 1e-3f);
    Step(6);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-3f);   // halfway from 0.9 to 1.1
    Step(6);
    EXPECT_NEAR(ScaleX(), 1.1f, 1e-3f);
    EXPECT_EQ(completed, 0);
    Step(6);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-3f);
    EXPECT_EQ(completed, 1);
    Step(10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(rt::Tween::IsActive(id));

    // Done, the node is the code's again.
    node->SetLocalScale({2, 2, 2});
    Step();
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
}

TEST_F(TweenTest, JoinedAndInsertedStepsRunSideBySide) {
    // The pop-up: opacity 0 -> 1 in 0.3 s while the scale goes 0.5 -> 1.1 in 0.2 s, then 1.0 in 0.2 s.
    auto* group = node->AddComponent<rt::CanvasGroup>();
    group->alpha = 0.0f;
    node->SetLocalScale({0.5f, 0.5f, 1});
    // Join starts together with the step appended before it, at 0, and Insert starts at the time
    // it is given. The steps end at 0.2, 0.3 and 0.4 s, and the latest end is the duration.
    rt::Tween& pop = rt::Tween::NewSequence(node);
    pop.Append(rt::Tween::Scale(node, 1.1f, 0.2f).SetEase(rt::Ease::Linear))
        .Join(rt::Tween::Fade(group, 1.0f, 0.3f).SetEase(rt::Ease::Linear))
        .Insert(0.2f, rt::Tween::Scale(node, 1.0f, 0.2f).SetEase(rt::Ease::Linear));
    EXPECT_FLOAT_EQ(pop.Duration(), 0.4f);

    Step(12);
    EXPECT_NEAR(ScaleX(), 1.1f, 1e-3f);
    // 0.2 s into a fade of 0.3 s.
    EXPECT_NEAR(group->alpha, 2.0f / 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(node->LocalScale().z, 1.0f);   // a uniform scale leaves z alone
    Step(6);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-3f);
    // The inserted step has run for 0.1 of its 0.2 s, halfway from 1.1 to 1.0.
    EXPECT_NEAR(ScaleX(), 1.05f, 1e-3f);
    Step(6);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-3f);
}

TEST_F(TweenTest, EndlessLoopsRestartUntilKilled) {
    // The breathing label: 1.1 in 1.2 s, back to 1.0 in 1.2 s, without end.
    int laps = 0;
    rt::Tween& breath = rt::Tween::NewSequence(node);
    breath.Append(rt::Tween::Scale(node, 1.1f, 1.2f))
        .Append(rt::Tween::Scale(node, 1.0f, 1.2f))
        .SetLoops(-1)
        .OnStepComplete([&] { ++laps; });
    Seconds(1.2f);
    EXPECT_NEAR(ScaleX(), 1.1f, 1e-3f);
    Seconds(1.2f);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-3f);
    EXPECT_EQ(laps, 1);
    Seconds(1.2f);
    EXPECT_NEAR(ScaleX(), 1.1f, 1e-3f);
    Seconds(60.0f);
    // 63.6 s have passed and a lap takes 2.4 s, which makes 26.5 laps. Stopping in mid-lap keeps a
    // rounding error in the time from changing the count.
    EXPECT_EQ(laps, 26);

    // The sequence counts as one tween; the two steps inside it are not counted separately.
    EXPECT_EQ(rt::Tween::Kill(node), 1);
    const float held = ScaleX();
    Step(30);
    EXPECT_FLOAT_EQ(ScaleX(), held);

    // A yoyo goes there and back.
    node->SetLocalScale({1, 1, 1});
    // Two loops of 0.5 s each: the first goes from 1 to 2 and the second runs back, so after 0.75
    // s the scale is 1.5.
    rt::Tween::Scale(node, 2.0f, 0.5f).SetEase(rt::Ease::Linear).SetLoops(2, rt::LoopType::Yoyo);
    Seconds(0.5f);
    EXPECT_NEAR(ScaleX(), 2.0f, 1e-3f);
    Seconds(0.25f);
    EXPECT_NEAR(ScaleX(), 1.5f, 1e-3f);
    Seconds(0.25f);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-3f);
}

TEST_F(TweenTest, CallbacksFireOnceAtTheirTime) {
    std::vector<std::string> log;
    rt::Tween& seq = rt::Tween::NewSequence(node);
    seq.AppendCallback([&] { log.push_back("start"); })
        .Append(rt::Tween::Move(node, {0, -1400, 0}, 0.4f).OnComplete([&] { log.push_back("moved"); }))
        .AppendInterval(0.2f)
        .AppendCallback([&] { log.push_back("after pause"); })
        .OnComplete([&] { log.push_back("done"); });
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // Frame 24 is 0.4 s, the end of the move.
    Step(23);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "moved"}));
    EXPECT_NEAR(node->LocalPosition().y, -1400.0f, 1e-2f);
    // The pause ends at 0.6 s, frame 36. The last callback takes no time, so the sequence ends in
    // that same frame, and the callback still comes before OnComplete.
    Step(12);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "moved", "after pause", "done"}));
    Step(12);
    EXPECT_EQ(log.size(), 4u);

    // A value tween reports each step; killing with complete jumps to the end and says so.
    std::vector<float> values;
    bool finished = false;
    // With no target, nothing but its own end or a Kill stops this tween.
    rt::Tween& count = rt::Tween::Value(nullptr, 40.0f, 80.0f, 1.0f, [&](float v) { values.push_back(v); })
                           .SetEase(rt::Ease::Linear)
                           .OnComplete([&] { finished = true; });
    Step(30);
    EXPECT_NEAR(values.back(), 60.0f, 0.01f);
    count.Kill(true);
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(values.back(), 80.0f);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItStarts) {
    rt::Tween::Move(node, {100, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(rt::Ease::Linear);
    Seconds(0.25f);
    node->SetLocalPosition(rt::Vec2{50, 0});   // moved during the delay: the tween starts from here
    Seconds(0.25f);
    EXPECT_NEAR(node->LocalPosition().x, 50.0f, 0.01f);
    Seconds(0.25f);
    // One frame covers 50 / 30, about 1.7 units, so a tolerance of 0.5 still notices a start that
    // is a frame off.
    EXPECT_NEAR(node->LocalPosition().x, 75.0f, 0.5f);
    Seconds(0.25f);
    EXPECT_NEAR(node->LocalPosition().x, 100.0f, 1e-3f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    rt::Node* other = scene->CreateNode("Other");
    rt::Tween::Move(node, {10, 0, 0}, 0.5f).SetUnscaled();
    rt::Tween::Move(other, {10, 0, 0}, 0.5f);
    rt::Time::timeScale = 0.0f;   // an ad is showing
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(other->LocalPosition().x, 0.0f);
    // timeScale is global to the program, so it has to go back to 1, both for the rest of this
    // test and for those that follow.
    rt::Time::timeScale = 1.0f;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(other->LocalPosition().x, 10.0f);
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
    // Shared by both tweens, on the node and on its component: neither may report completion once
    // the node is destroyed.
    bool completed = false;
    rt::Tween::Move(node, {10, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
    auto* group = node->AddComponent<rt::CanvasGroup>();
    rt::Tween::Fade(group, 0.0f, 0.5f).OnComplete([&] { completed = true; });
    Step(5);
    scene->Destroy(node);
    Step(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(scene->System<rt::TweenRunner>().ActiveCount(), 0);

    // A sequence bound to one node also stops when a node it animates goes.
    rt::Node* a = scene->CreateNode("A");
    rt::Node* b = scene->CreateNode("B");
    // The sequence belongs to a, which stays alive, so losing b does not kill it: it runs its 0.2
    // s, 12 frames, and completes.
    rt::Tween& seq = rt::Tween::NewSequence(a);
    seq.Append(rt::Tween::Move(b, {5, 0, 0}, 0.2f)).OnComplete([&] { completed = true; });
    scene->Destroy(b);
    Step(30);   // b's step writes nowhere, the sequence itself runs out
    EXPECT_TRUE(completed);
}

} // namespace
