#pragma once

#include <functional>
#include <memory>

namespace rt {

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of nodes and components: anything a handle may point at.
class Object {
public:
    Object() = default;
    virtual ~Object() {
        if (lifeToken) lifeToken->alive = false;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Made on first ask (main thread only): most nodes and components are never watched, and a
    // token is an allocation each.
    const std::shared_ptr<LifeToken>& Token() const {
        if (!lifeToken) lifeToken = std::make_shared<LifeToken>();
        return lifeToken;
    }

private:
    mutable std::shared_ptr<LifeToken> lifeToken;
};

// A reference that may outlive its target: Get() is null once the target is destroyed.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) { Reset(target); }

    void Reset(T* target = nullptr) {
        pointer = target;
        token = target != nullptr ? std::weak_ptr<LifeToken>(target->Token()) : std::weak_ptr<LifeToken>();
        life = target != nullptr ? target->Token().get() : nullptr;
    }
    // Main thread only: the token is read in place while it lives (no lock, whose two atomic
    // updates cost more than the rest of a call), and `life` is good exactly as long as that.
    T* Get() const {
        return (life != nullptr && !token.expired() && life->alive) ? pointer : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }

private:
    T* pointer = nullptr;
    std::weak_ptr<LifeToken> token;
    const LifeToken* life = nullptr;
};

// A callback that calls `method` on `target` only if the target still exists when it runs (an
// ad's reward may arrive after the screen that asked for it is gone).
template <typename T>
std::function<void()> CallWhileAlive(T* target, void (T::*method)()) {
    const Handle<T> handle(target);
    return [handle, method] {
        if (T* alive = handle.Get()) {
            (alive->*method)();
        }
    };
}

} // namespace rt
