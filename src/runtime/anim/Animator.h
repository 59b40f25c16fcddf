#pragma once

#include "runtime/anim/AnimationClip.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/ui/Signal.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace rt {

class Node;

// Components on an animator's node that want its clip events ("Event_0") implement this.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& function, const std::string& argument) = 0;
};

// Plays clips of keyed local transform, active flag, sprite and colour on the nodes below it.
// States are played by name (Play) or reached through transitions that watch bool, float and
// trigger parameters. Game time drives it, times `speed` (0 freezes it) and the state's speed.
// An event fires once each time the clip's play passes its time (each loop of a looping clip),
// to onEvent's callbacks and to AnimationEventReceiver components on the animator's node.
//
// Template properties:
//   "speed":        1.0
//   "defaultState": ""        the first state when empty
//   "parameters":   { "IsSelect": false, "blend": 0.0 }     bools and floats with their defaults
//   "clips":        [ clip, ... ]                           see AnimationClip
//   "states":       [ { "name": "Idle", "clip": "Idle_clip", "speed": 1.0 } ]
//                   missing: one state per clip, named like it
//   "transitions":  [ { "from": "Idle" | "*", "to": "Select",
//                       "when": [ { "param": "IsSelect", "is": true },
//                                 { "param": "blend", "greater": 0.5 }, { "param": "go", "trigger": true } ],
//                       "exitTime": 1.0 } ]      normalised time the state must reach first (optional)
class Animator : public Component {
public:
    float speed = 1.0f;
    std::string defaultState;
    Signal<const std::string&, const std::string&> onEvent;   // function, argument

    // Starts a state from `normalizedTime` (0..1 of its clip); false when there is none.
    bool Play(const std::string& state, float normalizedTime = 0.0f);
    bool HasState(const std::string& state) const;
    const std::string& CurrentState() const;
    bool IsInState(const std::string& state) const { return CurrentState() == state; }
    float StateTime() const { return static_cast<float>(time); }   // seconds into the current clip
    float NormalizedTime() const;                // 0..1 (grows past 1 for looped plays)

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Whoever holds the list may change it: names are looked up again afterwards.
    std::vector<AnimationClip>& Clips() {
        resolved = false;
        return clips;
    }
    AnimationClip* FindClip(const std::string& name);
    void AddClip(AnimationClip clip);
    // Adds a state (or replaces one of that name).
    void AddState(const std::string& name, const std::string& clip, float stateSpeed = 1.0f);
    // An event at `time` seconds of the clip; false when there is no such clip.
    bool AddEvent(const std::string& clip, float time, const std::string& function,
                  const std::string& argument = std::string());
    // Finds the animated nodes again and goes back to the default state's first frame.
    void Rebind();
    // Writes the current frame of the current state onto the nodes.
    void Sample();

    void Load(const Props& props) override;
    void Start() override;
    void Update() override;

private:
    // The fields after the blank line are names found once (see Resolve), not settings.
    struct State {
        std::string name;
        std::string clip;
        float speed = 1.0f;

        int clipIndex = -1;           // into clips; -1 none of that name
    };
    struct Condition {
        enum class Kind { Is, Greater, Less, Trigger };
        std::string param;
        Kind kind = Kind::Is;
        bool flag = true;
        float threshold = 0.0f;

        const bool* boolValue = nullptr;     // in `bools`; null while it has no such key
        const float* floatValue = nullptr;   // in `floats`
    };
    struct Transition {
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        float exitTime = -1.0f;

        bool fromAny = false;         // from "*"
        int fromState = -1;           // state indices; -1 none of that name
        int toState = -1;
    };

    struct Values;
    // The template's values into this animator.
    void Read(const Props& props);

    const State* Current() const;
    AnimationClip* CurrentClip();
    const AnimationClip* CurrentClip() const;
    // Every frame asks for the current clip, its nodes, the transitions out of the current state
    // and their parameters: the names are turned into indices and pointers once, and again after
    // anything adds a clip, a state or a parameter.
    void Resolve() const;
    // Whether the current state is state `index`, whose name is `name` (no state counts as "").
    bool IsCurrent(int index, const std::string& name) const;
    const std::vector<Handle<Node>>& Bindings(const AnimationClip& clip);
    void SampleClip(AnimationClip& clip);
    void FireEvents(const AnimationClip& clip, double from, double to);
    void Dispatch(const AnimationEvent& e);
    bool Met(const Condition& c) const;
    void CheckTransitions();
    static void ApplyTrack(AnimationTrack& track, Node* target, float t);

    std::vector<AnimationClip> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    std::set<std::string> triggers;
    std::vector<std::vector<Handle<Node>>> bindings;   // by clip index; found on first use
    mutable bool resolved = false;

    int current = -1;
    double time = 0.0;         // seconds; double so that frames add up to an event's exact time
    double firedUpTo = -1.0;   // events at or before this clip time already ran this play
    unsigned playCount = 0;    // changes on every Play, so events can tell they were superseded
};

} // namespace rt
