#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/render/Drawable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Sprite;

// A small particle effect in world space: particles leave the node's position and then move on
// their own (moving the node does not drag them along). Its own random source, so effects never
// shift the game's random sequence.
//
// Template properties (units beside each):
//   "sprite":       ""                  picture per particle; none draws plain squares
//   "playOnAwake":  true
//   "loop":         false               keep emitting after "duration"
//   "duration":     1.0                 seconds of emission
//   "rate":         0                   particles per second while emitting
//   "burst":        0                   particles at the start of each play
//   "maxParticles": 128                 alive at once; more are not emitted
//   "lifetime":     [0.5, 1.0]          seconds, min and max
//   "speed":        [1, 3]              world units per second, min and max
//   "angle":        90                  direction in degrees (0 = +x, 90 = up), in the node's frame
//   "spread":       360                 degrees around "angle"
//   "size":         [0.3, 0.0]          world units at birth and at death
//   "colorStart", "colorEnd": "#FFFFFF", "#FFFFFF00"   colour over life
//   "gravity":      0                   world units per second², pulling down
//   "sortingOrder": 0
//   "unscaled":     false               run on real time (effects over a paused game)
//   "seed":         0                   0 takes a fresh seed per emitter
class ParticleEmitter : public Component, public Drawable {
public:
    std::shared_ptr<Sprite> sprite;
    bool playOnAwake = true;
    bool loop = false;
    float duration = 1.0f;        // s
    float rate = 0.0f;            // per s
    int burst = 0;
    int maxParticles = 128;
    Vec2 lifetime{0.5f, 1.0f};    // s
    Vec2 speed{1.0f, 3.0f};       // units/s
    float angle = 90.0f;          // degrees
    float spread = 360.0f;        // degrees
    Vec2 size{0.3f, 0.0f};        // units, birth and death
    Color colorStart;
    Color colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;         // units/s², downwards
    int sortingOrder = 0;
    bool unscaled = false;

    void Play();
    // Stops emitting; particles in flight live out their lives (clear: remove them too).
    void Stop(bool clear = false);
    void Emit(int count);
    bool IsEmitting() const { return emitting; }
    // Emitting, or particles still in flight.
    bool IsAlive() const { return emitting || alive > 0; }
    int AliveCount() const { return alive; }

    void Load(const Props& props) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Pass RenderPass() const override { return Pass::World; }
    float SortKey() const override { return static_cast<float>(sortingOrder); }
    void Draw(Renderer& renderer, const RenderView& view) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float life = 1.0f;
    };

    struct Settings;
    float NextFloat();                 // 0..1
    float Between(Vec2 range);
    void Spawn();
    void Reserve();

    std::vector<Particle> particles;   // the first `alive` are in flight
    int alive = 0;
    bool emitting = false;
    bool played = false;
    float emitTime = 0.0f;             // s since Play
    float emitDebt = 0.0f;             // fractional particles owed by the rate
    uint32_t seed = 0;
    uint64_t state = 0;
};

} // namespace rt
