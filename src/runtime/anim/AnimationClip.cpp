/*
 * Turns the JSON form of an animation clip into an AnimationClip, checking it as it goes. FromJson
 * reads the name and loop flag, passes each track to ReadTrack, files events through AddEvent and
 * settles the length last, since that depends on the latest key or event seen. ReadTrack picks the
 * property first, because it decides how every key value is read and which value list it goes
 * into. The first mistake stops the clip: it is reported with its position inside the JSON and
 * false travels back up to the caller.
 */
#include "runtime/anim/AnimationClip.h"

#include "runtime/io/Props.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace rt {

namespace {

void Report(const Props& where, const std::string& at, const char* expected) {
    where.Bad(at.c_str(), expected);
}

// Accepts two or three numbers. A missing third becomes 0, so [3, 4] gives (3, 4, 0); ReadTrack
// corrects that for scale.
bool ReadVector(const nlohmann::json& v, Vec3& out) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (const auto& x : v) {
        if (!x.is_number()) return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
    return true;
}

// A string goes to Color::Parse, while an array needs three or four numbers, with alpha 1 when the
// fourth is left out: [1, 0, 0] is opaque red.
bool ReadColour(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        return Color::Parse(v.get<std::string>().c_str(), out);
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    for (const auto& x : v) {
        if (!x.is_number()) return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
    return true;
}

bool ReadTrack(const nlohmann::json& j, const Props& where, const std::string& at, AnimationTrack& track) {
    if (!j.is_object()) {
        Report(where, at, "a track object");
        return false;
    }
    // The type is checked first because value() below throws when the key exists with another
    // type; a missing path simply becomes the empty string.
    if (j.contains("path") && !j["path"].is_string()) {
        Report(where, at + "/path", "a string");
        return false;
    }
    track.path = j.value("path", std::string());
    const std::string property = j.contains("property") && j["property"].is_string() ? j["property"].get<std::string>() : "";
    using P = AnimationTrack::Property;
    if (property == "position") track.property = P::Position;
    else if (property == "euler") track.property = P::Euler;
    else if (property == "scale") track.property = P::Scale;
    else if (property == "active") track.property = P::Active;
    else if (property == "sprite") track.property = P::Sprite;
    else if (property == "color") track.property = P::Color;
    else {
        Report(where, at + "/property", "position, euler, scale, active, sprite or color");
        return false;
    }
    // An empty key list is refused too, which lets FromJson call times.back() on any track that
    // was accepted.
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        Report(where, at + "/keys", "[[time, value], ...]");
        return false;
    }
    const auto& keys = j["keys"];
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string keyAt = at + "/keys/" + std::to_string(k);
        const auto& key = keys[k];
        if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
            Report(where, keyAt, "[time, value]");
            return false;
        }
        const float time = key[0].get<float>();
        // Only a step backwards is an error. Two keys may share a time, which makes a jump: with
        // keys at 0, 1, 1 and 2 the value changes at once at 1. The order matters because playback
        // finds keys by binary search.
        if (!track.times.empty() && time < track.times.back()) {
            Report(where, keyAt, "keys in time order");
            return false;
        }
        const auto& value = key[1];
        bool ok = true;
        switch (track.property) {
        case P::Position:
        case P::Euler:
        case P::Scale: {
            Vec3 v;
            ok = ReadVector(value, v);
            // ReadVector left z at 0, which would flatten the node, so a scale of [2, 2] becomes
            // (2, 2, 1).
            if (ok && value.size() == 2 && track.property == P::Scale) v.z = 1.0f;
            track.vectors.push_back(v);
            break;
        }
        case P::Active:
            ok = value.is_boolean();
            track.flags.push_back(ok && value.get<bool>());
            break;
        case P::Sprite:
            ok = value.is_string();
            track.spritePaths.push_back(ok ? value.get<std::string>() : std::string());
            // An empty slot keeps sprites the same length as spritePaths, so the key index fits
            // both when the picture is loaded during playback.
            track.sprites.emplace_back();
            break;
        case P::Color: {
            Color c;
            ok = ReadColour(value, c);
            track.colours.push_back(c);
            break;
        }
        }
        if (!ok) {
            Report(where, keyAt + "/1", track.property == P::Active   ? "true or false"
                                        : track.property == P::Sprite ? "a sprite path"
                                        : track.property == P::Color  ? "a colour"
                                                                      : "[x, y] or [x, y, z]");
            return false;
        }
        // The time is added only once its value was accepted. In a finished track, times and the
        // value list of its property therefore have equal length, and one index serves both. A
        // rejected key leaves them uneven, but then the whole track is dropped.
        track.times.push_back(time);
    }
    // A position or euler track given as [x, y] keeps z at 0 (UI and sprites live in the plane).
    return true;
}

} // namespace

void AnimationClip::AddEvent(const AnimationEvent& e) {
    // upper_bound places a new event after those with the same time, so events sharing a time run
    // in the order they were added.
    const auto at = std::upper_bound(events.begin(), events.end(), e.time,
                                     [](float t, const AnimationEvent& other) { return t < other.time; });
    events.insert(at, e);
}

bool AnimationClip::FromJson(const nlohmann::json& json, const Props& where, AnimationClip& out) {
    if (!json.is_object() || !json.contains("name") || !json["name"].is_string()) {
        Report(where, "name", "a clip object with a \"name\"");
        return false;
    }
    // Resets whatever the caller passed in, so nothing from an earlier clip stays. A failure above
    // leaves out untouched, but one further down leaves it half filled, so out should be used only
    // when the result is true.
    out = AnimationClip{};
    out.name = json["name"].get<std::string>();
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) {
            Report(where, "loop", "true or false");
            return false;
        }
        out.loop = json["loop"].get<bool>();
    }
    float last = 0.0f;
    if (json.contains("tracks")) {
        if (!json["tracks"].is_array()) {
            Report(where, "tracks", "an array of tracks");
            return false;
        }
        for (size_t i = 0; i < json["tracks"].size(); ++i) {
            AnimationTrack track;
            if (!ReadTrack(json["tracks"][i], where, "tracks/" + std::to_string(i), track)) {
                return false;
            }
            last = std::max(last, track.times.back());
            out.tracks.push_back(std::move(track));
        }
    }
    if (json.contains("events")) {
        if (!json["events"].is_array()) {
            Report(where, "events", "an array of events");
            return false;
        }
        for (size_t i = 0; i < json["events"].size(); ++i) {
            const auto& e = json["events"][i];
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
                !e["function"].is_string()) {
                Report(where, "events/" + std::to_string(i), "{\"time\": seconds, \"function\": name}");
                return false;
            }
            AnimationEvent event{e["time"].get<float>(), e["function"].get<std::string>(),
                                 e.contains("argument") && e["argument"].is_string() ? e["argument"].get<std::string>()
                                                                                      : std::string()};
            // Events stretch the default length as keys do: with the last key at 1.9 and an event
            // at 2.0 the clip lasts 2.0 seconds.
            last = std::max(last, event.time);
            out.AddEvent(event);
        }
    }
    out.length = last;
    if (json.contains("length")) {
        if (!json["length"].is_number() || json["length"].get<float>() < 0.0f) {
            Report(where, "length", "seconds (>= 0)");
            return false;
        }
        // A given length wins even when it is shorter than the last key or event. The animator
        // stops or wraps at the length, so events beyond it do not fire.
        out.length = json["length"].get<float>();
    }
    return true;
}

} // namespace rt
