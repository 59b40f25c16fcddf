#pragma once

#include <functional>

namespace rt {

// State that lives for the whole process (singletons, static tables) registers here how to drop
// itself, so that the driver's `restart` can bring the app up as a fresh process would.
// Resets run newest first, like destructors.
class ProcessReset {
public:
    static void Add(std::function<void()> reset);
    static void RunAll();
};

// For static state: `static inline rt::StaticReset resetTimers{[] { time = 0.7f; }};`
// runs the reset at every RunAll (it stays registered).
struct StaticReset {
    explicit StaticReset(std::function<void()> reset);
};

} // namespace rt
