/*
 * Holds delayed tasks, each with a due time on the scaled or unscaled clock, and Run executes
 * those that have come due.
 */
#include "runtime/core/Scheduler.h"

#include "runtime/core/Time.h"

#include <algorithm>
#include <utility>

namespace rt {

Scheduler::TaskId Scheduler::After(const Object* owner, float seconds, std::function<void()> task, bool unscaled) {
    Task t;
    t.id = nextId++;
    t.hasOwner = owner != nullptr;
    if (owner != nullptr) {
        t.owner = owner->Token();
        // The address only identifies the owner for CancelAll; whether it still lives is read from
        // the token.
        t.ownerAddress = owner;
    }
    t.unscaled = unscaled;
    t.due = (unscaled ? Time::unscaledTime : Time::time) + seconds;
    t.run = std::move(task);
    tasks.push_back(std::move(t));
    return tasks.back().id;
}

void Scheduler::Cancel(TaskId id) {
    std::erase_if(tasks, [id](const Task& t) { return t.id == id; });
}

void Scheduler::CancelAll(const Object* owner) {
    std::erase_if(tasks, [owner](const Task& t) { return t.hasOwner && t.ownerAddress == owner; });
}

void Scheduler::Run() {
    // Tasks made while running wait for the next frame, even with a zero delay.
    const TaskId lastExisting = nextId - 1;
    // Due tasks are moved out before any runs, so a task may call After or Cancel without
    // disturbing the loop; Cancel no longer reaches those already moved.
    std::vector<Task> due;
    for (auto it = tasks.begin(); it != tasks.end();) {
        const double now = it->unscaled ? Time::unscaledTime : Time::time;
        if (it->id <= lastExisting && it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = tasks.erase(it);
        } else {
            ++it;
        }
    }
    // Stable, so tasks with equal due times run in creation order.
    std::stable_sort(due.begin(), due.end(), [](const Task& a, const Task& b) { return a.due < b.due; });
    for (Task& t : due) {
        if (t.hasOwner) {
            // Checked just before each run, since an earlier task may have destroyed this owner.
            const auto alive = t.owner.lock();
            if (!alive || !alive->alive) {
                continue;
            }
        }
        t.run();
    }
}

void Scheduler::Clear() {
    tasks.clear();
}

} // namespace rt
