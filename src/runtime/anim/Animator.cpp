/*
 * Plays keyed clips on a node and the nodes below it, driven by a small state machine. Load fills
 * the clips, states, transitions and parameters, Start enters the first state unless one is
 * already playing, and each Update advances the clip time, fires the events it passed, writes the
 * tracks onto the nodes and then looks for a transition. Names are turned into indices and
 * pointers by Resolve, and anything that could make those stale clears the resolved flag. Play is
 * the only way into a state and raises playCount, which is how code that has just run callbacks
 * notices that the state was restarted or replaced.
 */
#include "runtime/anim/Animator.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"
#include "runtime/io/Props.h"
#include "runtime/render/SpriteLoader.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Image.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <SDL_log.h>

namespace rt {

RT_REGISTER_COMPONENT(Animator);

namespace {

// CurrentState returns a reference, so it needs a string that outlives the call when there is no
// current state.
const std::string kNoState;

// The key interval holding t: index of the key at or before it (0 before the first).
size_t KeyBefore(const std::vector<float>& times, float t) {
    // Relies on ascending times. With keys at 0, 1, 1 and 2, t = 1 gives index 2: of the keys
    // sharing a time the last one wins, which makes the value jump there.
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

// Tells how far t has moved from key i to the next one: between keys at 1 and 3, t = 1.5 gives
// 0.25. The last key has no successor and gives 0.
float Fraction(const std::vector<float>& times, size_t i, float t) {
    if (i + 1 >= times.size()) return 0.0f;
    const float span = times[i + 1] - times[i];
    return span > 0.0f ? Clamp01((t - times[i]) / span) : 1.0f;
}

} // namespace

// A template's animator as read for its first instance: clips, states, transitions and
// parameters, copied into every further instance instead of parsing the clips again.
struct Animator::Values {
    float speed;
    std::string defaultState;
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    std::vector<AnimationClip> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;
};

void Animator::Load(const Props& props) {
    if (const Values* kept = props.Recall<Values>()) {
        speed = kept->speed;
        defaultState = kept->defaultState;
        bools = kept->bools;
        floats = kept->floats;
        clips = kept->clips;
        states = kept->states;
        transitions = kept->transitions;
        // Node handles and parameter pointers belong to one instance. The bindings start empty and
        // the names are resolved again, so that conditions point into this animator's own bools
        // and floats.
        bindings.assign(clips.size(), {});
        resolved = false;
        return;
    }
    Read(props);
    props.Remember(Values{speed, defaultState, bools, floats, clips, states, transitions});
}

// The order of the sections matters: clips come before states, because adding a clip also makes a
// state that an explicit list then replaces. A bad entry is reported and left out while the others
// still load.
void Animator::Read(const Props& props) {
    speed = props.Float("speed", speed);
    defaultState = props.String("defaultState", defaultState);
    const nlohmann::json& raw = props.Raw();
    if (raw.contains("parameters")) {
        if (!raw["parameters"].is_object()) {
            props.Bad("parameters", "an object of bools and numbers");
        } else {
            for (auto it = raw["parameters"].begin(); it != raw["parameters"].end(); ++it) {
                if (it.value().is_boolean()) bools[it.key()] = it.value().get<bool>();
                else if (it.value().is_number()) floats[it.key()] = it.value().get<float>();
                else props.Bad("parameters", "an object of bools and numbers");
            }
        }
    }
    if (raw.contains("clips")) {
        if (!raw["clips"].is_array()) {
            props.Bad("clips", "an array of clips");
        } else {
            for (size_t i = 0; i < raw["clips"].size(); ++i) {
                // Extends the pointer with the clip's index, such as /clips/2, so an error inside
                // the clip reports its full position in the file.
                const Props where(raw["clips"][i], props.File(), props.Pointer() + "/clips/" + std::to_string(i));
                AnimationClip clip;
                if (AnimationClip::FromJson(raw["clips"][i], where, clip)) {
                    AddClip(std::move(clip));
                }
            }
        }
    }
    if (raw.contains("states")) {
        if (!raw["states"].is_array()) {
            props.Bad("states", "an array of states");
        } else {
            // AddClip has already made a state for each new clip. A list in the template replaces
            // them all, so a clip it doesn't mention can't be played by its own name.
            states.clear();
            resolved = false;
            for (size_t i = 0; i < raw["states"].size(); ++i) {
                const auto& s = raw["states"][i];
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("clip") ||
                    !s["clip"].is_string()) {
                    props.Bad(("states/" + std::to_string(i)).c_str(), "{\"name\": state, \"clip\": clip}");
                    continue;
                }
                const float stateSpeed = s.contains("speed") && s["speed"].is_number() ? s["speed"].get<float>() : 1.0f;
                AddState(s["name"].get<std::string>(), s["clip"].get<std::string>(), stateSpeed);
            }
        }
    }
    if (raw.contains("transitions")) {
        if (!raw["transitions"].is_array()) {
            props.Bad("transitions", "an array of transitions");
            return;
        }
        for (size_t i = 0; i < raw["transitions"].size(); ++i) {
            const std::string at = "transitions/" + std::to_string(i);
            const auto& t = raw["transitions"][i];
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
                props.Bad(at.c_str(), "{\"from\": state, \"to\": state, \"when\": [...]}");
                continue;
            }
            Transition tr;
            tr.from = t.contains("from") && t["from"].is_string() ? t["from"].get<std::string>() : "*";
            tr.to = t["to"].get<std::string>();
            if (t.contains("exitTime") && t["exitTime"].is_number()) tr.exitTime = t["exitTime"].get<float>();
            bool ok = true;
            // Without "when" the transition has no conditions and counts as met at once, held back
            // only by its exit time. One bad condition drops the whole transition, since keeping
            // the rest would make it fire too easily.
            if (t.contains("when")) {
                ok = t["when"].is_array();
                for (size_t k = 0; ok && k < t["when"].size(); ++k) {
                    const auto& w = t["when"][k];
                    Condition c;
                    ok = w.is_object() && w.contains("param") && w["param"].is_string();
                    if (!ok) break;
                    c.param = w["param"].get<std::string>();
                    // One entry yields one condition, and the first key found in this order
                    // decides its kind. A range such as 0.2 to 0.8 therefore takes two entries,
                    // one with "greater" and one with "less".
                    if (w.contains("is") && w["is"].is_boolean()) {
                        c.kind = Condition::Kind::Is;
                        c.flag = w["is"].get<bool>();
                    } else if (w.contains("greater") && w["greater"].is_number()) {
                        c.kind = Condition::Kind::Greater;
                        c.threshold = w["greater"].get<float>();
                    } else if (w.contains("less") && w["less"].is_number()) {
                        c.kind = Condition::Kind::Less;
                        c.threshold = w["less"].get<float>();
                    } else if (w.contains("trigger")) {
                        c.kind = Condition::Kind::Trigger;
                    } else {
                        ok = false;
                        break;
                    }
                    tr.conditions.push_back(c);
                }
            }
            if (!ok) {
                props.Bad((at + "/when").c_str(),
                          "[{\"param\": name, \"is\": bool | \"greater\": n | \"less\": n | \"trigger\": true}]");
                continue;
            }
            transitions.push_back(std::move(tr));
        }
    }
}

// A clip with a known name is replaced in place, which keeps its index. A new one is appended and
// gets a state of the same name unless that name is taken. Appending may move the list in memory,
// so pointers from FindClip must not be kept across this call.
void Animator::AddClip(AnimationClip clip) {
    resolved = false;
    bindings.resize(clips.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == clip.name) {
            clips[i] = std::move(clip);
            // Bindings only compares the number of tracks, so without this a replacement with as
            // many tracks but other paths would go on moving the old nodes.
            bindings[i].clear();
            return;
        }
    }
    if (std::none_of(states.begin(), states.end(), [&](const State& s) { return s.name == clip.name; })) {
        states.push_back({clip.name, clip.name, 1.0f});
    }
    clips.push_back(std::move(clip));
    bindings.emplace_back();
}

void Animator::AddState(const std::string& name, const std::string& clip, float stateSpeed) {
    resolved = false;
    // Replacing in place keeps the state's index, so `current` still means the same state if it is
    // the one being changed.
    for (State& s : states) {
        if (s.name == name) {
            s.clip = clip;
            s.speed = stateSpeed;
            return;
        }
    }
    states.push_back({name, clip, stateSpeed});
}

void Animator::Resolve() const {
    // Const: only the look-up fields change, which say nothing new about the animator.
    Animator& self = const_cast<Animator&>(*this);
    auto stateIndex = [this](const std::string& name) {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == name) return static_cast<int>(i);
        }
        return -1;
    };
    for (State& s : self.states) {
        s.clipIndex = -1;
        for (size_t i = 0; i < clips.size(); ++i) {
            if (clips[i].name == s.clip) {
                s.clipIndex = static_cast<int>(i);
                break;
            }
        }
    }
    for (Transition& t : self.transitions) {
        t.fromAny = t.from == "*";
        t.fromState = stateIndex(t.from);
        t.toState = stateIndex(t.to);
        for (Condition& c : t.conditions) {
            const auto b = bools.find(c.param);
            const auto f = floats.find(c.param);
            // A pointer into a std::map stays valid while other keys are added, and assigning to
            // an existing key writes the same spot. Changing a known parameter is therefore seen
            // by Met without resolving again.
            c.boolValue = b != bools.end() ? &b->second : nullptr;
            c.floatValue = f != floats.end() ? &f->second : nullptr;
        }
    }
    resolved = true;
}

bool Animator::IsCurrent(int index, const std::string& name) const {
    // State names are unique (AddState and AddClip keep them so), so a name is its index.
    return Current() != nullptr ? index == current : name.empty();
}

AnimationClip* Animator::FindClip(const std::string& name) {
    resolved = false;   // the caller may rename what it gets
    for (AnimationClip& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

bool Animator::AddEvent(const std::string& clip, float eventTime, const std::string& function,
                        const std::string& argument) {
    AnimationClip* c = FindClip(clip);
    if (c == nullptr) {
        return false;
    }
    // An event placed before the point the clip has already reached waits for the next lap or the
    // next Play.
    c->AddEvent({eventTime, function, argument});
    return true;
}

bool Animator::HasState(const std::string& state) const {
    return std::any_of(states.begin(), states.end(), [&](const State& s) { return s.name == state; });
}

const Animator::State* Animator::Current() const {
    return current >= 0 && current < static_cast<int>(states.size()) ? &states[static_cast<size_t>(current)] : nullptr;
}

const std::string& Animator::CurrentState() const {
    const State* s = Current();
    return s != nullptr ? s->name : kNoState;
}

// Null means either no current state or a state whose clip name matches nothing. Update then has
// no time to advance and only checks transitions.
const AnimationClip* Animator::CurrentClip() const {
    const State* s = Current();
    if (s == nullptr) {
        return nullptr;
    }
    if (!resolved) {
        Resolve();
    }
    return s->clipIndex >= 0 ? &clips[static_cast<size_t>(s->clipIndex)] : nullptr;
}

AnimationClip* Animator::CurrentClip() {
    return const_cast<AnimationClip*>(static_cast<const Animator*>(this)->CurrentClip());
}

float Animator::NormalizedTime() const {
    const AnimationClip* c = CurrentClip();
    if (c == nullptr) return 0.0f;
    // A clip without length counts as finished, so a transition with exitTime 1 can leave it
    // straight away instead of dividing by zero.
    return c->length > 0.0f ? static_cast<float>(time / c->length) : 1.0f;
}

// Starting the state that is already playing rewinds it. An unknown name is logged and leaves the
// current play as it was.
bool Animator::Play(const std::string& state, float normalizedTime) {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name != state) continue;
        current = static_cast<int>(i);
        // Raised even for a restart of the same state, so a FireEvents or Update that is still
        // running further up the call stack stops instead of carrying on with the old play.
        ++playCount;
        const AnimationClip* clip = CurrentClip();
        const float length = clip != nullptr ? clip->length : 0.0f;
        time = static_cast<double>(Clamp01(normalizedTime)) * length;
        // Events at the very start of a play fire on its first update.
        firedUpTo = time > 0.0 ? time : -1.0;
        // Writes the pose right away, so the nodes don't show the previous state until the next
        // Update.
        Sample();
        return true;
    }
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "animator %s: no state \"%s\"", GetNode()->Path().c_str(), state.c_str());
    return false;
}

void Animator::SetBool(const std::string& name, bool value) {
    // The second part of the result is true only for a newly added name. Conditions on that name
    // held a null pointer until now and must be resolved again.
    if (bools.insert_or_assign(name, value).second) resolved = false;
}
bool Animator::GetBool(const std::string& name) const {
    const auto it = bools.find(name);
    return it != bools.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (floats.insert_or_assign(name, value).second) resolved = false;
}
float Animator::GetFloat(const std::string& name) const {
    const auto it = floats.find(name);
    return it != floats.end() ? it->second : 0.0f;
}
// A trigger stays set until a transition that uses it is taken or ResetTrigger removes it. Setting
// it twice before then counts once.
void Animator::SetTrigger(const std::string& name) { triggers.insert(name); }
void Animator::ResetTrigger(const std::string& name) { triggers.erase(name); }

void Animator::Rebind() {
    for (std::vector<Handle<Node>>& found : bindings) {
        found.clear();
    }
    current = -1;
    // Falls back from the default state to the first one in the list. With neither, the animator
    // stays without a state.
    const std::string& first = !defaultState.empty() ? defaultState : (!states.empty() ? states.front().name : kNoState);
    if (!first.empty()) {
        Play(first);
    }
}

void Animator::Start() {
    // Something may have called Play before Start ran, and that choice must not be overwritten by
    // the default state.
    if (current < 0) {
        Rebind();
    }
}

const std::vector<Handle<Node>>& Animator::Bindings(const AnimationClip& clip) {
    bindings.resize(clips.size());   // Clips() may have grown the list
    // The index comes from the clip's address, so the argument must be an element of `clips`, not
    // a copy.
    std::vector<Handle<Node>>& found = bindings[static_cast<size_t>(&clip - clips.data())];
    // Nodes are searched for once per clip and kept, even when a path found nothing. A node added
    // later is picked up after Rebind, or when the number of tracks changes.
    if (found.size() != clip.tracks.size()) {
        found.clear();
        for (const AnimationTrack& track : clip.tracks) {
            found.emplace_back(track.path.empty() ? GetNode() : GetNode()->Find(track.path));
        }
    }
    return found;
}

void Animator::ApplyTrack(AnimationTrack& track, Node* target, float t) {
    if (target == nullptr || track.times.empty()) {
        return;
    }
    const size_t i = KeyBefore(track.times, t);
    const size_t j = std::min(i + 1, track.times.size() - 1);
    // Before the first key its value is held. After the last key i and j are the same key, so the
    // last value is held too.
    const float f = t < track.times.front() ? 0.0f : Fraction(track.times, i, t);
    using P = AnimationTrack::Property;
    switch (track.property) {
    case P::Position:
    case P::Euler:
    case P::Scale: {
        const Vec3& a = track.vectors[i];
        const Vec3& b = track.vectors[j];
        const Vec3 v{Lerp(a.x, b.x, f), Lerp(a.y, b.y, f), Lerp(a.z, b.z, f)};
        if (track.property == P::Position) target->SetLocalPosition(v);
        else if (track.property == P::Euler) target->SetLocalEuler(v);
        else target->SetLocalScale(v);
        break;
    }
    case P::Active:
        target->SetActive(track.flags[i]);
        break;
    case P::Sprite: {
        // The sprite is loaded when its key is first reached and kept in this animator's copy of
        // the clip, so later frames reuse it. An empty path sets a null sprite.
        if (!track.sprites[i] && !track.spritePaths[i].empty()) {
            track.sprites[i] = SpriteLoader::Load(track.spritePaths[i]);
        }
        if (auto* r = target->GetComponent<SpriteRenderer>()) r->SetSprite(track.sprites[i]);
        if (auto* image = target->GetComponent<Image>()) image->SetSprite(track.sprites[i]);
        break;
    }
    case P::Color: {
        const Color c = Color::Lerp(track.colours[i], track.colours[j], f);
        if (auto* r = target->GetComponent<SpriteRenderer>()) r->color = c;
        if (auto* g = target->GetComponent<Graphic>()) g->color = c;
        break;
    }
    }
}

void Animator::Sample() {
    if (AnimationClip* clip = CurrentClip()) {
        SampleClip(*clip);
    }
}

void Animator::SampleClip(AnimationClip& clip) {
    if (clip.tracks.empty()) {
        return;   // a clip that only keeps time (an idle state)
    }
    const std::vector<Handle<Node>>& targets = Bindings(clip);
    // Tracks are applied in list order, so if two write the same property of one node, the later
    // one stays.
    for (size_t i = 0; i < clip.tracks.size() && i < targets.size(); ++i) {
        ApplyTrack(clip.tracks[i], targets[i].Get(), static_cast<float>(time));
    }
}

void Animator::Dispatch(const AnimationEvent& e) {
    // Callbacks on the signal run before the components, and components that are disabled or
    // inactive are passed over.
    onEvent.Invoke(e.function, e.argument);
    for (const auto& c : GetNode()->Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.get())) {
            receiver->OnAnimationEvent(e.function, e.argument);
        }
    }
}

// Fires events after `from` up to and including `to`. Since one frame's end is the next one's
// start, frames from 0.9 to 1.0 and from 1.0 to 1.1 fire an event at 1.0 exactly once.
void Animator::FireEvents(const AnimationClip& clip, double from, double to) {
    const unsigned play = playCount;
    // By index: a callback may add events to this clip.
    for (size_t i = 0; i < clip.events.size(); ++i) {
        // Taken as a copy because inserting an event can move the vector's storage while the
        // callbacks still use the strings.
        const AnimationEvent e = clip.events[i];
        if (e.time > from && e.time <= to) {
            Dispatch(e);
            if (playCount != play || IsDestroyed()) {
                return;   // the callback moved to another state
            }
        }
    }
}

bool Animator::Met(const Condition& c) const {
    // A parameter never set reads false or 0.
    const bool flag = c.boolValue != nullptr && *c.boolValue;
    const float value = c.floatValue != nullptr ? *c.floatValue : 0.0f;
    switch (c.kind) {
    case Condition::Kind::Is: return flag == c.flag;
    case Condition::Kind::Greater: return value > c.threshold;
    case Condition::Kind::Less: return value < c.threshold;
    case Condition::Kind::Trigger: return triggers.count(c.param) != 0;
    }
    return false;
}

void Animator::CheckTransitions() {
    if (!resolved) {
        Resolve();
    }
    // The first transition in list order that fits is taken, at most one per call, so order sets
    // priority.
    for (const Transition& t : transitions) {
        // Without this, a transition from "*" would restart its own target on every check for as
        // long as its conditions hold.
        if (t.fromAny && IsCurrent(t.toState, t.to)) continue;
        if (!t.fromAny && !IsCurrent(t.fromState, t.from)) continue;
        if (t.exitTime >= 0.0f && NormalizedTime() < t.exitTime) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](const Condition& c) { return Met(c); })) {
            continue;
        }
        // Only the taken transition uses up its triggers. One held back by its exit time leaves
        // them set, so it can still fire later.
        for (const Condition& c : t.conditions) {
            if (c.kind == Condition::Kind::Trigger) triggers.erase(c.param);
        }
        Play(t.to);
        return;
    }
}

void Animator::Update() {
    AnimationClip* clip = CurrentClip();
    if (clip == nullptr) {
        CheckTransitions();
        return;
    }
    const float rate = speed * Current()->speed;
    const double dt = static_cast<double>(Time::deltaTime) * rate;
    // At zero or negative speed the clip stands still rather than running backwards, but
    // transitions below are still checked, so a frozen animator can change state.
    if (dt > 0.0) {
        const unsigned play = playCount;
        double next = time + dt;
        if (clip->loop && clip->length > 0.0f) {
            // Each lap fires the events it passes; a huge step still stops after a few laps.
            for (int lap = 0; lap < 8 && next >= clip->length; ++lap) {
                // With length 2, time 1.9 and a step of 0.3, this fires the events up to 2, leaves
                // 0.2 and sets the mark to -1, so the call after the loop covers the start of the
                // new lap, including an event at 0.
                FireEvents(*clip, firedUpTo, clip->length);
                if (playCount != play) return;
                next -= clip->length;
                firedUpTo = -1.0;
            }
            // Inside the clip (every frame but a huge step) fmod would hand it back unchanged.
            if (next >= static_cast<double>(clip->length)) {
                // After eight laps the remainder is cut without firing: length 1 and next 10.5
                // leave 2.5 after the loop and 0.5 here.
                next = std::fmod(next, static_cast<double>(clip->length));
            }
        } else {
            // A clip that doesn't loop stops at its end and holds its last frame, with a
            // normalised time of 1.
            next = std::min(next, static_cast<double>(clip->length));
        }
        if (!clip->events.empty()) {
            FireEvents(*clip, firedUpTo, next);
            // Play has already set the time and pose of the new state. Going on would overwrite
            // them with values from the old clip.
            if (playCount != play) return;
        }
        time = next;
        firedUpTo = next;
        SampleClip(*clip);
    }
    // Checked after the time has moved, so an exit time reached in this frame takes effect in the
    // same frame.
    if (!transitions.empty()) {
        CheckTransitions();
    }
}

} // namespace rt
