/*
 * Keeps two lists of reset callbacks: one-shot ones that RunAll drains, newest first, and
 * permanent ones that it then calls on every run, in registration order.
 */
#include "runtime/core/ProcessReset.h"

#include <utility>
#include <vector>

namespace rt {

namespace {

std::vector<std::function<void()>>& OneShot() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

std::vector<std::function<void()>>& Permanent() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

} // namespace

void ProcessReset::Add(std::function<void()> reset) {
    OneShot().push_back(std::move(reset));
}

void ProcessReset::RunAll() {
    // A reset may register new resets (a destructor touching another singleton), so take turns.
    while (!OneShot().empty()) {
        // Swapping the list out first lets a reset call Add without invalidating this walk; what
        // it adds runs in the next turn.
        std::vector<std::function<void()>> pending;
        pending.swap(OneShot());
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            (*it)();
        }
    }
    for (const auto& reset : Permanent()) {
        reset();
    }
}

StaticReset::StaticReset(std::function<void()> reset) {
    Permanent().push_back(std::move(reset));
}

} // namespace rt
