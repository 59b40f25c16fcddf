#pragma once

#include "runtime/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace rt {

class Props;
class Sprite;

// One animated property of one node, keyed over time. Vectors and colours are interpolated
// linearly between keys; the active flag and the sprite change at their key.
struct AnimationTrack {
    enum class Property { Position, Euler, Scale, Active, Sprite, Color };

    std::string path;                 // node below the animator ("" = its own node)
    Property property = Property::Position;
    std::vector<float> times;         // seconds, increasing
    std::vector<Vec3> vectors;        // position, euler, scale
    std::vector<bool> flags;          // active
    std::vector<std::string> spritePaths;
    std::vector<std::shared_ptr<Sprite>> sprites;   // loaded on first use
    std::vector<Color> colours;
};

// A call at a time in a clip: the animator's event callbacks get its function name and argument.
struct AnimationEvent {
    float time = 0.0f;                // seconds
    std::string function;
    std::string argument;
};

// Template form (inside an Animator's "clips"):
//   { "name": "Transition_start", "length": 2.0, "loop": false,
//     "tracks": [ { "path": "Mask", "property": "position", "keys": [[0, [0, 0]], [1, [0, 300]]] },
//                 { "path": "",     "property": "active",   "keys": [[0, true], [1.9, false]] },
//                 { "path": "Icon", "property": "sprite",   "keys": [[0, "UI/icon/a"], [0.5, "UI/icon/b"]] },
//                 { "path": "Icon", "property": "color",    "keys": [[0, "#FFFFFF"], [1, "#FFFFFF00"]] } ],
//     "events": [ { "time": 1.0, "function": "Event_0", "argument": "" } ] }
// Properties: position, euler, scale (local, [x, y] or [x, y, z]), active (true/false),
// sprite (resource path, onto the node's SpriteRenderer or Image), color (onto either, or a Text).
// "length" defaults to the last key or event.
struct AnimationClip {
    std::string name;
    float length = 0.0f;              // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;   // kept in time order

    void AddEvent(const AnimationEvent& e);
    // Reads a clip; false (with the file, the position and what was expected on stderr) when bad.
    static bool FromJson(const nlohmann::json& json, const Props& where, AnimationClip& out);
};

} // namespace rt
