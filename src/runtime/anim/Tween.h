#pragma once

#include "runtime/anim/Ease.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace rt {

class CanvasGroup;
class Component;
class Graphic;
class Node;
class SpriteRenderer;
class TweenRunner;

enum class LoopType { Restart, Yoyo };

// An animation of a value over time: a tweener (one value from where it is to a target) or a
// sequence (tweens one after another, side by side with Join, callbacks and pauses between).
//
//   rt::Tween& pop = rt::Tween::NewSequence(node);
//   pop.Append(rt::Tween::Scale(node, 0.9f, 0.1f))
//      .Append(rt::Tween::Scale(node, 1.1f, 0.2f))
//      .Join(rt::Tween::Fade(group, 1.0f, 0.2f))
//      .AppendCallback([] { ... })
//      .SetLoops(-1);
//
// A tween starts by itself in the frame it is made and is advanced once a frame after LateUpdate
// by the scene's TweenRunner, on game time (or real time with SetUnscaled, so it runs while an ad
// pauses the game). A tweener reads its start value when it starts (in a sequence: when the
// sequence reaches it). A tween is bound to its target (a node or component): when the target is
// destroyed the tween dies without calling anything. Default easing OutQuad.
//
// The reference a factory returns stays valid until the tween has completed or been killed and the
// frame has ended; keep its Id to reach it later. A tween added to a sequence belongs to the
// sequence (its delay becomes a gap before it; endless loops inside a sequence play once).
class Tween {
public:
    using Id = unsigned long long;
    // Writes the target for an eased progress 0..1 (can overshoot with OutBack).
    using Apply = std::function<void(float)>;
    // Reads the start value and returns the writer; run when the tween starts.
    using Capture = std::function<Apply()>;

    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- tweeners (seconds of one play)
    static Tween& Move(Node* node, Vec3 localPosition, float seconds);
    static Tween& Scale(Node* node, Vec3 localScale, float seconds);
    // x and y to `scale`, z kept.
    static Tween& Scale(Node* node, float scale, float seconds);
    static Tween& Rotate(Node* node, Vec3 localEuler, float seconds);
    static Tween& Colour(Graphic* graphic, Color color, float seconds);
    static Tween& Colour(SpriteRenderer* renderer, Color color, float seconds);
    static Tween& Fade(Graphic* graphic, float alpha, float seconds);
    static Tween& Fade(CanvasGroup* group, float alpha, float seconds);
    static Tween& Fade(SpriteRenderer* renderer, float alpha, float seconds);
    // A number from `from` to `to`, handed to onValue at every step; bound to `owner` (may be null).
    static Tween& Value(const Object* owner, float from, float to, float seconds, std::function<void(float)> onValue);
    // Anything else: `capture` runs at the start and returns the writer.
    static Tween& Custom(const Object* owner, float seconds, Capture capture);
    // An empty sequence bound to `owner` (may be null).
    static Tween& NewSequence(const Object* owner = nullptr);

    // ---- control from outside
    // Kills every tween bound to `target` (complete: jump to the end and call OnComplete first).
    static int Kill(const Object* target, bool complete = false);
    static bool Kill(Id id, bool complete = false);
    static bool IsActive(Id id);

    // ---- settings, chained
    Tween& SetEase(Ease value);
    Tween& SetDelay(float seconds);
    // loops -1 plays without end; Yoyo plays every second loop backwards.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetUnscaled(bool value = true);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);   // after every loop
    Tween& OnUpdate(std::function<void()> callback);

    // ---- sequences
    Tween& Append(Tween& tween);
    Tween& Join(Tween& tween);            // alongside the last one appended
    Tween& Insert(float at, Tween& tween);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> callback);
    Tween& InsertCallback(float at, std::function<void()> callback);

    // ---- state
    Id GetId() const { return id; }
    bool IsSequence() const { return isSequence; }
    float Duration() const { return duration; }      // one play, seconds
    float Elapsed() const { return static_cast<float>(position); }   // seconds played, without the delay
    bool IsComplete() const { return completed; }
    bool IsKilled() const { return killed; }
    void Pause() { paused = true; }
    void Play() { paused = false; }
    // Complete: jump to the end and call OnComplete first (not for endless loops).
    void Kill(bool complete = false);

private:
    friend class TweenRunner;

    // What a tween is bound to, with its kind known where the factory knows it (finding it out
    // takes two dynamic_casts per tween, and tweens are made on every hit and tap).
    struct Owner {
        const Object* object = nullptr;
        const Node* node = nullptr;
        const Component* component = nullptr;

        static Owner Of(const Object* object);
        static Owner Of(const Node* node);
        static Owner Of(const Component* component);
    };

    struct Step {
        std::unique_ptr<Tween> tween;
        std::function<void()> callback;
        float at = 0.0f;
    };

    Tween(Id id, TweenRunner* runner, const Owner& owner);
    static Tween& Create(const Owner& owner, float seconds, Capture capture);

    bool OwnerAlive() const;
    float Total() const;            // every loop; endless inside a sequence counts once
    int CycleOf(double pos) const;
    bool Backwards(int cycle) const { return loopType == LoopType::Yoyo && cycle % 2 == 1; }
    // Top level: one frame of time.
    void Advance(float dt);
    void Goto(double newPosition, bool callbacks);
    void RenderCycle(float local, bool backwards, bool callbacks);
    void Seek(float t);             // a sequence's children to time t, no callbacks
    bool AddStep(Tween& tween, float at, const char* what);

    Id id = 0;
    TweenRunner* runner = nullptr;
    std::weak_ptr<LifeToken> ownerToken;
    const LifeToken* ownerLife = nullptr;   // good exactly as long as ownerToken has not expired
    bool hasOwner = false;
    const Object* ownerAddress = nullptr;
    const Node* ownerNode = nullptr;
    const Component* ownerComponent = nullptr;

    bool isSequence = false;
    float duration = 0.0f;
    float delay = 0.0f;
    float delayLeft = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;

    Capture capture;
    Apply apply;
    bool captured = false;

    std::vector<Step> steps;
    float lastAppendAt = 0.0f;
    float cyclePrev = -1.0f;        // sequence: cycle time whose callbacks already ran

    std::function<void()> onComplete;
    std::function<void()> onStepComplete;
    std::function<void()> onUpdate;

    double position = 0.0;          // seconds; double so that long runs of frames add up exactly
    int cycle = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool nested = false;
};

} // namespace rt
