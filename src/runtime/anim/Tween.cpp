/*
 * Builds tweens and moves them through time. A factory wraps its target in a capture closure, and
 * Create hands the new tween to a runner, whose pass over its tweens calls Advance. Advance uses
 * up the delay and gives the remaining time to Goto, which splits it into loops. RenderCycle then
 * writes one eased value or walks a sequence's steps, calling Goto on the children in turn. A
 * sequence has to be filled before it starts, with tweens that have not started either. Kill only
 * sets a flag, so a tween can be killed from its own callbacks; the runner deletes it later.
 */
#include "runtime/anim/Tween.h"

#include "runtime/anim/TweenRunner.h"
#include "runtime/core/Component.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Graphic.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <SDL_log.h>

namespace rt {

namespace {

// Total() of an endless top-level tween. No position reaches infinity, so Goto neither clamps such
// a tween nor marks it completed.
constexpr float kEndless = std::numeric_limits<float>::infinity();

Scene* SceneOf(const Object* owner) {
    if (const auto* node = dynamic_cast<const Node*>(owner)) return node->GetScene();
    if (const auto* component = dynamic_cast<const Component*>(owner)) return component->GetScene();
    return Scene::Current();
}

Scene* SceneOf(const Node* node, const Component* component) {
    if (node != nullptr) return node->GetScene();
    if (component != nullptr) return component->GetScene();
    return Scene::Current();
}

Vec3 LerpVec(const Vec3& a, const Vec3& b, float k) {
    return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k};
}

} // namespace

Tween::Owner Tween::Owner::Of(const Object* object) {
    return {object, dynamic_cast<const Node*>(object), dynamic_cast<const Component*>(object)};
}

Tween::Owner Tween::Owner::Of(const Node* node) {
    return {node, node, nullptr};
}

Tween::Owner Tween::Owner::Of(const Component* component) {
    return {component, nullptr, component};
}

// hasOwner tells a tween made without an owner from one whose owner has died, since an empty
// weak_ptr also reports itself as expired. ownerAddress is only compared, in KillOwned; the node
// and component pointers are followed only after the life token has been checked.
Tween::Tween(Id id_, TweenRunner* runner_, const Owner& owner) : id(id_), runner(runner_) {
    if (owner.object != nullptr) {
        hasOwner = true;
        const std::shared_ptr<LifeToken>& token = owner.object->Token();
        ownerToken = token;
        ownerLife = token.get();
        ownerAddress = owner.object;
        ownerNode = owner.node;
        ownerComponent = owner.component;
    }
}

Tween::~Tween() = default;

Tween& Tween::Create(const Owner& owner, float seconds, Capture captureFn) {
    Scene* scene = SceneOf(owner.node, owner.component);
    // Without any scene nothing would run it; a runner of its own keeps the reference valid.
    static TweenRunner orphanage;
    TweenRunner* runner = scene != nullptr ? &scene->System<TweenRunner>() : &orphanage;
    Tween& t = runner->Make(owner);
    // A negative, NaN or infinite time becomes 0, which Advance and Goto treat as a jump straight
    // to the end value.
    t.duration = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    t.capture = std::move(captureFn);
    return t;
}

// Works in two stages, as the other target factories do. The outer closure runs at the first
// render and reads the start value then, so a second Move in a sequence sets off from where the
// first one ended. The inner one looks the handle up again at every write and does nothing once
// the node is gone.
Tween& Tween::Move(Node* node, Vec3 to, float seconds) {
    Handle<Node> h(node);
    return Create(Owner::Of(static_cast<const Node*>(node)), seconds, [h, to]() -> Apply {
        Node* n = h.Get();
        const Vec3 from = n != nullptr ? n->LocalPosition() : to;
        return [h, from, to](float k) {
            if (Node* target = h.Get()) target->SetLocalPosition(LerpVec(from, to, k));
        };
    });
}

Tween& Tween::Scale(Node* node, Vec3 to, float seconds) {
    Handle<Node> h(node);
    return Create(Owner::Of(static_cast<const Node*>(node)), seconds, [h, to]() -> Apply {
        Node* n = h.Get();
        const Vec3 from = n != nullptr ? n->LocalScale() : to;
        return [h, from, to](float k) {
            if (Node* target = h.Get()) target->SetLocalScale(LerpVec(from, to, k));
        };
    });
}

Tween& Tween::Scale(Node* node, float to, float seconds) {
    Handle<Node> h(node);
    return Create(Owner::Of(static_cast<const Node*>(node)), seconds, [h, to]() -> Apply {
        Node* n = h.Get();
        const Vec3 from = n != nullptr ? n->LocalScale() : Vec3{to, to, 1.0f};
        return [h, from, to](float k) {
            if (Node* target = h.Get()) {
                // z is read afresh at each write, so changes other code makes to it during the
                // tween survive.
                target->SetLocalScale({Lerp(from.x, to, k), Lerp(from.y, to, k), target->LocalScale().z});
            }
        };
    });
}

// Each angle is interpolated as a plain number, with no search for the shorter way round: from 350
// to 10 the halfway value is 180.
Tween& Tween::Rotate(Node* node, Vec3 to, float seconds) {
    Handle<Node> h(node);
    return Create(Owner::Of(static_cast<const Node*>(node)), seconds, [h, to]() -> Apply {
        Node* n = h.Get();
        const Vec3 from = n != nullptr ? n->LocalEuler() : to;
        return [h, from, to](float k) {
            if (Node* target = h.Get()) target->SetLocalEuler(LerpVec(from, to, k));
        };
    });
}

// Writes the whole colour at every step, so it also replaces an alpha that a Fade on the same
// graphic wrote earlier in the frame.
Tween& Tween::Colour(Graphic* graphic, Color to, float seconds) {
    Handle<Graphic> h(graphic);
    return Create(Owner::Of(static_cast<const Component*>(graphic)), seconds, [h, to]() -> Apply {
        Graphic* g = h.Get();
        const Color from = g != nullptr ? g->color : to;
        return [h, from, to](float k) {
            if (Graphic* target = h.Get()) target->color = Color::Lerp(from, to, k);
        };
    });
}

Tween& Tween::Colour(SpriteRenderer* renderer, Color to, float seconds) {
    Handle<SpriteRenderer> h(renderer);
    return Create(Owner::Of(static_cast<const Component*>(renderer)), seconds, [h, to]() -> Apply {
        SpriteRenderer* r = h.Get();
        const Color from = r != nullptr ? r->color : to;
        return [h, from, to](float k) {
            if (SpriteRenderer* target = h.Get()) target->color = Color::Lerp(from, to, k);
        };
    });
}

Tween& Tween::Fade(Graphic* graphic, float alpha, float seconds) {
    Handle<Graphic> h(graphic);
    return Create(Owner::Of(static_cast<const Component*>(graphic)), seconds, [h, alpha]() -> Apply {
        Graphic* g = h.Get();
        const float from = g != nullptr ? g->color.a : alpha;
        return [h, from, alpha](float k) {
            if (Graphic* target = h.Get()) target->color.a = Lerp(from, alpha, k);
        };
    });
}

Tween& Tween::Fade(CanvasGroup* group, float alpha, float seconds) {
    Handle<CanvasGroup> h(group);
    return Create(Owner::Of(static_cast<const Component*>(group)), seconds, [h, alpha]() -> Apply {
        CanvasGroup* g = h.Get();
        const float from = g != nullptr ? g->alpha : alpha;
        return [h, from, alpha](float k) {
            if (CanvasGroup* target = h.Get()) target->alpha = Lerp(from, alpha, k);
        };
    });
}

Tween& Tween::Fade(SpriteRenderer* renderer, float alpha, float seconds) {
    Handle<SpriteRenderer> h(renderer);
    return Create(Owner::Of(static_cast<const Component*>(renderer)), seconds, [h, alpha]() -> Apply {
        SpriteRenderer* r = h.Get();
        const float from = r != nullptr ? r->color.a : alpha;
        return [h, from, alpha](float k) {
            if (SpriteRenderer* target = h.Get()) target->color.a = Lerp(from, alpha, k);
        };
    });
}

Tween& Tween::Value(const Object* owner, float from, float to, float seconds, std::function<void(float)> onValue) {
    return Create(Owner::Of(owner), seconds, [from, to, onValue = std::move(onValue)]() -> Apply {
        return [from, to, onValue](float k) {
            if (onValue) onValue(from + (to - from) * k);
        };
    });
}

Tween& Tween::Custom(const Object* owner, float seconds, Capture captureFn) {
    return Create(Owner::Of(owner), seconds, std::move(captureFn));
}

Tween& Tween::NewSequence(const Object* owner) {
    // Starts with no length and no capture; AddStep, AppendInterval and InsertCallback stretch the
    // duration as the sequence is filled.
    Tween& t = Create(Owner::Of(owner), 0.0f, nullptr);
    t.isSequence = true;
    return t;
}

int Tween::Kill(const Object* target, bool complete) {
    // Tweens made without an owner hold a null ownerAddress, so null must not count as a target.
    // They can be killed through their Id or reference.
    if (target == nullptr) {
        return 0;
    }
    Scene* scene = SceneOf(target);
    return scene != nullptr ? scene->System<TweenRunner>().KillOwned(target, complete) : 0;
}

bool Tween::Kill(Id tweenId, bool complete) {
    // The search covers the current scene's runner alone, and there only top-level tweens: one
    // placed in a sequence has left the runner's lists and is no longer found by Id.
    Scene* scene = Scene::Current();
    Tween* t = scene != nullptr ? scene->System<TweenRunner>().Find(tweenId) : nullptr;
    if (t == nullptr) {
        return false;
    }
    t->Kill(complete);
    return true;
}

bool Tween::IsActive(Id tweenId) {
    Scene* scene = Scene::Current();
    return scene != nullptr && scene->System<TweenRunner>().Find(tweenId) != nullptr;
}

Tween& Tween::SetEase(Ease value) {
    ease = value;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    // delay stays as set, because a sequence adds it to the child's start time; delayLeft is the
    // copy that Advance counts down.
    delayLeft = delay;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    // Every negative count is stored as -1, the endless mark, and 0 is raised to 1, so Total() of
    // a finite tween is at least one play.
    loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool value) {
    unscaled = value;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate = std::move(callback);
    return *this;
}

// Moves a tween from the runner into this sequence, to start at `at` on the sequence's clock. The
// caller has already added the child's delay to `at`. On refusal the sequence is unchanged and the
// tween stays where it was. Both must belong to the same runner, because Adopt searches only its
// own lists.
bool Tween::AddStep(Tween& tween, float at, const char* what) {
    if (!isSequence || started || &tween == this || tween.nested || tween.runner != runner) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "tween: cannot %s here (not a fresh sequence, or a tween already placed)", what);
        return false;
    }
    std::unique_ptr<Tween> owned = runner->Adopt(tween);
    if (!owned) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "tween: cannot %s a tween that has started or been killed", what);
        return false;
    }
    // Has to be set before Total() is asked: an endless child counts as one play only when nested,
    // and otherwise its infinite length would become the sequence's duration.
    owned->nested = true;
    owned->delayLeft = 0.0f;
    const float childTotal = owned->Total();
    steps.push_back({std::move(owned), {}, at});
    duration = std::fmax(duration, at + childTotal);
    return true;
}

Tween& Tween::Append(Tween& tween) {
    // Example: after a first tween of 0.5 s, appending one of 1 s with a delay of 0.2 s places it
    // at 0.7 and makes the duration 1.7. lastAppendAt is then 0.7, so a Join without a delay
    // starts together with it, after the gap.
    const float at = duration + tween.delay;
    if (AddStep(tween, at, "append")) {
        lastAppendAt = at;
    }
    return *this;
}

Tween& Tween::Join(Tween& tween) {
    AddStep(tween, lastAppendAt + tween.delay, "join");
    return *this;
}

Tween& Tween::Insert(float at, Tween& tween) {
    AddStep(tween, std::fmax(0.0f, at) + tween.delay, "insert");
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    if (isSequence && !started && std::isfinite(seconds) && seconds > 0.0f) {
        // lastAppendAt is left alone, so a Join after an interval still lines up with the last
        // appended tween. An interval at the end lengthens every loop by a rest.
        duration += seconds;
    }
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
    return InsertCallback(duration, std::move(callback));
}

Tween& Tween::InsertCallback(float at, std::function<void()> callback) {
    if (isSequence && !started) {
        // A negative time is moved to 0. A callback at 0 does fire, because cyclePrev is -1 when a
        // loop begins.
        const float when = std::fmax(0.0f, at);
        steps.push_back({nullptr, std::move(callback), when});
        duration = std::fmax(duration, when);
    }
    return *this;
}

// With `complete`, plays the rest in one jump, including the callbacks on the way. An endless
// tween has no end to jump to, and one that has completed or lost its owner is just flagged. The
// flag is set last because Goto stops between loops once it sees it.
void Tween::Kill(bool complete) {
    if (killed) {
        return;
    }
    if (complete && loops >= 0 && !completed && OwnerAlive()) {
        delayLeft = 0.0f;
        Goto(Total(), true);
    }
    killed = true;
}

bool Tween::OwnerAlive() const {
    if (!hasOwner) {
        return true;
    }
    // Main thread only: read in place, as Handle does (a lock's two atomic updates cost more).
    if (ownerToken.expired() || !ownerLife->alive) {
        return false;
    }
    // Destruction waits for the end of the frame; the tween stops as soon as it is asked for.
    if (ownerNode != nullptr && ownerNode->IsDestroyed()) return false;
    if (ownerComponent != nullptr && ownerComponent->IsDestroyed()) return false;
    return true;
}

float Tween::Total() const {
    if (loops < 0) {
        return nested ? duration : kEndless;
    }
    return duration * static_cast<float>(loops);
}

// Loop number at a position. The exact end belongs to the last loop, not to one past it: with 3
// loops of 2 s, position 6 gives loop 2, whose local time is then the full 2 s. Without this the
// tween would come to rest at the start of a fourth loop.
int Tween::CycleOf(double pos) const {
    if (duration <= 0.0f) {
        return 0;
    }
    const float total = Total();
    if (std::isfinite(total) && pos >= total) {
        return std::max(0, (nested && loops < 0 ? 1 : loops) - 1);
    }
    return static_cast<int>(std::floor(pos / static_cast<double>(duration)));
}

void Tween::Advance(float dt) {
    if (killed || paused) {
        return;
    }
    if (!OwnerAlive()) {
        killed = true;   // the target is gone: no callbacks
        return;
    }
    if (delayLeft > 0.0f) {
        delayLeft -= dt;
        if (delayLeft > 0.0f) {
            return;
        }
        // The part of the frame left after the delay goes into the animation: with 0.1 s of delay
        // left and a frame of 0.25 s, play starts at 0.15 s.
        dt = -delayLeft;
        delayLeft = 0.0f;
    }
    if (duration <= 0.0f) {
        // Nothing to spread over time: play it through once (an endless one once a frame).
        started = true;
        RenderCycle(0.0f, false, true);
        if (onUpdate) onUpdate();
        if (loops < 0) {
            if (onStepComplete) onStepComplete();
            // Puts the children back at their start, and the reset of cyclePrev below lets the
            // callbacks at time 0 fire again next frame.
            Seek(0.0f);
            cyclePrev = -1.0f;
            return;
        }
        // Both flags are set before the callback, so a Kill made inside it returns at once and
        // cannot complete the tween again.
        completed = true;
        killed = true;
        if (onComplete) onComplete();
        return;
    }
    Goto(position + dt, true);
    if (completed) {
        killed = true;
    }
    // Endless loops: keep the clock small, by an even number of loops so yoyos keep their way.
    if (loops < 0 && cycle >= 2048) {
        // At loop 2049, 2048 loops come off and loop 1 remains, still odd and so still backwards
        // under Yoyo. Elapsed() falls by the same amount.
        const int back = cycle - cycle % 2;
        cycle -= back;
        position -= static_cast<double>(back) * duration;
    }
}

// Brings the tween to an absolute position within 0..Total(), starting it if needed. Moving
// forward plays every loop passed on the way, while moving back only sets values. The runner
// reaches it through Advance; a sequence calls it directly on its children, which have no Advance
// of their own.
void Tween::Goto(double newPosition, bool callbacks) {
    const double total = Total();
    if (newPosition > total) {
        newPosition = total;
    }
    if (newPosition < 0.0) {
        newPosition = 0.0;
    }
    if (!started) {
        started = true;
        cycle = 0;
        cyclePrev = -1.0f;
    } else if (newPosition < position) {
        // Rewound by a sequence above (its next loop, or a yoyo): no callbacks on the way back.
        position = newPosition;
        cycle = CycleOf(newPosition);
        const float local = duration > 0.0f ? static_cast<float>(newPosition - static_cast<double>(cycle) * duration) : 0.0f;
        RenderCycle(local, Backwards(cycle), false);
        // Back at the very start, -1 makes a callback at time 0 due again; anywhere else only
        // callbacks after `local` are.
        cyclePrev = local > 0.0f ? local : -1.0f;
        // Clearing the flag lets a child that has a length run to its end again, and call
        // onComplete again, in the sequence's next loop.
        completed = newPosition >= total;
        return;
    }
    if (duration <= 0.0f) {
        RenderCycle(0.0f, false, callbacks);
        position = newPosition;
        if (!completed) {
            completed = true;
            if (callbacks && onComplete) onComplete();
        }
        return;
    }
    const int target = CycleOf(newPosition);
    // Every loop passed is shown at its end before the next begins, so a long frame skips none.
    // With loops of 1 s, going from 0.9 to 3.2 finishes loops 0, 1 and 2, and the rest of the
    // method shows loop 3 at 0.2.
    while (cycle < target) {
        RenderCycle(duration, Backwards(cycle), callbacks);
        if (callbacks && onStepComplete) onStepComplete();
        ++cycle;
        if (isSequence && loopType == LoopType::Restart) {
            Seek(0.0f);   // the next loop starts from the first frame again
        }
        cyclePrev = -1.0f;
        if (killed) {
            return;   // a callback killed it
        }
    }
    const float local = static_cast<float>(newPosition - static_cast<double>(cycle) * duration);
    RenderCycle(local, Backwards(cycle), callbacks);
    position = newPosition;
    if (callbacks && onUpdate) onUpdate();
    // The last loop ends here, since CycleOf never goes beyond it. Three loops give two
    // onStepComplete calls from the loop above and one here.
    if (newPosition >= total && !completed) {
        completed = true;
        if (callbacks && onStepComplete) onStepComplete();
        if (callbacks && onComplete) onComplete();
    }
}

void Tween::RenderCycle(float local, bool backwards, bool callbacks) {
    // A backward loop mirrors the time before easing, so it retraces the same curve: with a
    // duration of 1, local 0.2 shows what 0.8 showed on the way out.
    const float t = backwards ? duration - local : local;
    if (!isSequence) {
        // Captured once per tween, not per loop, so every repeat starts from the same value.
        if (!captured) {
            captured = true;
            apply = capture ? capture() : Apply();
        }
        if (apply) {
            apply(duration > 0.0f ? Evaluate(ease, t / duration) : 1.0f);
        }
        return;
    }
    if (backwards) {
        Seek(t);
        return;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        Step& step = steps[i];
        if (!step.tween) {
            // Fires for times after cyclePrev up to and including t, so each callback runs once
            // per forward loop. One at 0.5 fires on the step from 0.48 to 0.52, and the next step
            // begins at 0.52.
            if (callbacks && step.callback && cyclePrev < step.at && step.at <= t) {
                step.callback();
            }
            continue;
        }
        if (step.tween->completed && t - step.at >= step.tween->Total()) {
            continue;   // done and resting at its end: leave the value to later steps and code
        }
        if (t >= step.at) {
            // Reaching a child for the first time starts it, and only then is its start value
            // read. The cap lets it land exactly on its end when the frame runs past it.
            step.tween->Goto(std::fmin(t - step.at, step.tween->Total()), callbacks);
        }
    }
    cyclePrev = t;
}

void Tween::Seek(float t) {
    // Later steps first, so that where two touch one value the earlier one has the last word.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        // A child not yet reached is left out, because Goto would start it and read its start
        // value too early. For the others, times before their own start clamp to 0, which writes
        // the start value back.
        if (it->tween && it->tween->started) {
            it->tween->Goto(Clamp(t - it->at, 0.0f, it->tween->Total()), false);
        }
    }
}

} // namespace rt
