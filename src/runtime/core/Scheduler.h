#pragma once

#include "runtime/core/Handle.h"

#include <functional>
#include <memory>
#include <vector>

namespace rt {

// "Wait N seconds, then ..." bound to an owner's life: a task whose owner was destroyed is
// dropped without running. Tasks run after the frame's Updates, in due order.
class Scheduler {
public:
    using TaskId = unsigned long long;

    // `owner` may be null (the task then lives until it runs). With unscaled, the wait counts
    // real frame time and ignores the time scale (so it runs while the game is paused by an ad).
    TaskId After(const Object* owner, float seconds, std::function<void()> task, bool unscaled = false);
    void Cancel(TaskId id);
    // Cancels every task of an owner.
    void CancelAll(const Object* owner);
    void Run();
    void Clear();
    int PendingCount() const { return static_cast<int>(tasks.size()); }

private:
    struct Task {
        TaskId id = 0;
        bool hasOwner = false;
        std::weak_ptr<LifeToken> owner;
        const Object* ownerAddress = nullptr;
        double due = 0.0;
        bool unscaled = false;
        std::function<void()> run;
    };
    std::vector<Task> tasks;
    TaskId nextId = 1;
};

} // namespace rt
