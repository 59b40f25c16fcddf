#pragma once

#include "runtime/core/ComponentType.h"
#include "runtime/core/Handle.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <typeinfo>

namespace rt {

class Node;
class Scene;
class Props;

// Behaviour attached to a node. The scene calls, in this order over a component's life:
// Awake (when added), OnEnable (when it becomes active and enabled), Start (before the first
// frame it is active), then every frame Update and LateUpdate and every physics step
// FixedUpdate, OnDisable (when it stops being active), OnDestroy (at the end of the frame in
// which it, or its node, was destroyed). A destroyed component never runs again.
class Component : public Object {
public:
    ~Component() override = default;

    Node* GetNode() const { return node; }
    Scene* GetScene() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, on an active node, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed; }

    // The type name under which templates know this component ("Image"); empty if unregistered.
    const std::string& TypeName() const { return Type().Name(); }

    // Reads the component's properties from a template; bad values are reported with the
    // template file and the property's position.
    virtual void Load(const Props& props);

    // This component as a T (its class or a base or interface of it), or null. dynamic_cast runs
    // once per class and T; after that it is a look-up.
    template <typename T>
    T* As() {
        ComponentType& type = Type();
        const TypeKey key = TypeKeyOf<T>();
        const std::ptrdiff_t offset = type.Offset(key);
        if (offset == ComponentType::kUnknown) {
            T* typed = dynamic_cast<T*>(this);
            type.Learn(key, typed != nullptr ? reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(this)
                                             : ComponentType::kNot);
            return typed;
        }
        return offset == ComponentType::kNot ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
    }
    template <typename T>
    const T* As() const {
        return const_cast<Component*>(this)->As<T>();
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The scene calls only the components whose class has these: the base ones note that the
    // class has none, and the scene stops calling them.
    virtual void Update() { lacks |= kLacksUpdate; }
    virtual void FixedUpdate() { lacks |= kLacksFixedUpdate; }
    virtual void LateUpdate() { lacks |= kLacksLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // App hooks: paused true when the app goes to the background, false when it comes back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Scene;

    static constexpr unsigned char kLacksUpdate = 1;
    static constexpr unsigned char kLacksFixedUpdate = 2;
    static constexpr unsigned char kLacksLateUpdate = 4;

    ComponentType& Type() const {
        if (type == nullptr) type = &ComponentType::Of(typeid(*this));
        return *type;
    }

    Node* node = nullptr;
    mutable ComponentType* type = nullptr;   // what the concrete class is: given when attached
    uint64_t order = 0;              // creation rank in the scene, which is the call order
    unsigned char lacks = 0;         // kLacks... bits: per-frame calls the class does not have
    unsigned char listed = 0;        // kLacks... bits: the scene's call lists it is in
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;   // OnEnable ran and OnDisable has not yet
    bool destroyed = false;
};

} // namespace rt
