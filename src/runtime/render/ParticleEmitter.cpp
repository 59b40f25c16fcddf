/*
 * Simulates short-lived particles in world space and draws them as tinted sprites or plain
 * squares. Load takes the settings from the template or from a copy remembered by an earlier
 * instance, Awake seeds the random state, and Start plays the effect if asked to. Each Update
 * first ages and moves the living particles, then emits new ones through Emit and Spawn. The
 * living ones fill the first `alive` slots of `particles`, and all loops rely on that.
 */
#include "runtime/render/ParticleEmitter.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/Props.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteLoader.h"

#include <algorithm>
#include <cmath>

namespace rt {

RT_REGISTER_COMPONENT(ParticleEmitter);

namespace {

// Shared by the emitters and advanced in each Awake, so those without a seed of their own get
// different sequences.
uint64_t seedCounter = 0x9E3779B97F4A7C15ull;

// A single number stands for both ends: 3 becomes {3, 3}, from which Between returns 3.
Vec2 Range(const Props& props, const char* key, Vec2 fallback) {
    if (const nlohmann::json* value = props.Get(key); value != nullptr && value->is_number()) {
        const float v = value->get<float>();
        return {v, v};
    }
    return props.Vector2(key, fallback);
}

} // namespace

// An emitter's settings as a template gives them, read from its values for the first instance
// and copied into every further one (the picture is still asked of the loader each time).
struct ParticleEmitter::Settings {
    // These two stay out of Copy because the emitter holds the loaded picture, not its path.
    bool hasSprite = false;
    std::string spritePath;
    bool playOnAwake, loop;
    float duration, rate;
    int burst, maxParticles;
    Vec2 lifetime, speed;
    float angle, spread;
    Vec2 size;
    Color colorStart, colorEnd;
    float gravity;
    int sortingOrder;
    bool unscaled;
    uint32_t seed;

    // The one list of what is kept, copied either way: into a new instance, or out of the first.
    template <typename To, typename From>
    static void Copy(To& to, const From& from) {
        // A new setting belongs here as well as in Load; if left out, later instances would keep
        // their default instead of the template's value.
        to.playOnAwake = from.playOnAwake;
        to.loop = from.loop;
        to.duration = from.duration;
        to.rate = from.rate;
        to.burst = from.burst;
        to.maxParticles = from.maxParticles;
        to.lifetime = from.lifetime;
        to.speed = from.speed;
        to.angle = from.angle;
        to.spread = from.spread;
        to.size = from.size;
        to.colorStart = from.colorStart;
        to.colorEnd = from.colorEnd;
        to.gravity = from.gravity;
        to.sortingOrder = from.sortingOrder;
        to.unscaled = from.unscaled;
        to.seed = from.seed;
    }
};

void ParticleEmitter::Load(const Props& props) {
    const Settings* kept = props.Recall<Settings>();
    Settings read;
    if (kept == nullptr) {
        read.hasSprite = props.Has("sprite");
        if (read.hasSprite) {
            read.spritePath = props.String("sprite");
        }
    }
    const Settings& from = kept != nullptr ? *kept : read;
    // Without the key the present sprite stays; an empty path removes it.
    if (from.hasSprite) {
        sprite = from.spritePath.empty() ? nullptr : SpriteLoader::Load(from.spritePath);
    }
    if (kept != nullptr) {
        Settings::Copy(*this, *kept);
        return;
    }
    playOnAwake = props.Bool("playOnAwake", playOnAwake);
    loop = props.Bool("loop", loop);
    duration = props.Float("duration", duration);
    rate = props.Float("rate", rate);
    burst = props.Int("burst", burst);
    maxParticles = std::max(0, props.Int("maxParticles", maxParticles));
    lifetime = Range(props, "lifetime", lifetime);
    speed = Range(props, "speed", speed);
    angle = props.Float("angle", angle);
    spread = props.Float("spread", spread);
    size = Range(props, "size", size);
    colorStart = props.Colour("colorStart", colorStart);
    colorEnd = props.Colour("colorEnd", colorEnd);
    gravity = props.Float("gravity", gravity);
    sortingOrder = props.Int("sortingOrder", sortingOrder);
    unscaled = props.Bool("unscaled", unscaled);
    // Zero and negative numbers both mean no fixed seed, which Awake then replaces with the shared
    // counter.
    seed = static_cast<uint32_t>(std::max(0, props.Int("seed", 0)));
    // Copied after the limits above were applied, so later instances need no checks. The move
    // comes last because `from` refers to `read` on this path.
    Settings::Copy(read, *this);
    props.Remember(std::move(read));
}

void ParticleEmitter::Awake() {
    seedCounter += 0x9E3779B97F4A7C15ull;
    // xorshift never leaves a state of 0. A non-zero 32-bit seed times an odd constant cannot wrap
    // to 0 in 64 bits.
    state = seed != 0 ? seed * 0x2545F4914F6CDD1Dull : seedCounter;
}

void ParticleEmitter::Reserve() {
    // One allocation up front; emission never grows it afterwards.
    if (static_cast<int>(particles.size()) < maxParticles) {
        particles.resize(static_cast<size_t>(maxParticles));
    }
}

void ParticleEmitter::Start() {
    // A Play called before Start already gave its burst; `played` prevents a second one.
    if (playOnAwake && !played) {
        Play();
    }
}

void ParticleEmitter::OnEnable() {
    GetScene()->System<RenderServer>().Add(this);
}

void ParticleEmitter::OnDisable() {
    GetScene()->System<RenderServer>().Remove(this);
}

// Restarts the clock and the emission debt but leaves living particles alone, so playing again
// adds a burst to them.
void ParticleEmitter::Play() {
    Reserve();
    played = true;
    emitting = true;
    emitTime = 0.0f;
    emitDebt = 0.0f;
    Emit(burst);
}

// Without `clear` the living particles go on moving and fading until their time is up.
void ParticleEmitter::Stop(bool clear) {
    emitting = false;
    if (clear) {
        alive = 0;
    }
}

void ParticleEmitter::Emit(int count) {
    Reserve();
    // Does not depend on `emitting`, so it also works on a stopped emitter. Particles beyond the
    // limit are dropped, not queued.
    for (int i = 0; i < count && alive < maxParticles; ++i) {
        Spawn();
    }
}

float ParticleEmitter::NextFloat() {
    // xorshift64*: cheap and good enough for sparks.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    // The shift leaves the top 24 bits, which a float holds exactly, so the result is at least 0
    // and stays below 1.
    return static_cast<float>((state * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

float ParticleEmitter::Between(Vec2 range) {
    return range.x + (range.y - range.x) * NextFloat();
}

void ParticleEmitter::Spawn() {
    const Node* node = GetNode();
    // Relies on Emit having reserved the slots and checked `alive` against the limit.
    Particle& p = particles[static_cast<size_t>(alive++)];
    p.position = node->Position();
    // `spread` is the full width of the fan: angle 90 with spread 30 gives 75 to 105 degrees. The
    // random draws run direction, speed, lifetime; another order would change how a seeded effect
    // looks.
    const float degrees = angle + (NextFloat() - 0.5f) * spread;
    const Vec2 localDir{std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
    // The node's rotation and mirroring turn the direction; normalizing keeps its scale out of the
    // speed.
    const Vec2 dir = node->WorldMatrix().ApplyVector(localDir).Normalized();
    p.velocity = dir * Between(speed);
    p.age = 0.0f;
    // The floor keeps the division by `life` in Draw away from zero.
    p.life = std::max(0.01f, Between(lifetime));
}

void ParticleEmitter::Update() {
    const float dt = unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    if (dt <= 0.0f) {
        return;
    }
    for (int i = 0; i < alive;) {
        Particle& p = particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // The last living particle fills the gap, and `i` stays put so that this one is aged
            // in the same frame too.
            p = particles[static_cast<size_t>(--alive)];
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting) {
        return;
    }
    emitTime += dt;
    if (rate > 0.0f) {
        // Carries the fraction over between frames: at rate 50 and 0.016 s the debt is 0.8 and
        // nothing comes out; next frame it is 1.6, so one particle is emitted and 0.6 remains.
        emitDebt += rate * dt;
        const int due = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(due);
        Emit(due);
    }
    if (emitTime >= duration) {
        if (loop) {
            // Keeps the overshoot: 1.3 s with a duration of 1 continues at 0.3. The lower bound
            // saves fmod from a zero divisor. A long frame that spans several rounds still gives
            // one burst.
            emitTime = std::fmod(emitTime, std::max(duration, 1e-3f));
            Emit(burst);
        } else {
            emitting = false;
        }
    }
}

void ParticleEmitter::Draw(Renderer& renderer, const RenderView& view) {
    const float ppu = view.PixelsPerUnit();
    for (int i = 0; i < alive; ++i) {
        const Particle& p = particles[static_cast<size_t>(i)];
        // Runs from 0 to just under 1, since Update removes a particle once its age reaches its
        // life.
        const float t = p.age / p.life;
        const float side = Lerp(size.x, size.y, t) * ppu;
        if (side <= 0.0f) {
            continue;
        }
        const Color c = Color::Lerp(colorStart, colorEnd, t);
        const Vec2 at = view.WorldToScreen(p.position);
        if (sprite && sprite->HasPicture()) {
            renderer.DrawSprite(*sprite, at.x, at.y, side, side, 0.0f, false, false, c);
        } else {
            // Moved by half a side to centre the square on the particle.
            renderer.FillRect(at.x - side * 0.5f, at.y - side * 0.5f, side, side, c);
        }
    }
}

} // namespace rt
