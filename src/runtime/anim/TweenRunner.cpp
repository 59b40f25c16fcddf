/*
 * Keeps a scene's tweens in two lists and advances them in one pass a frame. New tweens wait in
 * `incoming`, so a callback that makes one does not grow `active` during the walk. Killed tweens
 * stay in place, flagged, until the pass is over, which keeps pointers to them usable inside
 * callbacks.
 */
#include "runtime/anim/TweenRunner.h"

#include "runtime/core/Time.h"

#include <algorithm>

namespace rt {

namespace {

// Shared by all runners, so an Id from one scene does not match a tween in another.
Tween::Id nextTweenId = 1;

} // namespace

TweenRunner::TweenRunner(Scene& /*scene*/) {}

Tween& TweenRunner::Make(const Tween::Owner& owner) {
    incoming.push_back(std::unique_ptr<Tween>(new Tween(nextTweenId++, this, owner)));
    return *incoming.back();
}

std::unique_ptr<Tween> TweenRunner::Adopt(Tween& tween) {
    for (auto* list : {&incoming, &active}) {
        for (auto& slot : *list) {
            if (slot.get() == &tween && !tween.started && !tween.killed) {
                std::unique_ptr<Tween> owned = std::move(slot);
                // The move left an empty slot. Erasing it invalidates the iterators of both loops'
                // current list, hence the return straight after.
                std::erase_if(*list, [](const std::unique_ptr<Tween>& t) { return t == nullptr; });
                return owned;
            }
        }
    }
    return nullptr;
}

Tween* TweenRunner::Find(Tween::Id id) {
    for (auto* list : {&active, &incoming}) {
        for (auto& t : *list) {
            if (t && t->id == id && !t->killed) return t.get();
        }
    }
    return nullptr;
}

// Matches top-level tweens by their own owner; a child inside a sequence is not looked at,
// whatever it animates.
int TweenRunner::KillOwned(const Object* target, bool complete) {
    int count = 0;
    for (auto* list : {&active, &incoming}) {
        // Completing may run callbacks that make tweens; walk by index.
        for (size_t i = 0; i < list->size(); ++i) {
            Tween* t = (*list)[i].get();
            if (t != nullptr && !t->killed && t->ownerAddress == target && target != nullptr) {
                t->Kill(complete);
                ++count;
            }
        }
    }
    return count;
}

int TweenRunner::ActiveCount() const {
    int count = 0;
    for (const auto* list : {&active, &incoming}) {
        for (const auto& t : *list) {
            if (t && !t->killed) ++count;
        }
    }
    return count;
}

void TweenRunner::Merge() {
    for (auto& t : incoming) {
        active.push_back(std::move(t));
    }
    incoming.clear();
}

void TweenRunner::PostLateUpdate() {
    // Tweens made earlier in this frame join now and get their first step in this pass. The merge
    // at the end takes in those made by callbacks, which first move in the next pass.
    Merge();
    const float scaled = Time::deltaTime;
    const float real = Time::unscaledDeltaTime;
    // Callbacks may make tweens (they wait in `incoming`) or kill any (only flagged here).
    for (size_t i = 0; i < active.size(); ++i) {
        Tween* t = active[i].get();
        if (t != nullptr && !t->killed) {
            t->Advance(t->unscaled ? real : scaled);
        }
    }
    std::erase_if(active, [](const std::unique_ptr<Tween>& t) { return t == nullptr || t->killed; });
    Merge();
}

} // namespace rt
