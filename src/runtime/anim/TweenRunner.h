#pragma once

#include "runtime/anim/Tween.h"
#include "runtime/core/Scene.h"

#include <memory>
#include <vector>

namespace rt {

// Owns and advances the scene's tweens, once a frame after LateUpdate (so a tween runs in the
// frame it was made, and also while the time scale is 0 if it is unscaled).
class TweenRunner : public SceneSystem {
public:
    explicit TweenRunner(Scene& scene);
    TweenRunner() = default;

    Tween& Make(const Tween::Owner& owner);
    // Takes a top-level tween out of the runner (it joins a sequence); null if it is not here.
    std::unique_ptr<Tween> Adopt(Tween& tween);
    Tween* Find(Tween::Id id);
    int KillOwned(const Object* target, bool complete);
    int ActiveCount() const;

    void PostLateUpdate() override;

private:
    void Merge();

    std::vector<std::unique_ptr<Tween>> active;
    std::vector<std::unique_ptr<Tween>> incoming;   // made since the last merge
};

} // namespace rt
