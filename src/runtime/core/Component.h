#pragma once

#include "core/Handle.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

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
    const std::string& TypeName() const { return typeName; }

    // Reads the component's properties from a template; bad values are reported with the
    // template file and the property's position.
    virtual void Load(const Props& props);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // App hooks: paused true when the app goes to the background, false when it comes back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Scene;

    Node* node = nullptr;
    std::string typeName;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;   // OnEnable ran and OnDisable has not yet
    bool destroyed = false;
};

} // namespace rt
