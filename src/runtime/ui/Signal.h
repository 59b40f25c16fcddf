#pragma once

#include "runtime/core/Handle.h"

#include <functional>
#include <memory>
#include <vector>

namespace rt {

// A list of callbacks run in the order they were added (a button's onClick, a slider's
// onValueChanged). A callback added with an owner is skipped and dropped once the owner is gone.
// Callbacks may add or remove callbacks, or destroy the widget, while the signal runs.
template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;
    using Id = unsigned;

    Id AddListener(Slot slot) { return Add(nullptr, std::move(slot)); }
    Id AddListener(const Object* owner, Slot slot) { return Add(owner, std::move(slot)); }
    void RemoveListener(Id id) {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries.clear(); }
    int ListenerCount() const { return static_cast<int>(entries.size()); }

    void Invoke(Args... args) {
        // A copy, so that callbacks changing the list do not pull it from under the loop.
        const std::vector<Entry> snapshot = entries;
        for (const Entry& e : snapshot) {
            if (e.hasOwner) {
                const std::shared_ptr<LifeToken> alive = e.owner.lock();
                if (!alive || !alive->alive) {
                    RemoveListener(e.id);
                    continue;
                }
            }
            e.slot(args...);
        }
    }

private:
    struct Entry {
        Id id = 0;
        bool hasOwner = false;
        std::weak_ptr<LifeToken> owner;
        Slot slot;
    };

    Id Add(const Object* owner, Slot slot) {
        Entry e;
        e.id = nextId++;
        e.hasOwner = owner != nullptr;
        if (owner != nullptr) {
            e.owner = owner->Token();
        }
        e.slot = std::move(slot);
        entries.push_back(std::move(e));
        return entries.back().id;
    }

    std::vector<Entry> entries;
    Id nextId = 1;
};

} // namespace rt
