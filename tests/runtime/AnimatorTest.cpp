#include "SceneFixture.h"

#include "runtime/anim/Animator.h"
#include "runtime/core/Node.h"
#include "runtime/io/Props.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteLoader.h"
#include "runtime/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Takes the clip events the way a screen's helper component would ("Event_0").
class EventLog : public rt::Component, public rt::AnimationEventReceiver {
public:
    void OnAnimationEvent(const std::string& function, const std::string& argument) override {
        calls.push_back(function + "(" + argument + ")");
    }
    std::vector<std::string> calls;
};

class AnimatorTest : public SceneFixture {
protected:
    // An animator loaded from template properties, on a node with a child "Mask".
    rt::Animator* Make(const nlohmann::json& properties) {
        json = properties;
        node = scene->CreateNode("Transition");
        mask = node->CreateChild("Mask");
        log = node->AddComponent<EventLog>();
        auto* animator = node->AddComponent<rt::Animator>();
        animator->Load(rt::Props(json, "Transition.prefab.json", "/components/1"));
        return animator;
    }

    nlohmann::json json;
    rt::Node* node = nullptr;
    rt::Node* mask = nullptr;
    EventLog* log = nullptr;
};

const nlohmann::json kTransition = nlohmann::json::parse(R"({
  "defaultState": "Idle",
  "parameters": { "IsSelect": false, "blend": 0.0 },
  "clips": [
    { "name": "Idle", "length": 1, "loop": true, "events": [ { "time": 0.5, "function": "Tick" } ] },
    { "name": "Transition_start", "length": 2,
      "tracks": [ { "path": "Mask", "property": "position", "keys": [[0, [0, 0]], [2, [0, 400]]] },
                  { "path": "Mask", "property": "active", "keys": [[0, true], [1.5, false]] } ] },
    { "name": "Transition_end", "length": 1 }
  ],
  "transitions": [
    { "from": "Idle", "to": "Transition_start", "when": [ { "param": "IsSelect", "is": true } ] },
    { "from": "Transition_start", "to": "Transition_end", "exitTime": 1.0 },
    { "from": "*", "to": "Idle", "when": [ { "param": "go", "trigger": true } ] }
  ]
})");

TEST_F(AnimatorTest, EventsAddedAtRunTimeFireOnceAtTheirTime) {
    rt::Animator* animator = Make(kTransition);
    // As the combat screen does: an event one second into "Transition_start", then rebind.
    ASSERT_TRUE(animator->AddEvent("Transition_start", 1.0f, "Event_0", "boss"));
    EXPECT_FALSE(animator->AddEvent("NoSuchClip", 1.0f, "Event_0"));
    animator->Rebind();
    int heard = 0;
    animator->onEvent.AddListener([&](const std::string& f, const std::string&) { heard += f == "Event_0"; });

    ASSERT_TRUE(animator->Play("Transition_start"));
    Step(59);
    EXPECT_EQ(heard, 0);
    Step();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Event_0(boss)"}));
    Step(120);   // through the end of the clip and on into the next state
    EXPECT_EQ(heard, 1);

    // Played again, it fires again; a looping clip fires once a lap.
    log->calls.clear();
    animator->Play("Transition_start");
    Step(61);
    EXPECT_EQ(heard, 2);
    log->calls.clear();
    animator->Play("Idle");
    Step(150);   // 2.5 laps of a 1 s clip with its event at 0.5 s
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Tick()", "Tick()", "Tick()"}));
}

TEST_F(AnimatorTest, ClipsDriveTheNodesAndParametersPickTheState) {
    rt::Animator* animator = Make(kTransition);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");

    animator->SetBool("IsSelect", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Transition_start");
    animator->SetBool("IsSelect", false);
    Step(60);
    EXPECT_NEAR(mask->LocalPosition().y, 200.0f, 4.0f);
    EXPECT_TRUE(mask->ActiveSelf());
    Step(30);
    EXPECT_FALSE(mask->ActiveSelf());   // keyed off at 1.5 s
    Step(31);
    EXPECT_EQ(animator->CurrentState(), "Transition_end");   // past its exit time
    EXPECT_FLOAT_EQ(mask->LocalPosition().y, 400.0f);

    // Any state goes home on the trigger, which is used up.
    animator->SetTrigger("go");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");

    // Speed 0 freezes the clip where it is (the bosses wait for the fight that way).
    animator->Play("Transition_start", 0.25f);
    animator->speed = 0.0f;
    Step(60);
    EXPECT_NEAR(mask->LocalPosition().y, 100.0f, 1e-3f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-5f);
    EXPECT_FALSE(animator->Play("Missing"));
}

// The animator finds clips, states and parameters by name once; what is added after it has run
// must still be found.
TEST_F(AnimatorTest, WhatIsAddedAfterTheFirstFramesIsFound) {
    rt::Animator* animator = Make(nlohmann::json::parse(R"({
      "clips": [ { "name": "Idle", "length": 1, "loop": true } ],
      "transitions": [ { "from": "Idle", "to": "Rise", "when": [ { "param": "late", "is": true } ] },
                       { "from": "Rise", "to": "Idle", "when": [ { "param": "depth", "greater": 0.5 } ] } ]
    })"));
    Step();
    // A state added after the first frame, then a parameter the template never declared.
    animator->AddState("Rise", "RiseClip");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetBool("late", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Rise");

    // Its clip, added only now, plays.
    rt::AnimationClip rise;
    rise.name = "RiseClip";
    rise.length = 1.0f;
    rt::AnimationTrack track;
    track.path = "Mask";
    track.property = rt::AnimationTrack::Property::Position;
    track.times = {0.0f, 1.0f};
    track.vectors = {rt::Vec3{0.0f, 0.0f, 0.0f}, rt::Vec3{0.0f, 60.0f, 0.0f}};
    rise.tracks.push_back(track);
    animator->AddClip(rise);
    Step(30);
    EXPECT_NEAR(mask->LocalPosition().y, 30.0f, 1.5f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.02f);

    // A clip replaced under the same name drives the nodes by its new tracks.
    track.vectors = {rt::Vec3{0.0f, 0.0f, 0.0f}, rt::Vec3{0.0f, -60.0f, 0.0f}};
    rise.tracks = {track};
    animator->AddClip(rise);
    Step();
    EXPECT_LT(mask->LocalPosition().y, -25.0f);

    animator->SetBool("late", false);
    animator->SetFloat("depth", 1.0f);   // a float set for the first time
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, SpriteAndColourTracksReachTheRenderer) {
    auto red = std::make_shared<rt::Sprite>();
    auto blue = std::make_shared<rt::Sprite>();
    std::vector<std::string> asked;
    rt::SpriteLoader::Set([&](const std::string& folder, const std::string& name) {
        asked.push_back(folder + "/" + name);
        return name == "red" ? red : blue;
    });
    rt::Animator* animator = Make(nlohmann::json::parse(R"({
      "clips": [ { "name": "Blink", "length": 1, "loop": true, "tracks": [
        { "path": "Mask", "property": "sprite", "keys": [[0, "Effect/red"], [0.5, "Effect/blue"]] },
        { "path": "Mask", "property": "color", "keys": [[0, "#FFFFFF"], [1, "#FFFFFF00"]] } ] } ]
    })"));
    auto* renderer = mask->AddComponent<rt::SpriteRenderer>();
    Step(15);
    EXPECT_EQ(renderer->sprite, red);
    EXPECT_NEAR(renderer->color.a, 0.75f, 0.02f);
    Step(20);
    EXPECT_EQ(renderer->sprite, blue);
    Step(60);
    EXPECT_EQ(asked, (std::vector<std::string>{"Effect/red", "Effect/blue"}));   // each loaded once
    EXPECT_EQ(animator->CurrentState(), "Blink");
    rt::SpriteLoader::Set(nullptr);
}

TEST_F(AnimatorTest, BadClipsAreReportedWithTheirPlace) {
    ::testing::internal::CaptureStderr();
    rt::Animator* animator = Make(nlohmann::json::parse(R"({
      "clips": [ { "name": "Good", "length": 1 },
                 { "name": "Bad", "tracks": [ { "path": "Mask", "property": "size", "keys": [[0, 1]] } ] } ]
    })"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Transition.prefab.json: /components/1/clips/1/tracks/0/property: expected"), std::string::npos)
        << err;
    EXPECT_NE(animator->FindClip("Good"), nullptr);
    EXPECT_EQ(animator->FindClip("Bad"), nullptr);
}

} // namespace
